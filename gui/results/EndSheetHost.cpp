#include "gui/results/EndSheetHost.h"

#include <QDesktopServices>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QUrl>

#include "gui/results/LoadCourseDialog.h"
#include "platform/MessageBox.h"

namespace {

const char* const kReportFilters[] = {"HTML FIles (*.htm *.html)", "All Files (*)"};

QString FromUtf8(const std::string& text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

std::optional<std::string> CEndSheetHost::AskForPath(const pellimore::SaveRequest& request) {
  const QString offered = QFile::decodeName(QByteArray::fromStdString(request.offered));
  QFileDialog dialog(m_parent);
  // Qt's own dialog everywhere, so that the same dialog shows on every desktop and tests
  // can answer it. The session asks before a file is replaced, with No as the default.
  dialog.setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::DontConfirmOverwrite);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setDefaultSuffix(QString::fromStdString(request.extension));
  if (request.kind == pellimore::SaveKind::kReport) {
    QStringList filters;
    for (const char* filter : kReportFilters) {
      filters << QString::fromLatin1(filter);
    }
    dialog.setNameFilters(filters);
  }
  const QFileInfo offeredInfo(offered);
  dialog.setDirectory(offeredInfo.absolutePath());
  dialog.selectFile(offeredInfo.fileName());
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
    return std::nullopt;
  }
  return QFile::encodeName(dialog.selectedFiles().front()).toStdString();
}

bool CEndSheetHost::AskYesNo(const pellimore::Question& question) {
  if (question.kind == pellimore::QuestionKind::kLoadCourse) {
    CLoadCourseDialog dialog(m_parent);
    return dialog.exec() == QDialog::Accepted;
  }
  QMessageBox box(QMessageBox::Question, FromUtf8(question.caption), FromUtf8(question.text),
                  QMessageBox::Yes | QMessageBox::No, m_parent);
  box.setDefaultButton(question.defaultAnswer ? QMessageBox::Yes : QMessageBox::No);
  box.setEscapeButton(QMessageBox::No);
  return box.exec() == QMessageBox::Yes;
}

void CEndSheetHost::ShowMessage(const std::string& caption, const std::string& text) {
  // Through the program's message boxes, as every message of the core goes.
  pellimore::ShowMessageBox(caption, text);
}

pellimore::Status CEndSheetHost::OpenInViewer(const std::string& path) {
  const QUrl url = QUrl::fromLocalFile(QFile::decodeName(QByteArray::fromStdString(path)));
  if (!QDesktopServices::openUrl(url)) {
    return pellimore::Status::Failure("no viewer could be started");
  }
  return pellimore::Status::Ok();
}
