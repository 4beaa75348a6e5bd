#include "gui/results/ErrorKeyboardView.h"

#include "gui/widgets/DesktopContrast.h"

#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QVBoxLayout>

#include "gui/widgets/QtDrawingSurface.h"
#include "keyboard/GuideDrawing.h"
#include "platform/CodePage.h"

namespace {

// The picture is not drawn smaller than this many pixels a key unit, where its labels
// can still be read: small enough that the sheet, the summary beside it, fits a laptop
// screen at twice the pixels without cutting the keyboard.
constexpr int kSmallestUnit = 22;

QString FromCp1252(const std::string& bytes) {
  return QString::fromStdString(pellimore::Cp1252ToUtf8(bytes));
}

}  // namespace

// The keyboard itself, drawn by the core's rules at the key unit its width allows.
class CErrorKeyboardView::Picture : public QWidget {
 public:
  explicit Picture(CErrorKeyboardView& owner) : QWidget(&owner), m_owner(owner) {
    setObjectName(QStringLiteral("errorKeyboard"));
    // As tall as the keyboard is drawn at the width given, so that a narrower place leaves
    // no empty band under it.
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    const pellimore::GuideMetrics smallest =
        pellimore::MeasureGuide(owner.m_keyboard, kSmallestUnit);
    // At that width the keys may come out a pixel smaller, and the height with them.
    setMinimumSize(smallest.width, heightForWidth(smallest.width));
  }

  QSize sizeHint() const override {
    const pellimore::GuideMetrics m =
        pellimore::MeasureGuide(m_owner.m_keyboard, pellimore::kDefaultKeyUnit);
    return {m.width, m.height};
  }

  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override {
    return pellimore::MeasureGuide(m_owner.m_keyboard,
                                   pellimore::KeyUnitForWidth(m_owner.m_keyboard, width))
        .height;
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    pellimore::GuideMetrics m = pellimore::MeasureGuide(
        m_owner.m_keyboard, pellimore::KeyUnitForWidth(m_owner.m_keyboard, width()));
    // On a dark window, the dark set of the guide's colours.
    m.palette =
        IsDarkPalette(palette()) ? &pellimore::kDarkGuidePalette : &pellimore::kLightGuidePalette;
    QPainter painter(this);
    painter.fillRect(rect(), QtDrawingSurface::ToQColor(m.palette->background));
    painter.translate(std::max(0, (width() - m.width) / 2), 0);
    QtDrawingSurface surface(&painter, this, {0, 0, m.width, m.height});
    pellimore::PaintErrorKeyboard(surface, m_owner.m_keyboard, m, m_owner.m_stats,
                                  m_owner.m_measure);
  }

 private:
  CErrorKeyboardView& m_owner;
};

CErrorKeyboardView::CErrorKeyboardView(pellimore::GuideKeyboard keyboard,
                                       const pellimore::CKeyStatistics& stats, QWidget* parent)
    : QWidget(parent), m_keyboard(std::move(keyboard)), m_stats(stats) {
  setObjectName(QStringLiteral("errorKeyboardView"));
  m_measureBox = new QComboBox(this);
  m_measureBox->addItem(tr("Error rate per key"));
  m_measureBox->addItem(tr("Time per press"));
  m_measureBox->setAccessibleName(tr("Colour the keys by"));
  m_picture = new Picture(*this);
  m_picture->setVisible(m_keyboard.HasKeys());

  std::vector<pellimore::WorstKey> worst = pellimore::WorstKeys(stats);
  m_worstHeading = new QLabel(worst.empty() ? tr("No key was missed.") : tr("Keys missed most:"));
  m_worstKeys = new QListWidget(this);
  m_worstKeys->setObjectName(QStringLiteral("worstKeys"));
  m_worstKeys->setAccessibleName(tr("Keys missed most"));
  for (const pellimore::WorstKey& key : worst) {
    m_worstKeys->addItem(FromCp1252(pellimore::TypedInsteadLine(key)));
  }
  m_worstKeys->setVisible(!worst.empty());
  m_worstKeys->setCurrentRow(0);
  // As tall as its five lines at most, with no frame: it reads as the text it was.
  m_worstKeys->setFrameShape(QFrame::NoFrame);
  m_worstKeys->setFixedHeight(m_worstKeys->sizeHintForRow(0) * static_cast<int>(worst.size()) +
                              2 * m_worstKeys->frameWidth());
  m_worstKeys->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  m_worstHeading->setBuddy(m_worstKeys);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_measureBox, 0, Qt::AlignLeft);
  layout->addWidget(m_picture);
  layout->addWidget(m_worstHeading);
  layout->addWidget(m_worstKeys);
  layout->addStretch();
  connect(m_measureBox, &QComboBox::currentIndexChanged, this, [this](int index) {
    SetMeasure(index == 1 ? pellimore::ErrorMeasure::kTimePerPress
                          : pellimore::ErrorMeasure::kErrorRate);
  });
  SetMeasure(m_measure);
}

QString CErrorKeyboardView::WorstKeysText() const {
  QString text = m_worstHeading->text();
  for (int row = 0; row < m_worstKeys->count(); ++row) {
    text += QStringLiteral("\n  ") + m_worstKeys->item(row)->text();
  }
  return text;
}

QWidget* CErrorKeyboardView::picture() const {
  return m_picture;
}

void CErrorKeyboardView::SetMeasure(pellimore::ErrorMeasure measure) {
  m_measure = measure;
  m_measureBox->setCurrentIndex(measure == pellimore::ErrorMeasure::kTimePerPress ? 1 : 0);
  // The picture's name is the caption it draws over the keys.
  m_picture->setAccessibleName(measure == pellimore::ErrorMeasure::kTimePerPress
                                   ? tr("Time per press of each key")
                                   : tr("Error rate per key"));
  m_picture->setAccessibleDescription(WorstKeysText());
  m_picture->update();
}
