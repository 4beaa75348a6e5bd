#include "gui/wizard/SourceChoosePage.h"
#include "choice/ChoiceTexts.h"

#include <QAccessible>
#include <QComboBox>
#include <QEvent>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <utility>

#include "gui/widgets/DialogUnits.h"
#include "gui/widgets/PicturePage.h"
#include "gui/widgets/Translation.h"
#include "gui/wizard/TypeSheet.h"
#include "history/CourseStanding.h"
#include "platform/CodePage.h"
#include "platform/MessageBox.h"
#include "platform/Translate.h"
#include "session/ChoiceModel.h"
#include "session/Session.h"

namespace {

// Sizes of the controls in dialog units.
constexpr int kPageWidth = 374, kPageHeight = 214;
constexpr int kPictureGap = 10;
constexpr int kListWidth = 93, kListHeight = 67;
// The list widens to its longest name up to this, and leaves a margin around each name.
constexpr int kLargestListWidth = 200, kItemMargin = 6;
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

// A tick in the text colour, as large as a line of the list: the mark of an exercise done.
QIcon TickIcon(const QWidget& list) {
  const int side = list.fontMetrics().height();
  QPixmap tick(side * list.devicePixelRatio(), side * list.devicePixelRatio());
  tick.setDevicePixelRatio(list.devicePixelRatio());
  tick.fill(Qt::transparent);
  QPainter painter(&tick);
  painter.setRenderHint(QPainter::Antialiasing);
  QPen pen(list.palette().color(QPalette::Text), std::max(1.5, side / 8.0));
  pen.setCapStyle(Qt::RoundCap);
  pen.setJoinStyle(Qt::RoundJoin);
  painter.setPen(pen);
  const QPointF points[] = {
      {side * 0.2, side * 0.55}, {side * 0.42, side * 0.78}, {side * 0.82, side * 0.25}};
  painter.drawPolyline(points, 3);
  return QIcon(tick);
}

// A count as TranslatePlural takes it.
unsigned long Count(std::int32_t count) {
  return static_cast<unsigned long>(std::max(count, 0));
}

QLineEdit* MakeCountBox(const DialogUnits& units) {
  auto* box = new QLineEdit(QStringLiteral("0"));
  box->setReadOnly(true);
  // A figure to read, not a stop on the way to Start: Tab passes it by, and its label's
  // letter still reaches it for a screen reader.
  box->setFocusPolicy(Qt::ClickFocus);
  box->setFixedWidth(units.x(kCountWidth));
  return box;
}

}  // namespace

CSourceChoosePage::CSourceChoosePage(pellimore::Session& session, CTypeSheet& sheet)
    : m_pSheet(&sheet), m_session(session) {
  buildControls();
  fillExerciseList();
  connect(m_exerciseList, &QListWidget::itemSelectionChanged, this,
          &CSourceChoosePage::OnSelchangeExerciseList);
  m_exerciseList->installEventFilter(this);
  // Another layout or language lists another course at once, before "Start".
  connect(m_layoutBox, &QComboBox::currentIndexChanged, this, [this](int index) {
    if (choice() != nullptr && index >= 0) {
      choice()->PickLayout(index);
      showLanguage();
      refillExerciseList();
    }
  });
  connect(m_languageBox, &QComboBox::activated, this, [this](int index) {
    if (choice() != nullptr) {
      choice()->PickLanguage(index);
      refillExerciseList();
    }
  });
}

pellimore::ChoiceModel* CSourceChoosePage::choice() const {
  return m_session.choice();
}

CSourceChoosePage::~CSourceChoosePage() = default;

void CSourceChoosePage::buildControls() {
  const DialogUnits units(font());

  auto* instructions = new QLabel(CoreText(pellimore::kChoiceInstructions));
  instructions->setWordWrap(true);

  m_exerciseList = new QListWidget;
  m_exerciseList->setObjectName(QStringLiteral("exerciseList"));
  m_exerciseList->setSelectionMode(QAbstractItemView::SingleSelection);
  m_exerciseList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // A name too long for the list keeps its start and its end ("18 Common words - p…ctice"
  // and "19 …" stay apart), with the whole name as its tooltip; a larger wizard gives the
  // list the room.
  m_exerciseList->setTextElideMode(Qt::ElideMiddle);
  m_exerciseList->setMinimumSize(units.size(kListWidth, kListHeight));
  m_exerciseList->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  // TRANSLATORS: the labels of the wizard's page; each underlined letter (after &) is used
  // once on the page, with those of Start and Cancel and of Qt's Back and Next buttons.
  auto* exerciseLabel = new QLabel(tr("&Exercise :"));
  m_exerciseList->setAccessibleName(tr("Exercise"));
  exerciseLabel->setBuddy(m_exerciseList);

  m_linesBox = MakeCountBox(units);
  m_wordsBox = MakeCountBox(units);
  m_charactersBox = MakeCountBox(units);
  auto* statistics = new QGroupBox(tr("Statistics"));
  // Its size in dialog units, or wider where a language's labels need it.
  statistics->setFixedHeight(units.y(kStatisticsHeight));
  statistics->setMinimumWidth(units.x(kStatisticsWidth));
  statistics->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  auto* counts = new QGridLayout(statistics);
  const std::pair<QString, QLineEdit*> countRows[] = {
      {tr("&Lines"), m_linesBox}, {tr("&Words"), m_wordsBox}, {tr("C&haracters"), m_charactersBox}};
  int row = 0;
  for (const auto& [text, box] : countRows) {
    // The label is the box's buddy: its letter reaches the box, and a screen reader names
    // the box by it rather than by the group's title.
    auto* label = new QLabel(text);
    label->setBuddy(box);
    box->setAccessibleName(label->text().remove(QLatin1Char('&')));
    counts->addWidget(label, row, 0);
    counts->addWidget(box, row, 1);
    ++row;
  }

  m_descriptionBox = new QPlainTextEdit;
  m_descriptionBox->setObjectName(QStringLiteral("description"));
  m_descriptionBox->setReadOnly(true);
  m_descriptionBox->setAccessibleName(tr("Description"));
  m_descriptionBox->setMinimumSize(units.size(kDescriptionWidth, kDescriptionHeight));
  m_descriptionBox->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);

  m_layoutBox = new QComboBox;
  m_layoutBox->setObjectName(QStringLiteral("keyboardLayout"));
  // A choice among the layouts of fingers.txt: a name typed in would be no layout at all.
  m_layoutBox->setEditable(false);
  m_layoutBox->setFixedWidth(units.x(kLayoutBoxWidth));
  auto* layoutLabel = new QLabel(tr("&Keyboard layout"));
  m_layoutBox->setAccessibleName(tr("Keyboard layout"));
  layoutLabel->setBuddy(m_layoutBox);

  // The learner who types: one of the profiles, or a new name that makes one.
  m_profileBox = new QComboBox;
  m_profileBox->setObjectName(QStringLiteral("learner"));
  m_profileBox->setEditable(true);
  m_profileBox->setInsertPolicy(QComboBox::NoInsert);
  m_profileBox->setAccessibleName(tr("Learner"));
  // TRANSLATORS: the name of the person who types, whose history and standing are kept.
  auto* profileLabel = new QLabel(tr("Lea&rner"));
  profileLabel->setBuddy(m_profileBox);

  m_languageBox = new QComboBox;
  m_languageBox->setObjectName(QStringLiteral("lessonLanguage"));
  // As wide as the statistics above it, or as the longest name it has listed where a
  // language names them at more length (showLanguage): it never narrows again, so the page
  // keeps its size as another layout lists other names.
  m_languageBox->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  m_languageBox->setFixedWidth(units.x(kStatisticsWidth));
  auto* languageLabel = new QLabel(tr("Lesson lan&guage"));
  m_languageBox->setAccessibleName(tr("Lesson language"));
  languageLabel->setBuddy(m_languageBox);

  auto* listColumn = new QVBoxLayout;
  listColumn->addWidget(exerciseLabel, 0, Qt::AlignHCenter);
  listColumn->addWidget(m_exerciseList, 1);
  auto* middle = new QHBoxLayout;
  middle->addLayout(listColumn, 1);
  auto* besideList = new QVBoxLayout;
  besideList->addWidget(languageLabel);
  besideList->addWidget(m_languageBox);
  besideList->addStretch();
  besideList->addWidget(statistics);
  middle->addLayout(besideList);

  auto* layoutRow = new QHBoxLayout;
  layoutRow->addWidget(profileLabel);
  layoutRow->addWidget(m_profileBox, 1);
  layoutRow->addStretch();
  layoutRow->addWidget(layoutLabel);
  layoutRow->addWidget(m_layoutBox);

  auto* right = new QVBoxLayout;
  right->addWidget(instructions);
  right->addLayout(middle, 1);
  right->addWidget(m_descriptionBox, 1);
  right->addLayout(layoutRow);

  m_picture = LayOutBesideKeyboardPicture(*this, kPageWidth, kPageHeight, kPictureGap, right);
}

void CSourceChoosePage::fillExerciseList() {
  if (choice() == nullptr) {
    return;
  }
  // The exercises done are marked from the history, as the session read it for the choice: a
  // tick, and the best speed.
  const pellimore::CourseStanding& standing = m_session.courseStanding();
  const QIcon tick = TickIcon(*m_exerciseList);
  int widest = 0;
  for (const pellimore::ExerciseEntry& entry : choice()->entries()) {
    // Names show as the file system spells them.
    const QString name = QFile::decodeName(QByteArray::fromStdString(entry.name));
    auto* item = new QListWidgetItem(name, m_exerciseList);
    item->setToolTip(name);
    if (const auto best = standing.bestWordsPerMinute.find(entry.name);
        best != standing.bestWordsPerMinute.end()) {
      const long wpm = std::lround(best->second);
      const QString speed = CountText(
          pellimore::TranslatePlural("best %1 wpm", "best %1 wpm", static_cast<unsigned long>(wpm)),
          wpm);
      item->setIcon(tick);
      item->setText(QStringLiteral("%1 \u2014 %2").arg(name, speed));
      // TRANSLATORS: the tooltip of an exercise done; %1 is its name, %2 the best speed.
      const char* done = pellimore::TranslatePlural("%1: done, best %2 word per minute",
                                                    "%1: done, best %2 words per minute",
                                                    static_cast<unsigned long>(wpm));
      item->setToolTip(QString::fromUtf8(done).arg(name).arg(wpm));
    }
    widest = std::max(widest, m_exerciseList->fontMetrics().horizontalAdvance(item->text()) +
                                  m_exerciseList->fontMetrics().height());
  }
  // The list is as wide as its longest name, with room for the frame and the scroll bar,
  // up to a limit beyond which names are shortened in the middle.
  const DialogUnits units(font());
  const int needed = widest + 2 * m_exerciseList->frameWidth() +
                     m_exerciseList->verticalScrollBar()->sizeHint().width() + units.x(kItemMargin);
  m_exerciseList->setMinimumWidth(
      std::clamp(needed, units.x(kListWidth), units.x(kLargestListWidth)));
}

void CSourceChoosePage::refillExerciseList() {
  {
    const QSignalBlocker quiet(m_exerciseList);
    m_exerciseList->clear();
    fillExerciseList();
    if (choice()->selected() >= 0) {
      m_exerciseList->setCurrentRow(choice()->selected());
    }
  }
  showFields();
}

void CSourceChoosePage::showLanguage() {
  const QSignalBlocker quiet(m_languageBox);
  m_languageBox->clear();
  for (const std::string& name : choice()->languageNames()) {
    m_languageBox->addItem(DisplayText(name));
  }
  m_languageBox->setFixedWidth(std::max(m_languageBox->width(), m_languageBox->sizeHint().width()));
  m_languageBox->setCurrentIndex(choice()->language());
}

void CSourceChoosePage::initializePage() {
  m_profileBox->clear();
  {
    const QSignalBlocker quiet(m_layoutBox);
    m_layoutBox->clear();
  }
  if (choice() == nullptr) {
    return;
  }
  for (const std::string& name : choice()->profiles()) {
    m_profileBox->addItem(QString::fromStdString(name));
  }
  m_profileBox->setCurrentText(QString::fromStdString(choice()->profile()));
  {
    // The choice has picked its layout already: filling the box picks nothing new.
    const QSignalBlocker quiet(m_layoutBox);
    for (const std::string& name : choice()->layoutNames()) {
      m_layoutBox->addItem(DisplayText(name));
    }
    m_layoutBox->setCurrentIndex(choice()->layout());
  }
  showLanguage();
  refillExerciseList();
  // The choice opens with an exercise selected (one named on the command line, the next of
  // the course after one typed to its end, the same again after one ended early).
  if (choice()->selected() >= 0) {
    m_exerciseList->setCurrentRow(choice()->selected());
  }
  m_exerciseList->setFocus();
}

void CSourceChoosePage::ShowSelection() {
  if (QListWidgetItem* item = m_exerciseList->currentItem();
      item != nullptr && item->isSelected()) {
    m_exerciseList->scrollToItem(item, QAbstractItemView::PositionAtCenter);
  }
}

bool CSourceChoosePage::eventFilter(QObject* watched, QEvent* event) {
  // A screen reader is told that the list took the focus, not which entry is current: it
  // would say "list" and nothing of the exercise that Start starts. Told once the focus
  // has settled, after the window's own title.
  if (watched == m_exerciseList && event->type() == QEvent::FocusIn) {
    QTimer::singleShot(0, this, &CSourceChoosePage::announceCurrentEntry);
  }
  // The list makes its first row current, unselected, when it takes the focus, so that
  // Down would select the second. While nothing is selected, a key that moves the
  // selection selects as the choice does: the first entry.
  if (watched == m_exerciseList && event->type() == QEvent::KeyPress && choice() != nullptr &&
      choice()->selected() < 0) {
    switch (static_cast<QKeyEvent*>(event)->key()) {
      case Qt::Key_Down:
      case Qt::Key_Up:
      case Qt::Key_PageDown:
      case Qt::Key_PageUp:
      case Qt::Key_Home:
      case Qt::Key_End:
        choice()->Step(1);
        if (choice()->selected() >= 0) {
          m_exerciseList->setCurrentRow(choice()->selected());
        }
        return true;
      default:
        break;
    }
  }
  return QWizardPage::eventFilter(watched, event);
}

void CSourceChoosePage::OnSelchangeExerciseList() {
  if (choice() == nullptr) {
    return;
  }
  const QList<QListWidgetItem*> selected = m_exerciseList->selectedItems();
  if (selected.isEmpty()) {
    // Control+click takes the selection away; like a list box, the list keeps the entry
    // chosen last, which is the one "Start" would start.
    if (choice()->selected() >= 0) {
      const QSignalBlocker quiet(m_exerciseList);
      m_exerciseList->item(choice()->selected())->setSelected(true);
    }
    return;
  }
  choice()->Select(m_exerciseList->row(selected.front()));
  showFields();
}

bool CSourceChoosePage::isComplete() const {
  return m_startAllowed;
}

bool CSourceChoosePage::validatePage() {
  if (choice() == nullptr) {
    return false;
  }
  // With no layouts in fingers.txt the box is empty and the layout in use stays as it was.
  choice()->PickLayout(m_layoutBox->currentIndex());
  choice()->PickProfile(m_profileBox->currentText().trimmed().toStdString());
  const pellimore::Status started = m_session.StartChosen();
  if (!started) {
    // The file went away or changed since it was selected: the user is told why, and the
    // page shows it again as it is now.
    pellimore::ShowMessageBox(pellimore::kAppTitle, started.reason());
    showFields();
    return false;
  }
  return true;
}

void CSourceChoosePage::announceCurrentEntry() {
  const int row = m_exerciseList->currentRow();
  if (row < 0 || !m_exerciseList->hasFocus() || !QAccessible::isActive()) {
    return;
  }
  QAccessibleEvent focused(m_exerciseList, QAccessible::Focus);
  focused.setChild(row);
  QAccessible::updateAccessibility(&focused);
}

void CSourceChoosePage::describeSelectedEntry() {
  const int row = choice()->selected();
  QListWidgetItem* item = row >= 0 ? m_exerciseList->item(row) : nullptr;
  if (item == nullptr) {
    return;
  }
  // What a screen reader says after the entry's name as the selection moves to it: the
  // counts and the first line of the description, which a sighted user sees beside the list.
  QString said;
  if (choice()->readable()) {
    const QString description = m_descriptionBox->toPlainText();
    // TRANSLATORS: what a screen reader says of an exercise: its counts of lines, words
    // and characters, then the first line of its description.
    said = tr("%1, %2, %3. %4")
               .arg(CountText(pellimore::TranslatePlural("%1 line", "%1 lines", Count(m_lines)),
                              m_lines),
                    CountText(pellimore::TranslatePlural("%1 word", "%1 words", Count(m_words)),
                              m_words),
                    CountText(pellimore::TranslatePlural("%1 character", "%1 characters",
                                                         Count(m_characters)),
                              m_characters),
                    description.section(QLatin1Char('\n'), 0, 0).trimmed());
  } else {
    said = QString::fromStdString(choice()->unreadableText());
  }
  item->setData(Qt::AccessibleDescriptionRole, said.trimmed());
}

void CSourceChoosePage::showFields() {
  const pellimore::ChoiceModel* model = choice();
  if (model == nullptr) {
    return;
  }
  const pellimore::ExerciseInfo& info = model->info();
  m_description = info.description;
  m_characters = info.characters;
  m_lines = info.lines;
  m_words = info.words;
  QString description = model->readable() ? DescriptionText(m_description)
                                          : QString::fromStdString(model->unreadableText());
  if (model->readable() && !model->startAllowed()) {
    // Why "Start" stays disabled, under the description it was read with.
    description += QStringLiteral("\n\n") + QString::fromStdString(model->startRefusal());
  }
  m_descriptionBox->setPlainText(description);
  m_linesBox->setText(QString::number(m_lines));
  m_wordsBox->setText(QString::number(m_words));
  m_charactersBox->setText(QString::number(m_characters));
  describeSelectedEntry();
  if (m_startAllowed != model->startAllowed()) {
    m_startAllowed = model->startAllowed();
    emit completeChanged();
  }
}
