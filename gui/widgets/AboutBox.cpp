/*
 * Builds a small modal dialog as one row of icon, texts and OK button, and ties it to F1 in a
 * given window. Each press makes a new box, which lasts until it is closed, so no state is kept
 * between openings.
 */
#include "gui/widgets/AboutBox.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "gui/pictures/AppIcon.h"
#include "gui/widgets/DialogUnits.h"

namespace {
const char* const kVersion = "1.1";
constexpr int kBoxWidth = 235, kBoxHeight = 55;
constexpr int kIconSize = 32;
constexpr int kButtonWidth = 50, kButtonHeight = 14;
}  // namespace

CAboutBox::CAboutBox(QWidget* parent) : QDialog(parent) {
  setWindowTitle(tr("About Pellimore"));
  const DialogUnits units(font());
  // Dialog units let the box grow with the font: at an average character width of 8 pixels, 235
  // units make 235 * 8 / 4 = 470 pixels.
  setMinimumSize(units.size(kBoxWidth, kBoxHeight));

  auto* icon = new QLabel;
  icon->setPixmap(QPixmap::fromImage(AppIconImage(kIconSize)));
  // TRANSLATORS: %1 is the version number ("1.1").
  auto* version = new QLabel(tr("Pellimore Version %1").arg(QString::fromLatin1(kVersion)));
  auto* licence = new QLabel(
      // TRANSLATORS: the licence's name and its SPDX identifier stay as they are.
      tr("Copyright 2026 Brackenfold. Free software under the GNU General Public "
         "License, version 3 or later (GPL-3.0-or-later), with no warranty."));
  licence->setWordWrap(true);
  auto* ok = new QPushButton(tr("OK"));
  ok->setDefault(true);
  // Must follow setDefault, since ButtonSizeForText adds room for the default indicator only on a
  // default or auto-default button.
  ok->setFixedSize(ButtonSizeForText(*ok, units.size(kButtonWidth, kButtonHeight)));
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);

  // The widgets were made without a parent; this layout hands them to the dialog, which then
  // deletes them.
  auto* row = new QHBoxLayout(this);
  row->addWidget(icon, 0, Qt::AlignTop);
  row->addSpacing(units.x(8));
  auto* texts = new QVBoxLayout;
  texts->addWidget(version);
  texts->addWidget(licence);
  texts->addStretch();
  row->addLayout(texts, 1);
  row->addWidget(ok, 0, Qt::AlignTop);
}

CAboutBox::~CAboutBox() = default;

void AddAboutShortcut(QWidget& window) {
  auto* about = new QAction(QObject::tr("About Pellimore"), &window);
  about->setObjectName(QStringLiteral("aboutAction"));
  about->setShortcut(Qt::Key_F1);
  about->setShortcutContext(Qt::WindowShortcut);
  QObject::connect(about, &QAction::triggered, &window, [&window] {
    CAboutBox box(&window);
    box.exec();
  });
  // The shortcut works only once the action belongs to a widget.
  window.addAction(about);
}
