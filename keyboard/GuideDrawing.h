#pragma once

// The drawing rules of the keyboard guide and of the error keyboard on the core's drawing
// surface: where every key stands in pixels, how a key looks in each state, the caption
// that names the next key, and the legend of finger colours.

#include <array>
#include <string>
#include <vector>

#include "drawing/DrawingSurface.h"
#include "keyboard/GuideKeyboard.h"
#include "keyboard/KeyGuide.h"

namespace pellimore {

// The face the guide labels its keys in, and the key unit the window starts from.
inline constexpr const char* kGuideFontFace = "Sans";
inline constexpr int kDefaultKeyUnit = 40;
// A board without keys (a layout keyboards.txt lacks) still lays its legend out this wide.
inline constexpr int kBareBoardQuarters = 15 * kQuartersPerUnit;
// The legend shows the fingers in two rows of at most this many.
inline constexpr int kLegendColumns = 5;

// The guide's colours.
inline constexpr Colour kGuideBackground = RgbColour(0xF4, 0xF4, 0xF4);
inline constexpr Colour kGuideText = RgbColour(0x20, 0x20, 0x20);
inline constexpr Colour kGuideLitText = RgbColour(0xFF, 0xFF, 0xFF);
inline constexpr Colour kKeyBorder = RgbColour(0x8C, 0x8C, 0x8C);
inline constexpr Colour kLitBorder = RgbColour(0x10, 0x10, 0x10);
inline constexpr Colour kUnassignedKey = RgbColour(0xE4, 0xE4, 0xE4);
inline constexpr Colour kHoldKey = RgbColour(0x42, 0x42, 0x42);
inline constexpr Colour kDeadKeyFirst = RgbColour(0xFF, 0xC1, 0x07);

// The guide's colours as one set: the light one above, and a dark one for a dark desktop.
// The keys a finger strikes are tinted toward `tint` (white on light, the ground on dark).
struct GuidePalette {
  Colour background = kGuideBackground;
  Colour text = kGuideText;
  Colour litText = kGuideLitText;
  Colour keyBorder = kKeyBorder;
  Colour litBorder = kLitBorder;
  Colour unassignedKey = kUnassignedKey;
  Colour deadKeyFirst = kDeadKeyFirst;
  Colour tint = RgbColour(0xFF, 0xFF, 0xFF);
};
inline constexpr GuidePalette kLightGuidePalette{};
inline constexpr GuidePalette kDarkGuidePalette{.background = RgbColour(0x26, 0x27, 0x2B),
                                                .text = RgbColour(0xE6, 0xE6, 0xE6),
                                                .litText = RgbColour(0xFF, 0xFF, 0xFF),
                                                .keyBorder = RgbColour(0x70, 0x72, 0x78),
                                                .litBorder = RgbColour(0xF2, 0xF2, 0xF2),
                                                .unassignedKey = RgbColour(0x3A, 0x3B, 0x40),
                                                .deadKeyFirst = RgbColour(0xFF, 0xC1, 0x07),
                                                .tint = RgbColour(0x1E, 0x1F, 0x22)};

// Each finger's own colour, left little to right little and the thumb: the legend's
// swatches, a lit key and a Shift to hold. The keys a finger strikes are drawn in a pale
// tint of it.
extern const std::array<Colour, kGuideFingers> kFingerColours;
Colour FingerColour(int finger);
Colour PaleFingerColour(int finger, const GuidePalette& palette = kLightGuidePalette);

// Where the parts of the guide stand, in pixels, for a key unit of `unit` pixels.
struct GuideMetrics {
  // The colours it is drawn in; the light set unless the window is dark.
  const GuidePalette* palette = &kLightGuidePalette;
  int unit = kDefaultKeyUnit;
  int margin = 0;
  int gap = 0;
  int fontTenths = 0;
  int captionHeight = 0;
  int boardTop = 0;
  int boardWidth = 0;
  int legendTop = 0;
  int legendRowHeight = 0;
  int width = 0;
  int height = 0;
};

GuideMetrics MeasureGuide(const GuideKeyboard& keyboard, int unit);

// The key unit at which the guide fits `width` pixels, between a small floor and the
// default unit.
int KeyUnitForWidth(const GuideKeyboard& keyboard, int width);

// The rectangle of a key's top part, and of the part that reaches into the next row (empty
// for all but an ISO Enter key).
Rect KeyRect(const GuideMetrics& metrics, const BoardKey& key);
Rect LowerKeyRect(const GuideMetrics& metrics, const BoardKey& key);

// How a key is drawn: its fill, the colour of its labels and its border.
struct KeyLook {
  Colour fill = kUnassignedKey;
  Colour text = kGuideText;
  Colour border = kKeyBorder;
  int borderWidth = 1;

  bool operator==(const KeyLook&) const = default;
};

// The look of a key of the guide in a state of light.
KeyLook GuideKeyLook(const GuideKey& key, KeyLight light, const GuideMetrics& metrics);

// What a key that prints nothing says on its cap ("Tab", "Shift"); its position name for
// one the guide has no word for.
std::string KeyCapLabel(const GuideKey& key);

// Draws one key: border, fill, its labels (Shift level above, plain below, AltGr at the
// right; a letter shows once) and, for a home key, a bar.
void DrawKey(DrawingSurface& surface, const GuideMetrics& metrics, const GuideKey& key,
             const KeyLook& look);

// The caption's line, and the place of a finger's legend entry (empty for no finger).
Rect CaptionRect(const GuideMetrics& metrics);
Rect LegendEntryRect(const GuideMetrics& metrics, int finger);

// Draws the caption line (the guide in words) over its whole width.
void DrawCaption(DrawingSurface& surface, const GuideMetrics& metrics, const std::string& text);

// Draws the legend entry of a finger, lit when it is the finger to use.
void DrawLegendEntry(DrawingSurface& surface, const GuideMetrics& metrics, int finger, bool lit);

// The guide: background, caption, every key, the legend; of these only the parts that reach
// into the surface's clip box, so that a window repainting a few keys draws only them.
// `tints`, when not empty, gives each key (by its index) the fill it has while unlit in
// place of its finger's pale tint: practice colours the letters by how well they are known.
void PaintGuide(DrawingSurface& surface, const GuideKeyboard& keyboard, const GuideMetrics& metrics,
                const GuideState& state, const std::vector<Colour>& tints = {});

// The rectangles that change from `before` to `after`: the caption when its words change,
// the keys whose light changes, the legend entries of the fingers that change.
std::vector<Rect> ChangedRects(const GuideKeyboard& keyboard, const GuideMetrics& metrics,
                               const GuideState& before, const GuideState& after);

// After a keystroke: draws only what changed from `before` to `after`: the keys whose light
// changed, the legend entries of the fingers that changed, and the caption if its words did.
void UpdateGuide(DrawingSurface& surface, const GuideKeyboard& keyboard,
                 const GuideMetrics& metrics, const GuideState& before, const GuideState& after);

}  // namespace pellimore
