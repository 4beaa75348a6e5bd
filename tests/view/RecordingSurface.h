#pragma once

#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "drawing/DrawingSurface.h"
#include "settings/Settings.h"

namespace pellimore::test_support {

// A drawing surface that writes down every call, with colours by name. Every byte is
// kCharWidth wide but 'W', which is twice as wide, so that placement by width shows; the
// measuring font is kMeasureHeight high, the typing font textHeight.
class RecordingSurface : public DrawingSurface {
 public:
  static constexpr int kCharWidth = 10;
  static constexpr int kMeasureHeight = 24;

  explicit RecordingSurface(std::map<Colour, std::string> colourNames, Rect clip = {0, 0, 750, 600},
                            int textHeight = 20)
      : names_(std::move(colourNames)), clip_(clip), textHeight_(textHeight) {}

  void SelectTextFont(const std::string& face, int tenthsOfPoint) override {
    font_ = "text";
    calls.push_back("SelectTextFont(" + face + "," + std::to_string(tenthsOfPoint) + ")");
  }
  void SelectMeasuringFont() override {
    font_ = "measuring";
    calls.push_back("SelectMeasuringFont()");
  }
  TextExtent GetTextExtent(std::string_view bytes) override {
    calls.push_back("GetTextExtent(" + std::string(bytes) + ")");
    return {Width(bytes), font_ == "measuring" ? kMeasureHeight : textHeight_};
  }
  std::vector<int> GetPrefixWidths(std::string_view bytes) override {
    calls.push_back("GetPrefixWidths(" + std::string(bytes) + ")");
    std::vector<int> widths;
    for (std::size_t j = 0; j <= bytes.size(); ++j) {
      widths.push_back(Width(bytes.substr(0, j)));
    }
    return widths;
  }
  void TextOut(int x, int y, std::string_view bytes, Colour text, Colour background) override {
    calls.push_back("TextOut(" + Point(x, y) + "," + std::string(bytes) + "," + Name(text) + "," +
                    Name(background) + ")");
  }
  // Written down as TextOut from the first cell's left edge, with the edges of every cell
  // after it when they do not stand where this surface's widths would put them.
  void TextOutCells(int y, std::string_view bytes, std::span<const int> lefts, Colour text,
                    Colour background) override {
    std::string call = "TextOut(" + Point(lefts[0], y) + "," + std::string(bytes) + "," +
                       Name(text) + "," + Name(background) + ")";
    bool asMeasured = lefts.size() == bytes.size() + 1;
    for (std::size_t k = 0; asMeasured && k < lefts.size(); ++k) {
      asMeasured = lefts[k] == lefts[0] + Width(bytes.substr(0, k));
    }
    if (!asMeasured) {
      for (const int left : lefts) {
        call += " " + std::to_string(left);
      }
    }
    calls.push_back(call);
  }
  void MoveTo(int x, int y) override { calls.push_back("MoveTo(" + Point(x, y) + ")"); }
  void LineTo(int x, int y, Colour pen) override {
    calls.push_back("LineTo(" + Point(x, y) + "," + Name(pen) + ")");
  }
  void FillRect(const Rect& r, Colour colour) override {
    calls.push_back("FillRect(" + Point(r.left, r.top) + "," + Point(r.right, r.bottom) + "," +
                    Name(colour) + ")");
  }
  Rect GetClipBox() override { return clip_; }

  // The calls made, leaving out font selection and measuring.
  std::vector<std::string> DrawingCalls() const {
    std::vector<std::string> drawing;
    for (const std::string& call : calls) {
      if (call.rfind("Select", 0) != 0 && call.rfind("Get", 0) != 0) {
        drawing.push_back(call);
      }
    }
    return drawing;
  }

  std::vector<std::string> calls;

 private:
  static int Width(std::string_view bytes) {
    int width = 0;
    for (const char byte : bytes) {
      width += byte == 'W' ? 2 * kCharWidth : kCharWidth;
    }
    return width;
  }
  static std::string Point(int x, int y) { return std::to_string(x) + "," + std::to_string(y); }
  std::string Name(Colour colour) const {
    const auto found = names_.find(colour);
    return found != names_.end() ? found->second : std::to_string(colour);
  }

  std::map<Colour, std::string> names_;
  Rect clip_;
  int textHeight_;
  std::string font_ = "system";
};

}  // namespace pellimore::test_support
