#pragma once

#include <string>
#include <string_view>

#include "drawing/DrawingSurface.h"

namespace pellimore {

// A drawing surface that writes what is drawn on it as SVG elements, so that the report
// shows the very keyboard that the drawing rules draw on screen. Fonts are measured the way
// a sans-serif face roughly sets: characters six tenths of the font size wide. Text is
// drawn without its cell background: the keyboard's drawing rules always set text on a
// fill of that colour already, and a measured guess of a browser's font would show.
class SvgSurface : public DrawingSurface {
 public:
  explicit SvgSurface(Rect clip) : clip_(clip) {}

  void SelectTextFont(const std::string& face, int tenthsOfPoint) override;
  void SelectMeasuringFont() override;
  TextExtent GetTextExtent(std::string_view bytes) override;
  void TextOut(int x, int y, std::string_view bytes, Colour text, Colour background) override;
  void MoveTo(int x, int y) override;
  void LineTo(int x, int y, Colour pen) override;
  void FillRect(const Rect& rect, Colour colour) override;
  Rect GetClipBox() override { return clip_; }

  // The elements drawn so far, one a line.
  const std::string& Elements() const { return elements_; }

  // "#rrggbb" for a 0x00BBGGRR colour.
  static std::string CssColour(Colour colour);

  // Windows-1252 bytes as XML text: &, <, > and " as entities, every byte above 0x7F as the
  // numeric reference of its Unicode character, control codes left out.
  static std::string XmlText(std::string_view bytes);

 private:
  Rect clip_;
  std::string elements_;
  int fontPixels_ = 12;
  int penX_ = 0;
  int penY_ = 0;
};

}  // namespace pellimore
