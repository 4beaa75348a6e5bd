#pragma once

#include <QDialog>

class QWidget;

// The About box: the application icon, the program's name and version, and OK.
class CAboutBox : public QDialog {
  Q_OBJECT

 public:
  explicit CAboutBox(QWidget* parent = nullptr);
  ~CAboutBox() override;
};

// F1 in `window` (its own shortcut, whichever of its controls has the keyboard) opens the
// About box over it, modal.
void AddAboutShortcut(QWidget& window);
