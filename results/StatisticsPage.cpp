#include "results/StatisticsPage.h"
#include "results/EndSheetTexts.h"

#include <QDesktopServices>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

#include "app/DialogUnits.h"
#include "app/PellimoreApp.h"
#include "app/PicturePage.h"
#include "exercise/TypingExercise.h"
#include "platform/CodePage.h"
#include "platform/MessageBox.h"
#include "platform/Paths.h"
#include "results/Course.h"
#include "results/CoursePlacement.h"
#include "results/LoadCourseDialog.h"
#include "results/Report.h"
#include "results/Summary.h"

namespace {

const char* const kReportSuffix = "html";
const char* const kReportFilters[] = {"HTML FIles (*.htm *.html)", "All Files (*)"};

// Sizes in dialog units.
constexpr int kPageWidth = 374, kPageHeight = 215;
constexpr int kPictureGap = 14;
constexpr int kTextWidth = 199;
constexpr int kSummaryWidth = 202, kSummaryHeight = 105;
constexpr int kReportButtonWidth = 58, kCourseButtonWidth = 86, kButtonHeight = 14;
// The labels of the summary end before this tab stop, so the figures line up after them.
constexpr int kSummaryTabStop = 90;

QLabel* MakeText(const char* text, const DialogUnits& units) {
  auto* label = new QLabel(QString::fromLatin1(text));
  label->setWordWrap(true);
  label->setFixedWidth(units.x(kTextWidth));
  return label;
}

// Reports and courses contain names as Windows-1252 bytes, like the file text.
std::string AsFileText(const std::string& name) {
  return pellimore::DecodeFileText(name);
}

}  // namespace

CStatisticsPage::CStatisticsPage(CPellimoreApp& app, pellimore::CTypingExercise& exercise)
    : m_app(app), m_exercise(exercise) {
  buildControls();
  connect(m_reportButton, &QPushButton::clicked, this, &CStatisticsPage::OnMakeReport);
  connect(m_courseButton, &QPushButton::clicked, this, &CStatisticsPage::OnBuildCourse);
}

CStatisticsPage::~CStatisticsPage() = default;

void CStatisticsPage::buildControls() {
  const DialogUnits units(font());

  m_summaryBox = new QPlainTextEdit;
  m_summaryBox->setObjectName(QStringLiteral("summary"));
  m_summaryBox->setReadOnly(true);
  m_summaryBox->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  m_summaryBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  m_summaryBox->setFixedSize(units.size(kSummaryWidth, kSummaryHeight));

  m_reportButton = new QPushButton(QStringLiteral("Make Report..."));
  m_reportButton->setFixedSize(units.size(kReportButtonWidth, kButtonHeight));
  m_courseButton = new QPushButton(QStringLiteral("Build Exercise course..."));
  m_courseButton->setMinimumSize(units.size(kCourseButtonWidth, kButtonHeight));

  auto* buttons = new QHBoxLayout;
  buttons->addSpacing(units.x(16));
  buttons->addWidget(m_reportButton);
  buttons->addSpacing(units.x(12));
  buttons->addWidget(m_courseButton);
  buttons->addStretch();

  auto* right = new QVBoxLayout;
  right->addSpacing(units.y(10));
  right->addWidget(MakeText(pellimore::kReportIntroduction, units));
  right->addWidget(MakeText(pellimore::kCourseIntroduction, units));
  right->addWidget(MakeText(pellimore::kThanksText, units));
  right->addWidget(m_summaryBox);
  right->addLayout(buttons);
  right->addStretch();

  LayOutBesideKeyboardPicture(*this, kPageWidth, kPageHeight, kPictureGap, right);
}

void CStatisticsPage::initializePage() {
  // Set once the page is inside the sheet, so that the sheet takes it as its default.
  m_reportButton->setDefault(true);
  m_summary = pellimore::FormatSummary(m_exercise);
  const DialogUnits units(m_summaryBox->font());
  m_summaryBox->setTabStopDistance(units.x(kSummaryTabStop));
  QString text = QString::fromStdString(pellimore::Cp1252ToUtf8(m_summary));
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  m_summaryBox->setPlainText(text);
}

std::string CStatisticsPage::askForSavePath(const std::string& offered, const QString& suffix,
                                            const QStringList& filters) {
  const QString offeredPath = QFile::decodeName(QByteArray::fromStdString(offered));
  QFileDialog dialog(this);
  // Qt's own dialog everywhere, so that the same dialog shows on every desktop and tests
  // can answer it.
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setDefaultSuffix(suffix);
  if (!filters.isEmpty()) {
    dialog.setNameFilters(filters);
  }
  const QFileInfo offeredInfo(offeredPath);
  dialog.setDirectory(offeredInfo.absolutePath());
  dialog.selectFile(offeredInfo.fileName());
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
    return {};
  }
  return QFile::encodeName(dialog.selectedFiles().front()).toStdString();
}

void CStatisticsPage::OnMakeReport() {
  QStringList filters;
  for (const char* filter : kReportFilters) {
    filters << QString::fromLatin1(filter);
  }
  const std::string path =
      askForSavePath(pellimore::BuildReportPath(m_app.m_settings, m_app.m_userName),
                     QString::fromLatin1(kReportSuffix), filters);
  if (path.empty()) {
    return;
  }
  const pellimore::ReportInfo info{AsFileText(m_app.m_exerciseName), AsFileText(m_app.m_userName)};
  const pellimore::Status written =
      pellimore::WriteReport(m_exercise, path, m_app.m_settings, info);
  // A report that could not be written is not handed to the viewer: the user is told why.
  if (!written.ok()) {
    pellimore::ShowMessageBox(pellimore::kAppTitle,
                              pellimore::kReportNotWritten + written.reason());
    return;
  }
  QDesktopServices::openUrl(
      QUrl::fromLocalFile(QFile::decodeName(QByteArray::fromStdString(path))));
}

void CStatisticsPage::OnBuildCourse() {
  const std::string path = askForSavePath(
      pellimore::BuildCoursePath(m_app.m_settings, m_app.m_userName, pellimore::ExecutablePath()),
      QString(), QStringList());
  if (path.empty()) {
    return;
  }
  // WriteCourse shows its own message when the file cannot be made; a course that was not
  // saved is not offered to the companion.
  if (!pellimore::WriteCourse(m_exercise.m_keyStats, path, m_app.m_layouts).ok()) {
    return;
  }
  if (m_app.m_companionThreadId == 0) {
    return;
  }
  CLoadCourseDialog question(this);
  if (question.exec() == QDialog::Accepted) {
    // A companion that has gone away cannot be told; the course stays saved either way.
    pellimore::SendPathToCompanion(path, m_app.m_companionThreadId);
  }
}
