/*
 * Connects the platform layer's message calls to Qt: the registered handler converts caption and
 * text from UTF-8 and blocks in exec() until dismissal.
 */
#include "gui/app/QtMessageBox.h"

#include <QApplication>
#include <QMessageBox>
#include <QString>

#include "platform/MessageBox.h"

void InstallQtMessageBoxHandler() {
  pellimore::SetMessageBoxHandler([](const std::string& caption, const std::string& text) {
    QMessageBox box(QMessageBox::NoIcon, QString::fromStdString(caption),
                    QString::fromStdString(text), QMessageBox::Ok, QApplication::activeWindow());
    box.exec();
  });
}
