#pragma once

#include <QDialog>

// The About box: the application icon, the program's name and version, and OK.
class CAboutBox : public QDialog {
  Q_OBJECT

 public:
  explicit CAboutBox(QWidget* parent = nullptr);
  ~CAboutBox() override;
};
