#pragma once

#include <QColor>
#include <QFont>
#include <QPoint>
#include <QString>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "drawing/DrawingSurface.h"

class QPaintDevice;
class QPainter;

// The typing view's drawing surface on a QPainter. Bytes are drawn as the Unicode
// characters they stand for in Windows-1252; fonts are resolved for `fontDevice`, so that
// an off-screen buffer measures and draws exactly as the widget it is shown on.
//
// Text is set as a typewriter sets it: every character takes its own advance, without
// kerning or ligatures, so that a character drawn alone covers exactly the cell it has in
// its line. Widths and drawing come from one table of advances per font, which also spares
// each character a pass through text shaping.
class QtDrawingSurface : public pellimore::DrawingSurface {
 public:
  // `painter` may be null for a surface that only measures.
  QtDrawingSurface(QPainter* painter, QPaintDevice* fontDevice, pellimore::Rect clipBox);
  ~QtDrawingSurface() override;

  void SelectTextFont(const std::string& face, int tenthsOfPoint) override;
  void SelectMeasuringFont() override;
  pellimore::TextExtent GetTextExtent(std::string_view bytes) override;
  std::vector<int> GetPrefixWidths(std::string_view bytes) override;
  void TextOut(int x, int y, std::string_view bytes, pellimore::Colour text,
               pellimore::Colour background) override;
  void TextOutCells(int y, std::string_view bytes, std::span<const int> lefts,
                    pellimore::Colour text, pellimore::Colour background) override;
  void MoveTo(int x, int y) override;
  void LineTo(int x, int y, pellimore::Colour pen) override;
  void FillRect(const pellimore::Rect& rect, pellimore::Colour colour) override;
  pellimore::Rect GetClipBox() override { return m_clipBox; }

  // The character that stands for the byte on screen. A control code shows as its control
  // picture, so that a typed Tab or Ctrl+letter can be seen and told apart; a byte that
  // Windows-1252 leaves undefined as a small square.
  static QChar DisplayChar(unsigned char byte);

  // The colour of a 0x00BBGGRR value.
  static QColor ToQColor(pellimore::Colour colour);

  struct GlyphTable;

 private:
  void UseFont(const QFont& font, std::shared_ptr<const GlyphTable> glyphs);
  // The current font's table; the application's font until one is selected.
  const GlyphTable& glyphs();
  // Draws the bytes as one glyph run from (x, y), byte k at x + offsets[k]; offsets holds one
  // element more, the width of the whole run.
  void DrawCells(int x, int y, std::string_view bytes, const std::vector<qreal>& offsets,
                 pellimore::Colour text, pellimore::Colour background);

  QPainter* m_painter;
  QPaintDevice* m_fontDevice;
  pellimore::Rect m_clipBox;
  QFont m_font;
  std::shared_ptr<const GlyphTable> m_glyphs;
  QPoint m_pen;
};
