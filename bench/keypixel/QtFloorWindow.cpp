// The toolkit's own floor for the key-to-pixel benchmark: the least a Qt 6 Widgets window
// does to show a typed character. Each key appends its text to the current row and asks for
// a partial update of the new character's cell and the caret on either side of it; the
// paint fills the asked rectangle and draws the rows through it. Rows wrap at the right
// edge; a full window starts again at the top. The caret is drawn in the colour the
// benchmark looks for, so it can find the row being typed.
//
// Usage: keypixel-qt-floor [title]

#include <QApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QStringList>
#include <QWidget>

namespace {

constexpr int kWidth = 760;
constexpr int kHeight = 320;
constexpr int kMargin = 20;
constexpr int kFontPoints = 14;
constexpr QRgb kCaretColour = 0x880000;

class TypedTextWidget : public QWidget {
 public:
  TypedTextWidget() : m_font(QStringLiteral("DejaVu Sans"), kFontPoints), m_metrics(m_font) {
    setFont(m_font);
    m_rows << QString();
  }

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    const QString text = event->text();
    if (text.isEmpty() || !text.at(0).isPrint()) {
      QWidget::keyPressEvent(event);
      return;
    }
    QRect dirty = caretRect();
    const int advance = m_metrics.horizontalAdvance(text);
    if (kMargin + m_metrics.horizontalAdvance(m_rows.last()) + advance > width() - kMargin) {
      if (rowTop(static_cast<int>(m_rows.size())) + rowHeight() > height() - kMargin) {
        m_rows = QStringList{QString()};
        dirty = rect();
      } else {
        m_rows << QString();
      }
    }
    const int x = kMargin + m_metrics.horizontalAdvance(m_rows.last());
    m_rows.last() += text;
    const int row = static_cast<int>(m_rows.size()) - 1;
    dirty |= QRect(x, rowTop(row), advance, rowHeight());
    dirty |= caretRect();
    update(dirty);
  }

  void paintEvent(QPaintEvent* event) override {
    QPainter painter(this);
    painter.fillRect(event->rect(), Qt::white);
    painter.setPen(Qt::black);
    for (int row = 0; row < m_rows.size(); ++row) {
      painter.drawText(kMargin, rowTop(row) + m_metrics.ascent(), m_rows.at(row));
    }
    painter.fillRect(caretRect(), QColor(kCaretColour));
  }

 private:
  int rowHeight() const { return m_metrics.height(); }
  int rowTop(int row) const { return kMargin + row * rowHeight(); }
  QRect caretRect() const {
    const int row = static_cast<int>(m_rows.size()) - 1;
    return QRect(kMargin + m_metrics.horizontalAdvance(m_rows.last()), rowTop(row), 1, rowHeight());
  }

  QFont m_font;
  QFontMetrics m_metrics;
  QStringList m_rows;
};

}  // namespace

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  TypedTextWidget window;
  window.setWindowTitle(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("Qt floor"));
  window.resize(kWidth, kHeight);
  window.show();
  return QApplication::exec();
}
