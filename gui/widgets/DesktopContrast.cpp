#include "gui/widgets/DesktopContrast.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QStyle>

#include "settings/Settings.h"

namespace {

constexpr auto kHighContrast = QLatin1String("HighContrast");
// GNOME answers at once; a session bus that does not answer must not hold up the start.
constexpr int kAskTimeoutMs = 1000;
// A colour darker than this is a dark background.
constexpr int kDarkLightness = 128;
constexpr QRgb kWrongOnLight = qRgb(0xC0, 0x00, 0x00);
constexpr QRgb kWrongOnDark = qRgb(0xFF, 0xFF, 0x00);

pellimore::Colour ToColour(const QColor& colour) {
  return static_cast<pellimore::Colour>(colour.red()) |
         (static_cast<pellimore::Colour>(colour.green()) << 8) |
         (static_cast<pellimore::Colour>(colour.blue()) << 16);
}

// GNOME's answer for one key, trimmed; empty without gsettings or an answer.
QByteArray GnomeSetting(const QString& schema, const QString& key) {
  const QString gsettings = QStandardPaths::findExecutable(QStringLiteral("gsettings"));
  if (gsettings.isEmpty()) {
    return {};
  }
  QProcess ask;
  ask.start(gsettings, {QStringLiteral("get"), schema, key});
  if (!ask.waitForFinished(kAskTimeoutMs)) {
    ask.kill();
    ask.waitForFinished();
    return {};
  }
  return ask.exitCode() == 0 ? ask.readAllStandardOutput().trimmed() : QByteArray();
}

bool GnomeWantsHighContrast() {
  return GnomeSetting(QStringLiteral("org.gnome.desktop.a11y.interface"),
                      QStringLiteral("high-contrast")) == "true";
}

bool GnomePrefersDark() {
  return GnomeSetting(QStringLiteral("org.gnome.desktop.interface"),
                      QStringLiteral("color-scheme")) == "'prefer-dark'";
}

bool KdeWindowsAreDark() {
  const QString globals =
      QStandardPaths::locate(QStandardPaths::GenericConfigLocation, QStringLiteral("kdeglobals"));
  if (globals.isEmpty()) {
    return false;
  }
  // An INI group with a colon in its name: read as text, "r,g,b" under [Colors:Window].
  QFile file(globals);
  if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
    return false;
  }
  bool inWindow = false;
  while (!file.atEnd()) {
    const QByteArray line = file.readLine().trimmed();
    if (line.startsWith('[')) {
      inWindow = line == "[Colors:Window]";
    } else if (inWindow && line.startsWith("BackgroundNormal=")) {
      const QList<QByteArray> parts = line.mid(line.indexOf('=') + 1).split(',');
      if (parts.size() >= 3) {
        const QColor colour(parts[0].toInt(), parts[1].toInt(), parts[2].toInt());
        return colour.lightness() < kDarkLightness;
      }
    }
  }
  return false;
}

// Fusion's palette in dark shades, for a desktop whose own palette is light.
QPalette DarkPalette() {
  QPalette dark;
  const QColor window(0x2B, 0x2D, 0x31);
  const QColor base(0x1E, 0x1F, 0x22);
  const QColor text(0xE6, 0xE6, 0xE6);
  dark.setColor(QPalette::Window, window);
  dark.setColor(QPalette::WindowText, text);
  dark.setColor(QPalette::Base, base);
  dark.setColor(QPalette::AlternateBase, window);
  dark.setColor(QPalette::ToolTipBase, base);
  dark.setColor(QPalette::ToolTipText, text);
  dark.setColor(QPalette::PlaceholderText, QColor(0x9A, 0x9A, 0x9A));
  dark.setColor(QPalette::Text, text);
  dark.setColor(QPalette::Button, window);
  dark.setColor(QPalette::ButtonText, text);
  dark.setColor(QPalette::BrightText, Qt::white);
  dark.setColor(QPalette::Link, QColor(0x80, 0xC0, 0xFF));
  dark.setColor(QPalette::Highlight, QColor(0x3D, 0x7E, 0xC6));
  dark.setColor(QPalette::HighlightedText, Qt::white);
  dark.setColor(QPalette::Light, QColor(0x4A, 0x4C, 0x52));
  dark.setColor(QPalette::Midlight, QColor(0x3A, 0x3C, 0x41));
  dark.setColor(QPalette::Mid, QColor(0x24, 0x25, 0x28));
  dark.setColor(QPalette::Dark, QColor(0x16, 0x17, 0x19));
  dark.setColor(QPalette::Shadow, Qt::black);
  for (const QPalette::ColorRole role :
       {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
    dark.setColor(QPalette::Disabled, role, QColor(0x80, 0x80, 0x80));
  }
  return dark;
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

bool IsDarkPalette(const QPalette& palette) {
  return palette.color(QPalette::Window).lightness() < kDarkLightness;
}

bool DesktopIsDark() {
  if (qEnvironmentVariable("GTK_THEME").endsWith(QLatin1String(":dark"), Qt::CaseInsensitive)) {
    return true;
  }
  return IsDarkPalette(QApplication::palette()) || KdeWindowsAreDark() || GnomePrefersDark();
}

void ApplyTheme(pellimore::CSettings& settings) {
  // Asking GNOME costs a process: only auto needs the desktop's answer.
  const bool dark = settings.theme == pellimore::Theme::kAuto
                        ? DesktopIsDark()
                        : pellimore::WantsDarkColours(settings.theme, false);
  settings.UseColourSet(dark ? pellimore::kDarkColours : pellimore::kLightColours);
  if (dark == IsDarkPalette(QApplication::palette())) {
    return;
  }
  // The desktop's palette is of the other darkness (prefer-dark with a light Qt style, or a
  // theme chosen in config.txt): every window takes Fusion's, light or dark, so that the
  // dialogs match the typing page.
  QApplication::setStyle(QStringLiteral("Fusion"));
  QApplication::setPalette(dark ? DarkPalette() : QApplication::style()->standardPalette());
}

bool DesktopWantsHighContrast() {
  if (qEnvironmentVariable("GTK_THEME").contains(kHighContrast, Qt::CaseInsensitive)) {
    return true;
  }
  return KdeWantsHighContrast() || GnomeWantsHighContrast();
}

void UseHighContrastColours(const QPalette& palette, pellimore::CSettings& settings) {
  const QColor background = palette.color(QPalette::Base);
  settings.col_bgnd = ToColour(background);
  settings.col_srce = ToColour(palette.color(QPalette::Text));
  settings.col_good = ToColour(palette.color(QPalette::Link));
  settings.col_bad =
      ToColour(QColor(background.lightness() < kDarkLightness ? kWrongOnDark : kWrongOnLight));
}
