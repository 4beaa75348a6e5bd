/*
 * Draws by appending SVG elements as text to elements_, in call order, so later shapes cover
 * earlier ones. Measuring and drawing text share fontPixels_, so the font must be selected before
 * either. Text sizes are estimates from that number, not from a real font. Lines start at the pen
 * position that MoveTo or the previous LineTo left.
 */
#include "keyboard/SvgSurface.h"

#include <cstdio>

#include "platform/CodePage.h"

namespace pellimore {
namespace {

// Points to pixels at the 96 dots per inch that browsers lay SVG out at.
constexpr int kPixelsPerInch = 96;
constexpr int kPointsPerInch = 72;
// A sans-serif character is about six tenths of its font size wide; its baseline stands
// about eight tenths of the size below the top of its line, which is six fifths high.
constexpr int kCharWidthTenths = 6;
constexpr int kAscentTenths = 8;
constexpr int kLineHeightFifths = 6;
constexpr int kMeasuringFontPixels = 24;

std::string Number(int value) {
  return std::to_string(value);
}

}  // namespace

std::string SvgSurface::CssColour(Colour colour) {
  // Red is in the lowest byte, so 0x0000FF becomes "#ff0000". Eight bytes hold the '#', six digits
  // and the terminating zero.
  char buffer[8];
  std::snprintf(buffer, sizeof buffer, "#%02x%02x%02x", colour & 0xFF, (colour >> 8) & 0xFF,
                (colour >> 16) & 0xFF);
  return buffer;
}

std::string SvgSurface::XmlText(std::string_view bytes) {
  std::string out;
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    switch (byte) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        // High bytes become numeric references, which keeps the output plain ASCII. Control codes,
        // tabs included, are dropped.
        if (byte >= 0x80) {
          out += "&#" + std::to_string(static_cast<unsigned long>(Cp1252ToUnicode(byte))) + ";";
        } else if (byte >= ' ' && byte != 0x7F) {
          out += c;
        }
    }
  }
  return out;
}

void SvgSurface::SelectTextFont(const std::string&, int tenthsOfPoint) {
  if (tenthsOfPoint > 0) {
    // Adding half the divisor rounds to the nearest pixel: 110 tenths give (10560 + 360) / 720 =
    // 15, where plain division gives 14. A size of zero or less keeps the current font.
    fontPixels_ = (tenthsOfPoint * kPixelsPerInch + 5 * kPointsPerInch) / (10 * kPointsPerInch);
  }
}

void SvgSurface::SelectMeasuringFont() {
  fontPixels_ = kMeasuringFontPixels;
}

TextExtent SvgSurface::GetTextExtent(std::string_view bytes) {
  // Counts one character per byte and multiplies before dividing: 10 bytes at 16 pixels are 96
  // wide and 19 high.
  return {static_cast<int>(bytes.size()) * fontPixels_ * kCharWidthTenths / 10,
          fontPixels_ * kLineHeightFifths / 5};
}

void SvgSurface::TextOut(int x, int y, std::string_view bytes, Colour text, Colour) {
  const std::string content = XmlText(bytes);
  if (content.empty()) {
    return;
  }
  // SVG places text by its baseline while y is the top of the line, so at 16 pixels a y of 100
  // becomes 112. The background colour is not drawn.
  elements_ += "<text x=\"" + Number(x) + "\" y=\"" + Number(y + fontPixels_ * kAscentTenths / 10) +
               "\" font-size=\"" + Number(fontPixels_) + "\" fill=\"" + CssColour(text) + "\">" +
               content + "</text>\n";
}

void SvgSurface::MoveTo(int x, int y) {
  penX_ = x;
  penY_ = y;
}

void SvgSurface::LineTo(int x, int y, Colour pen) {
  elements_ += "<line x1=\"" + Number(penX_) + "\" y1=\"" + Number(penY_) + "\" x2=\"" + Number(x) +
               "\" y2=\"" + Number(y) + "\" stroke=\"" + CssColour(pen) + "\"/>\n";
  // Moves the pen to the end point, so successive calls draw a connected line.
  MoveTo(x, y);
}

void SvgSurface::FillRect(const Rect& rect, Colour colour) {
  // The right and bottom edges are exclusive, so equal edges mean an empty rectangle.
  if (rect.right <= rect.left || rect.bottom <= rect.top) {
    return;
  }
  elements_ += "<rect x=\"" + Number(rect.left) + "\" y=\"" + Number(rect.top) + "\" width=\"" +
               Number(rect.right - rect.left) + "\" height=\"" + Number(rect.bottom - rect.top) +
               "\" fill=\"" + CssColour(colour) + "\"/>\n";
}

}  // namespace pellimore
