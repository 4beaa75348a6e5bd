#include "gui/widgets/QtDrawingSurface.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QHash>
#include <QPaintDevice>
#include <QPainter>
#include <QRawFont>
#include <array>
#include <cmath>
#include <deque>
#include <string>

#include "platform/CodePage.h"
#include "view/TextDrawing.h"

using pellimore::Colour;

// What drawing a byte in one font takes: its glyph and advance, and the font's height.
struct QtDrawingSurface::GlyphTable {
  QRawFont raw;
  std::array<quint32, 256> glyph{};
  std::array<qreal, 256> advance{};
  std::array<bool, 256> inRawFont{};  // else another face draws it, through text layout
  qreal ascent = 0;
  int height = 0;
};

namespace {

// A control code shows as its control picture, as in the terminal (a typed Tab as U+2409);
// a byte that Windows-1252 leaves undefined as a hollow box.
constexpr char16_t kControlPictures = u'\u2400';
constexpr char16_t kDeletePicture = u'\u2421';
constexpr char16_t kUndefinedByte = u'\u25A1';
constexpr char32_t kDelete = 0x7F;

// -1, 0 or 1 toward `to` from `from`.
int StepToward(int from, int to) {
  return (to > from) - (to < from);
}

std::shared_ptr<const QtDrawingSurface::GlyphTable> BuildGlyphTable(const QFont& font) {
  auto table = std::make_shared<QtDrawingSurface::GlyphTable>();
  const QFontMetricsF metrics(font);
  table->raw = QRawFont::fromFont(font);
  table->ascent = metrics.ascent();
  table->height = QFontMetrics(font).height();
  for (int byte = 0; byte < 256; ++byte) {
    const QChar shown = QtDrawingSurface::DisplayChar(static_cast<unsigned char>(byte));
    const QList<quint32> glyphs =
        table->raw.isValid() ? table->raw.glyphIndexesForString(QString(shown)) : QList<quint32>();
    if (glyphs.size() == 1 && glyphs[0] != 0) {
      table->glyph[byte] = glyphs[0];
      table->advance[byte] = table->raw.advancesForGlyphIndexes(glyphs).value(0).x();
      table->inRawFont[byte] = true;
    } else {
      table->advance[byte] = metrics.horizontalAdvance(shown);
    }
  }
  return table;
}

// Building a table asks the font for 256 glyphs; the view draws in two or three fonts,
// so each table is built once for the life of the program.
std::shared_ptr<const QtDrawingSurface::GlyphTable> GlyphTableFor(const QFont& font,
                                                                  const QPaintDevice* device) {
  static QHash<QString, std::shared_ptr<const QtDrawingSurface::GlyphTable>> tables;
  if (tables.isEmpty()) {
    // The fonts go with the application object; the tables must not outlive it.
    qAddPostRoutine([] { tables.clear(); });
  }
  const QString key = font.key() + QLatin1Char('@') +
                      QString::number(device != nullptr ? device->logicalDpiY() : 0);
  auto found = tables.find(key);
  if (found == tables.end()) {
    found = tables.insert(key, BuildGlyphTable(font));
  }
  return found.value();
}

// A font the drawing rules ask for by name and size, resolved for a device's resolution.
struct FontRequest {
  std::string face;  // empty for the measuring font
  int tenths = 0;
  int dpi = 0;

  bool operator==(const FontRequest&) const = default;
};

// The fonts asked for lately, resolved with their glyph tables. Every key repaints and
// measures in the same two fonts: resolving a font and naming it for its table costs more
// than drawing the cells a key changed, so each request is resolved once.
class ResolvedFonts {
 public:
  struct Entry {
    FontRequest request;
    QFont font;
    std::shared_ptr<const QtDrawingSurface::GlyphTable> glyphs;
  };

  template <typename Resolve>
  const Entry& Get(const FontRequest& request, const QPaintDevice* device, Resolve resolve) {
    for (const Entry& entry : m_entries) {
      if (entry.request == request) {
        return entry;
      }
    }
    if (m_entries.empty()) {
      // As the tables: gone with the application object.
      qAddPostRoutine([] { Instance().m_entries.clear(); });
    }
    QFont font = resolve();
    font = device != nullptr ? QFont(font, device) : font;
    font.setKerning(false);
    m_entries.push_back({request, font, GlyphTableFor(font, device)});
    return m_entries.back();
  }

  static ResolvedFonts& Instance() {
    static ResolvedFonts fonts;
    return fonts;
  }

 private:
  // A deque keeps the entries where they are as it grows: callers hold references.
  std::deque<Entry> m_entries;
};

int DpiOf(const QPaintDevice* device) {
  return device != nullptr ? device->logicalDpiY() : 0;
}

}  // namespace

QtDrawingSurface::QtDrawingSurface(QPainter* painter, QPaintDevice* fontDevice,
                                   pellimore::Rect clipBox)
    : m_painter(painter), m_fontDevice(fontDevice), m_clipBox(clipBox) {}

QtDrawingSurface::~QtDrawingSurface() = default;

QChar QtDrawingSurface::DisplayChar(unsigned char byte) {
  const char32_t ch = pellimore::Cp1252ToUnicode(byte);
  if (ch < 0x20) {
    return QChar(static_cast<char16_t>(kControlPictures + ch));
  }
  if (ch == kDelete) {
    return QChar(kDeletePicture);
  }
  if (ch >= 0x80 && ch < 0xA0) {
    return QChar(kUndefinedByte);
  }
  return QChar(static_cast<char16_t>(ch));
}

QColor QtDrawingSurface::ToQColor(Colour colour) {
  return QColor(static_cast<int>(colour & 0xFF), static_cast<int>((colour >> 8) & 0xFF),
                static_cast<int>((colour >> 16) & 0xFF));
}

void QtDrawingSurface::UseFont(const QFont& font, std::shared_ptr<const GlyphTable> glyphs) {
  m_font = font;
  m_glyphs = std::move(glyphs);
  if (m_painter != nullptr) {
    m_painter->setFont(m_font);
  }
}

const QtDrawingSurface::GlyphTable& QtDrawingSurface::glyphs() {
  if (m_glyphs == nullptr) {
    // Nothing selected yet: the application's font, as a painter starts with.
    QFont font = m_fontDevice != nullptr ? QFont(QFont(), m_fontDevice) : QFont();
    font.setKerning(false);
    UseFont(font, GlyphTableFor(font, m_fontDevice));
  }
  return *m_glyphs;
}

void QtDrawingSurface::SelectTextFont(const std::string& face, int tenthsOfPoint) {
  const auto& entry =
      ResolvedFonts::Instance().Get({face, tenthsOfPoint, DpiOf(m_fontDevice)}, m_fontDevice, [&] {
        QFont font(QString::fromStdString(pellimore::Cp1252ToUtf8(face)));
        if (tenthsOfPoint > 0) {
          font.setPointSizeF(tenthsOfPoint / 10.0);
        }
        return font;
      });
  UseFont(entry.font, entry.glyphs);
}

void QtDrawingSurface::SelectMeasuringFont() {
  const auto& entry = ResolvedFonts::Instance().Get(
      {{}, pellimore::kMeasuringFontTenths, DpiOf(m_fontDevice)}, m_fontDevice, [] {
        QFont font(QString::fromLatin1(pellimore::kMeasuringFontFace));
        // The face is seldom installed here; the serif hint makes
        // font matching pick a face of the same kind, so the rows
        // are spaced as the program was laid out for.
        font.setStyleHint(QFont::Serif);
        font.setPointSizeF(pellimore::kMeasuringFontTenths / 10.0);
        return font;
      });
  UseFont(entry.font, entry.glyphs);
}

pellimore::TextExtent QtDrawingSurface::GetTextExtent(std::string_view bytes) {
  const GlyphTable& table = glyphs();
  qreal width = 0;
  for (const char byte : bytes) {
    width += table.advance[static_cast<unsigned char>(byte)];
  }
  return {static_cast<int>(std::lround(width)), table.height};
}

std::vector<int> QtDrawingSurface::GetPrefixWidths(std::string_view bytes) {
  const GlyphTable& table = glyphs();
  std::vector<int> widths(bytes.size() + 1, 0);
  qreal width = 0;
  for (std::size_t j = 0; j < bytes.size(); ++j) {
    width += table.advance[static_cast<unsigned char>(bytes[j])];
    widths[j + 1] = static_cast<int>(std::lround(width));
  }
  return widths;
}

void QtDrawingSurface::TextOut(int x, int y, std::string_view bytes, Colour text,
                               Colour background) {
  if (m_painter == nullptr || bytes.empty()) {
    return;
  }
  const GlyphTable& table = glyphs();
  std::vector<qreal> offsets(bytes.size() + 1, 0);
  for (std::size_t k = 0; k < bytes.size(); ++k) {
    offsets[k + 1] = offsets[k] + table.advance[static_cast<unsigned char>(bytes[k])];
  }
  DrawCells(x, y, bytes, offsets, text, background);
}

void QtDrawingSurface::TextOutCells(int y, std::string_view bytes, std::span<const int> lefts,
                                    Colour text, Colour background) {
  if (m_painter == nullptr || bytes.empty()) {
    return;
  }
  std::vector<qreal> offsets(bytes.size() + 1, 0);
  for (std::size_t k = 0; k <= bytes.size(); ++k) {
    offsets[k] = lefts[k] - lefts[0];
  }
  DrawCells(lefts[0], y, bytes, offsets, text, background);
}

void QtDrawingSurface::DrawCells(int x, int y, std::string_view bytes,
                                 const std::vector<qreal>& offsets, Colour text,
                                 Colour background) {
  const GlyphTable& table = glyphs();
  // The cells are painted opaque first, in one fill for the whole run.
  m_painter->fillRect(QRect(x, y, static_cast<int>(std::lround(offsets.back())), table.height),
                      ToQColor(background));
  m_painter->setPen(QPen(ToQColor(text)));

  QList<quint32> glyphs;
  QList<QPointF> positions;
  glyphs.reserve(static_cast<qsizetype>(bytes.size()));
  positions.reserve(static_cast<qsizetype>(bytes.size()));
  for (std::size_t k = 0; k < bytes.size(); ++k) {
    const auto byte = static_cast<unsigned char>(bytes[k]);
    if (table.inRawFont[byte]) {
      glyphs.push_back(table.glyph[byte]);
      positions.push_back(QPointF(offsets[k], 0));
    } else {
      m_painter->drawText(QPointF(x + offsets[k], y + table.ascent), QString(DisplayChar(byte)));
    }
  }
  if (glyphs.isEmpty()) {
    return;
  }
  QGlyphRun run;
  run.setRawFont(table.raw);
  run.setGlyphIndexes(glyphs);
  run.setPositions(positions);
  m_painter->drawGlyphRun(QPointF(x, y + table.ascent), run);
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
