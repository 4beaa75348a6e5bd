#include "choice/SourceChoosePage.h"
#include "choice/ChoiceTexts.h"

#include <QComboBox>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "app/DialogUnits.h"
#include "app/PellimoreApp.h"
#include "app/PicturePage.h"
#include "choice/TypeSheet.h"
#include "platform/CodePage.h"

namespace {

// Sizes of the controls in dialog units.
constexpr int kPageWidth = 374, kPageHeight = 214;
constexpr int kPictureGap = 10;
constexpr int kListWidth = 93, kListHeight = 67;
constexpr int kDescriptionWidth = 203, kDescriptionHeight = 54;
constexpr int kStatisticsWidth = 104, kStatisticsHeight = 65;
constexpr int kCountWidth = 40;
constexpr int kLayoutBoxWidth = 109;

// Windows-1252 text as the controls show it, with CR LF line ends made single breaks.
QString DisplayText(const std::string& bytes) {
  QString text = QString::fromStdString(pellimore::Cp1252ToUtf8(bytes));
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  return text;
}

// Descriptions are written as paragraphs broken into lines for a wider window than the
// description box; the box wraps them itself, so a single line break within a paragraph
// becomes a space and only empty lines part the paragraphs.
QString DescriptionText(const std::string& bytes) {
  const QStringList paragraphs =
      DisplayText(bytes).split(QRegularExpression(QStringLiteral("\n[ \t]*\n")));
  QStringList joined;
  for (const QString& paragraph : paragraphs) {
    const QString flowing = paragraph.trimmed().replace(QLatin1Char('\n'), QLatin1Char(' '));
    if (!flowing.isEmpty()) {
      joined << flowing;
    }
  }
  return joined.join(QStringLiteral("\n\n"));
}

QLineEdit* MakeCountBox(const DialogUnits& units) {
  auto* box = new QLineEdit(QStringLiteral("0"));
  box->setReadOnly(true);
  box->setFixedWidth(units.x(kCountWidth));
  return box;
}

}  // namespace

CSourceChoosePage::CSourceChoosePage(CPellimoreApp& app, CTypeSheet& sheet)
    : m_pSheet(&sheet), m_app(app) {
  buildControls();
  fillExerciseList();
  connect(m_exerciseList, &QListWidget::itemSelectionChanged, this,
          &CSourceChoosePage::OnSelchangeExerciseList);
}

CSourceChoosePage::~CSourceChoosePage() = default;

void CSourceChoosePage::buildControls() {
  const DialogUnits units(font());

  auto* instructions = new QLabel(QString::fromLatin1(pellimore::kChoiceInstructions));
  instructions->setWordWrap(true);

  m_exerciseList = new QListWidget;
  m_exerciseList->setObjectName(QStringLiteral("exerciseList"));
  m_exerciseList->setSelectionMode(QAbstractItemView::SingleSelection);
  m_exerciseList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  m_exerciseList->setFixedSize(units.size(kListWidth, kListHeight));
  auto* exerciseLabel = new QLabel(QStringLiteral("Exercise :"));
  exerciseLabel->setBuddy(m_exerciseList);

  m_linesBox = MakeCountBox(units);
  m_wordsBox = MakeCountBox(units);
  m_charactersBox = MakeCountBox(units);
  auto* statistics = new QGroupBox(QStringLiteral("Statistics"));
  statistics->setFixedSize(units.size(kStatisticsWidth, kStatisticsHeight));
  auto* counts = new QGridLayout(statistics);
  counts->addWidget(new QLabel(QStringLiteral("Lines")), 0, 0);
  counts->addWidget(m_linesBox, 0, 1);
  counts->addWidget(new QLabel(QStringLiteral("Words")), 1, 0);
  counts->addWidget(m_wordsBox, 1, 1);
  counts->addWidget(new QLabel(QStringLiteral("Characters")), 2, 0);
  counts->addWidget(m_charactersBox, 2, 1);

  m_descriptionBox = new QPlainTextEdit;
  m_descriptionBox->setObjectName(QStringLiteral("description"));
  m_descriptionBox->setReadOnly(true);
  m_descriptionBox->setFixedSize(units.size(kDescriptionWidth, kDescriptionHeight));

  m_layoutBox = new QComboBox;
  m_layoutBox->setObjectName(QStringLiteral("keyboardLayout"));
  m_layoutBox->setEditable(true);
  // Text typed into the field picks nothing and adds nothing: it is not a layout.
  m_layoutBox->setInsertPolicy(QComboBox::NoInsert);
  m_layoutBox->setFixedWidth(units.x(kLayoutBoxWidth));
  auto* layoutLabel = new QLabel(QStringLiteral("Keyboard layout"));
  layoutLabel->setBuddy(m_layoutBox);

  auto* listColumn = new QVBoxLayout;
  listColumn->addWidget(exerciseLabel, 0, Qt::AlignHCenter);
  listColumn->addWidget(m_exerciseList);
  auto* middle = new QHBoxLayout;
  middle->addLayout(listColumn);
  middle->addWidget(statistics, 0, Qt::AlignBottom);
  middle->addStretch();

  auto* layoutRow = new QHBoxLayout;
  layoutRow->addStretch();
  layoutRow->addWidget(layoutLabel);
  layoutRow->addWidget(m_layoutBox);

  auto* right = new QVBoxLayout;
  right->addWidget(instructions);
  right->addLayout(middle);
  right->addWidget(m_descriptionBox);
  right->addStretch();
  right->addLayout(layoutRow);

  LayOutBesideKeyboardPicture(*this, kPageWidth, kPageHeight, kPictureGap, right);
}

void CSourceChoosePage::fillExerciseList() {
  m_exercises =
      pellimore::ListExerciseFolders({m_app.m_exercisesFolder, m_app.m_userExercisesFolder});
  for (const pellimore::ExerciseEntry& entry : m_exercises) {
    // Names show as the file system spells them.
    m_exerciseList->addItem(QFile::decodeName(QByteArray::fromStdString(entry.name)));
  }
}

void CSourceChoosePage::initializePage() {
  m_layoutBox->clear();
  for (const std::string& name : m_app.m_layouts.Names()) {
    m_layoutBox->addItem(DisplayText(name));
  }
  if (m_layoutBox->count() > 0) {
    m_layoutBox->setCurrentIndex(0);
  }
  m_exerciseList->setFocus();
}

void CSourceChoosePage::OnSelchangeExerciseList() {
  const QList<QListWidgetItem*> selected = m_exerciseList->selectedItems();
  if (selected.isEmpty()) {
    // Control+click takes the selection away; like a list box, the list keeps the entry
    // chosen last, which is the one "Start" would start.
    if (m_chosenRow >= 0) {
      const QSignalBlocker quiet(m_exerciseList);
      m_exerciseList->item(m_chosenRow)->setSelected(true);
    }
    return;
  }
  const int row = m_exerciseList->row(selected.front());
  if (row < 0 || row >= static_cast<int>(m_exercises.size())) {
    return;
  }
  m_chosenRow = row;
  const pellimore::ExerciseEntry& entry = m_exercises[row];
  m_app.m_exerciseName = entry.name;
  // The listed path keeps the file's own extension, so "Drills.TXT" opens as it is named.
  m_pSheet->m_exercisePath = entry.path;

  const pellimore::ExerciseInfo info = pellimore::ReadExerciseInfo(entry.path);
  m_description = info.description;
  m_characters = info.characters;
  m_lines = info.lines;
  m_words = info.words;
  m_unreadableReason = info.status.ok() ? QString() : QString::fromStdString(info.status.reason());

  const bool wasComplete = isComplete();
  m_haveExercise = info.status.ok();
  if (wasComplete != isComplete()) {
    emit completeChanged();
  }
  showFields();
}

bool CSourceChoosePage::isComplete() const {
  return m_haveExercise;
}

bool CSourceChoosePage::validatePage() {
  // Only an entry of the list picks a layout; other text in the field leaves the layout
  // in use as it was.
  int index = m_layoutBox->currentIndex();
  if (index < 0 || m_layoutBox->itemText(index) != m_layoutBox->currentText()) {
    index = m_layoutBox->findText(m_layoutBox->currentText(), Qt::MatchExactly);
  }
  if (index >= 0) {
    m_app.m_layouts.Select(index);
  }
  return true;
}

void CSourceChoosePage::showFields() {
  m_descriptionBox->setPlainText(
      m_unreadableReason.isEmpty()
          ? DescriptionText(m_description)
          : tr("This exercise can no longer be read: %1").arg(m_unreadableReason));
  m_linesBox->setText(QString::number(m_lines));
  m_wordsBox->setText(QString::number(m_words));
  m_charactersBox->setText(QString::number(m_characters));
}
