#include "view/QtDrawingSurface.h"

#include <QPainter>
#include <QTextLayout>
#include <cmath>

#include "platform/CodePage.h"
#include "view/TextDrawing.h"

using pellimore::Colour;

namespace {

constexpr char16_t kControlPicture = u'\u25A1';

bool IsControl(char32_t ch) {
  return ch < 0x20 || (ch >= 0x7F && ch < 0xA0);
}

// -1, 0 or 1 toward `to` from `from`.
int StepToward(int from, int to) {
  return (to > from) - (to < from);
}

}  // namespace

QtDrawingSurface::QtDrawingSurface(QPainter* painter, QPaintDevice* fontDevice,
                                   pellimore::Rect clipBox)
    : m_painter(painter), m_fontDevice(fontDevice), m_clipBox(clipBox) {
  UseFont(QFont());
}

QString QtDrawingSurface::DisplayText(std::string_view bytes) {
  QString text(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const char32_t ch = pellimore::Cp1252ToUnicode(static_cast<unsigned char>(bytes[i]));
    text[static_cast<qsizetype>(i)] = IsControl(ch) ? QChar(kControlPicture) : QChar(ch);
  }
  return text;
}

QColor QtDrawingSurface::ToQColor(Colour colour) {
  return QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
}

void QtDrawingSurface::UseFont(const QFont& font) {
  m_font = m_fontDevice != nullptr ? QFont(font, m_fontDevice) : font;
  // Every typed character is drawn alone over the cell of the character it replaces, so
  // pairs must not be drawn closer together than the characters on their own.
  m_font.setKerning(false);
  m_metrics.emplace(m_font);
  if (m_painter != nullptr) {
    m_painter->setFont(m_font);
  }
}

void QtDrawingSurface::SelectTextFont(const std::string& face, int tenthsOfPoint) {
  QFont font(QString::fromStdString(pellimore::Cp1252ToUtf8(face)));
  if (tenthsOfPoint > 0) {
    font.setPointSizeF(tenthsOfPoint / 10.0);
  }
  UseFont(font);
}

void QtDrawingSurface::SelectMeasuringFont() {
  QFont font(QString::fromLatin1(pellimore::kMeasuringFontFace));
  // The face is seldom installed here; the serif hint makes font matching pick a face of the
  // same kind, so the rows are spaced as the program was laid out for.
  font.setStyleHint(QFont::Serif);
  font.setPointSizeF(pellimore::kMeasuringFontTenths / 10.0);
  UseFont(font);
}

pellimore::TextExtent QtDrawingSurface::GetTextExtent(std::string_view bytes) {
  return {m_metrics->horizontalAdvance(DisplayText(bytes)), m_metrics->height()};
}

std::vector<int> QtDrawingSurface::GetPrefixWidths(std::string_view bytes) {
  // One layout of the whole line gives every prefix width at once, where asking for each
  // prefix would lay the line out again for every character.
  QTextLayout layout(DisplayText(bytes), m_font, m_fontDevice);
  layout.beginLayout();
  QTextLine line = layout.createLine();
  line.setNumColumns(static_cast<int>(bytes.size()));
  layout.endLayout();

  std::vector<int> widths(bytes.size() + 1, 0);
  for (std::size_t j = 1; j <= bytes.size(); ++j) {
    widths[j] = static_cast<int>(std::lround(line.cursorToX(static_cast<int>(j))));
  }
  return widths;
}

void QtDrawingSurface::TextOut(int x, int y, std::string_view bytes, Colour text,
                               Colour background) {
  if (m_painter == nullptr || bytes.empty()) {
    return;
  }
  const QString shown = DisplayText(bytes);
  m_painter->fillRect(QRect(x, y, m_metrics->horizontalAdvance(shown), m_metrics->height()),
                      ToQColor(background));
  m_painter->setPen(ToQColor(text));
  m_painter->drawText(QPoint(x, y + m_metrics->ascent()), shown);
}

void QtDrawingSurface::MoveTo(int x, int y) {
  m_pen = QPoint(x, y);
}

void QtDrawingSurface::LineTo(int x, int y, Colour pen) {
  const QPoint from = m_pen;
  m_pen = QPoint(x, y);
  if (m_painter == nullptr || from == m_pen) {
    return;
  }
  // A line stops short of its end point, so that lines drawn end to end do not paint their
  // shared point twice. QPainter paints both ends; the last pixel is left off by hand.
  const QPoint last(x - StepToward(from.x(), x), y - StepToward(from.y(), y));
  m_painter->setRenderHint(QPainter::Antialiasing, false);
  m_painter->setPen(QPen(ToQColor(pen), 0));
  m_painter->drawLine(from, last);
}

void QtDrawingSurface::FillRect(const pellimore::Rect& rect, Colour colour) {
  if (m_painter == nullptr) {
    return;
  }
  m_painter->fillRect(QRect(QPoint(rect.left, rect.top), QPoint(rect.right - 1, rect.bottom - 1)),
                      ToQColor(colour));
}
