/*
 * Decides whether the desktop asks for high contrast, and recolours the typing settings from a Qt
 * palette. The check stops at the first yes, trying the environment, then KDE's settings file,
 * then GNOME's gsettings tool. The recolouring does not run the check itself; it overwrites four
 * colours in the caller's settings and leaves saving them to others.
 */
#include "gui/typing/DesktopContrast.h"

#include <QDir>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>

#include "settings/Settings.h"

namespace {

constexpr auto kHighContrast = QLatin1String("HighContrast");
// GNOME answers at once; a session bus that does not answer must not hold up the start.
constexpr int kAskTimeoutMs = 1000;
// A colour darker than this is a dark background.
constexpr int kDarkLightness = 128;
constexpr QRgb kWrongOnLight = qRgb(0xC0, 0x00, 0x00);
constexpr QRgb kWrongOnDark = qRgb(0xFF, 0xFF, 0x00);

// Red goes in the lowest byte, the reverse of QRgb: 0xC00000 becomes 0x0000C0.
pellimore::Colour ToColour(const QColor& colour) {
  return static_cast<pellimore::Colour>(colour.red()) |
         (static_cast<pellimore::Colour>(colour.green()) << 8) |
         (static_cast<pellimore::Colour>(colour.blue()) << 16);
}

bool GnomeWantsHighContrast() {
  const QString gsettings = QStandardPaths::findExecutable(QStringLiteral("gsettings"));
  if (gsettings.isEmpty()) {
    return false;
  }
  QProcess ask;
  ask.start(gsettings, {QStringLiteral("get"), QStringLiteral("org.gnome.desktop.a11y.interface"),
                        QStringLiteral("high-contrast")});
  // Also false when the program could not start. After a timeout, the kill and second wait end the
  // child before its QProcess is destroyed.
  if (!ask.waitForFinished(kAskTimeoutMs)) {
    ask.kill();
    ask.waitForFinished();
    return false;
  }
  return ask.exitCode() == 0 && ask.readAllStandardOutput().trimmed() == "true";
}

bool KdeWantsHighContrast() {
  const QString globals =
      QStandardPaths::locate(QStandardPaths::GenericConfigLocation, QStringLiteral("kdeglobals"));
  if (globals.isEmpty()) {
    return false;
  }
  const QSettings kde(globals, QSettings::IniFormat);
  return kde.value(QStringLiteral("General/ColorScheme"))
      .toString()
      .contains(kHighContrast, Qt::CaseInsensitive);
}

}  // namespace

bool DesktopWantsHighContrast() {
  if (qEnvironmentVariable("GTK_THEME").contains(kHighContrast, Qt::CaseInsensitive)) {
    return true;
  }
  // GNOME comes last because asking it starts a process and may block for the whole timeout.
  return KdeWantsHighContrast() || GnomeWantsHighContrast();
}

void UseHighContrastColours(const QPalette& palette, pellimore::CSettings& settings) {
  const QColor background = palette.color(QPalette::Base);
  settings.col_bgnd = ToColour(background);
  settings.col_srce = ToColour(palette.color(QPalette::Text));
  settings.col_good = ToColour(palette.color(QPalette::Link));
  // Lightness 127 gets yellow, 128 dark red.
  settings.col_bad =
      ToColour(QColor(background.lightness() < kDarkLightness ? kWrongOnDark : kWrongOnLight));
}
