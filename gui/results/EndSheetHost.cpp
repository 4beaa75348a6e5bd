#include "gui/results/EndSheetHost.h"

#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QMessageBox>
#include <QTimer>
#include <QTreeView>
#include <algorithm>
#include <span>

#include "gui/results/LoadCourseDialog.h"
#include "gui/results/ViewerLauncher.h"
#include "platform/MessageBox.h"

namespace {

// A save dialog's filter: its name, and the patterns the dialog matches, which stay as they
// are in every language.
struct Filter {
  const char* name;
  const char* patterns;
};
// TRANSLATORS: the kinds of file a save dialog lists.
const Filter kReportFilters[] = {{QT_TR_NOOP("HTML Files"), "*.htm *.html"},
                                 {QT_TR_NOOP("All Files"), "*"}};
// A course is a file without an extension, named as the companion expects.
const Filter kCourseFilters[] = {{QT_TR_NOOP("Wrenlow courses"), "*"}};
const Filter kCsvFilters[] = {{QT_TR_NOOP("CSV Files"), "*.csv"}, {QT_TR_NOOP("All Files"), "*"}};

QStringList FilterList(std::span<const Filter> filters) {
  QStringList list;
  for (const Filter& filter : filters) {
    list << QStringLiteral("%1 (%2)").arg(QObject::tr(filter.name),
                                          QString::fromLatin1(filter.patterns));
  }
  return list;
}

// Qt's list of files makes its columns narrower than their titles in a language with
// longer words ("Änderungsdatum"): once the dialog is laid out, each column is made as
// wide as its title, and the dialog wider by what that adds.
void WidenForColumnTitles(QFileDialog& dialog) {
  QTreeView* files = dialog.findChild<QTreeView*>();
  if (files == nullptr) {
    return;
  }
  QHeaderView* header = files->header();
  for (int section = 0; section < header->count(); ++section) {
    if (!header->isSectionHidden(section)) {
      header->resizeSection(
          section, std::max(header->sectionSize(section), header->sectionSizeHint(section)));
    }
  }
  const int missing = header->length() - files->viewport()->width();
  if (missing > 0) {
    dialog.resize(dialog.width() + missing, dialog.height());
  }
}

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
  QStringList filters;
  switch (request.kind) {
    case pellimore::SaveKind::kReport:
      filters = FilterList(kReportFilters);
      break;
    case pellimore::SaveKind::kCourse:
      filters = FilterList(kCourseFilters);
      break;
    case pellimore::SaveKind::kHistoryCsv:
      filters = FilterList(kCsvFilters);
      break;
  }
  dialog.setNameFilters(filters);
  const QFileInfo offeredInfo(offered);
  dialog.setDirectory(offeredInfo.absolutePath());
  dialog.selectFile(offeredInfo.fileName());
  QTimer::singleShot(0, &dialog, [&dialog] { WidenForColumnTitles(dialog); });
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
  const QString file = QFile::decodeName(QByteArray::fromStdString(path));
  return CViewerLauncher::Open(file, [file](const QString& reason) {
    // The viewer gave up after the report's note said it was opened: the user still learns
    // where the report is.
    pellimore::ShowMessageBox(
        pellimore::kAppTitle,
        QObject::tr("The report was saved as %1, but the browser could not open it: %2")
            .arg(file, reason)
            .toStdString());
  });
}
