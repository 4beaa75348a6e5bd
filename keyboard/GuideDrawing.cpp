/*
 * Lays out and draws the keyboard guide: a caption, the keys, and a legend of finger colours below
 * them. MeasureGuide turns a unit size into GuideMetrics, and the rectangle functions derive
 * positions from it, so drawing, clipping and change detection agree on where things are.
 * PaintGuide draws what meets the clip box; UpdateGuide redraws only what differs between two
 * states, and ChangedRects lists the rectangles of the same differences. GuideKeyLook picks a
 * key's colours and DrawKey paints with them.
 */
#include "keyboard/GuideDrawing.h"

#include <algorithm>
#include <cstddef>
#include <string_view>

#include "platform/CodePage.h"
#include "platform/Translate.h"

namespace pellimore {

// Indexed by finger number: 0 to 3 from left little to left index, 4 to 7 from right index to
// right little, then the thumb. Reordering the entries would swap the fingers' colours.
const std::array<Colour, kGuideFingers> kFingerColours = {
    RgbColour(0x8E, 0x24, 0xAA),  // left little: purple
    RgbColour(0x19, 0x76, 0xD2),  // left ring: blue
    RgbColour(0x00, 0x79, 0x6B),  // left middle: teal
    RgbColour(0x38, 0x8E, 0x3C),  // left index: green
    RgbColour(0xD8, 0x4A, 0x00),  // right index: orange
    RgbColour(0xC2, 0x18, 0x5B),  // right middle: crimson
    RgbColour(0x6D, 0x4C, 0x41),  // right ring: brown
    RgbColour(0x30, 0x3F, 0x9F),  // right little: indigo
    RgbColour(0x54, 0x6E, 0x7A),  // thumb: slate
};

namespace {

// The guide draws no key smaller than this many pixels a unit: small enough for a laptop
// screen at twice the pixels, where each of them is two on the screen.
constexpr int kMinKeyUnit = 12;
// A tint keeps this many parts in four of white.
constexpr int kPaleWhiteParts = 3;
// The order of the legend: the left hand, the thumb, then the right hand.
constexpr std::array<int, kGuideFingers> kLegendOrder = {0, 1, 2, 3, kThumb, 4, 5, 6, 7};

// Ties a key's name to the word on its cap. The word is stored untranslated; CapText looks it up
// under the context "key cap", which has to match the NC_ marks.
struct KeyLabel {
  std::string_view name;
  const char* label;
};

// What the keys that print nothing say on their caps.
constexpr KeyLabel kKeyLabels[] = {
    // TRANSLATORS: the words on the keyboard guide's keys, as a keyboard of your language prints
    // them: short, to fit a key ("Strg" for Ctrl in German).
    {"TAB", NC_("key cap", "Tab")},    {"CAPS", NC_("key cap", "Caps")},
    {"LFSH", NC_("key cap", "Shift")}, {"RTSH", NC_("key cap", "Shift")},
    {"RTRN", NC_("key cap", "Enter")}, {"BKSP", NC_("key cap", "Back")},
    {"LCTL", NC_("key cap", "Ctrl")},  {"RCTL", NC_("key cap", "Ctrl")},
    {"LWIN", NC_("key cap", "Super")}, {"RWIN", NC_("key cap", "Super")},
    {"LALT", NC_("key cap", "Alt")},   {"RALT", NC_("key cap", "AltGr")},
    {"MENU", NC_("key cap", "Menu")},
};

// A cap's word in the user's language, as Windows-1252 bytes.
std::string CapText(const KeyLabel& label) {
  return Utf8ToCp1252(TranslateIn("key cap", label.label));
}

const KeyLabel* FindKeyLabel(const GuideKey& key) {
  const auto label = std::find_if(std::begin(kKeyLabels), std::end(kKeyLabels),
                                  [&](const KeyLabel& l) { return l.name == key.place.name; });
  return label != std::end(kKeyLabels) ? label : nullptr;
}

Rect Inset(const Rect& r, int by) {
  return {r.left + by, r.top + by, r.right - by, r.bottom - by};
}

int Padding(const GuideMetrics& metrics) {
  return std::max(1, metrics.unit / 16);
}

void SelectGuideFont(DrawingSurface& surface, const GuideMetrics& metrics) {
  surface.SelectTextFont(kGuideFontFace, metrics.fontTenths);
}

// Whether two rectangles share a pixel.
bool Meets(const Rect& a, const Rect& b) {
  // The right and bottom edges are outside the rectangle, so neighbours that only touch, such as 0
  // to 10 and 10 to 20, do not meet.
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// The view points into the caller's `storage`, so that byte must outlive the view and serve one
// symbol only. An absent symbol gives an empty view, which is how DrawKey recognises it.
std::string_view Symbol(const KeySymbol& symbol, char& storage) {
  storage = static_cast<char>(symbol.ch);
  return symbol.present ? std::string_view(&storage, 1) : std::string_view();
}

}  // namespace

Colour FingerColour(int finger) {
  return finger >= 0 && finger < kGuideFingers ? kFingerColours[static_cast<std::size_t>(finger)]
                                               : kUnassignedKey;
}

Colour PaleFingerColour(int finger, const GuidePalette& palette) {
  if (finger < 0 || finger >= kGuideFingers) {
    return palette.unassignedKey;
  }
  const Colour c = FingerColour(finger);
  Colour pale = 0;
  // Blends the three channels one at a time. With a white tint, a channel of 142 becomes 142 +
  // (255 - 142) * 3 / 4 = 226. The result lies between the two values even when the tint is
  // darker, so it stays within its eight bits.
  for (int shift = 0; shift <= 16; shift += 8) {
    const int part = static_cast<int>((c >> shift) & 0xFF);
    const int toward = static_cast<int>((palette.tint >> shift) & 0xFF);
    const int tinted = part + (toward - part) * kPaleWhiteParts / 4;
    pale |= static_cast<Colour>(tinted) << shift;
  }
  return pale;
}

// Stacks the parts from the top: caption, key rows, a margin, legend rows, a margin. At a unit of
// 48 the margin is 9, the caption takes 30 + 9 = 39, and five rows put the legend at 39 + 240 + 9
// = 288.
GuideMetrics MeasureGuide(const GuideKeyboard& keyboard, int unit) {
  GuideMetrics m;
  m.unit = std::max(unit, kMinKeyUnit);
  m.margin = m.unit / 5;
  m.gap = std::max(1, m.unit / 10);
  m.fontTenths = m.unit * 9 / 4;
  m.captionHeight = m.unit * 5 / 8 + m.margin;
  m.boardTop = m.captionHeight;
  const int quarters = keyboard.HasKeys() ? keyboard.m_widthQuarters : kBareBoardQuarters;
  m.boardWidth = quarters * m.unit / kQuartersPerUnit;
  m.legendTop = m.boardTop + keyboard.m_rows * m.unit + m.margin;
  m.legendRowHeight = m.unit * 5 / 8;
  m.width = m.boardWidth + 2 * m.margin;
  const int legendRows = (kGuideFingers + kLegendColumns - 1) / kLegendColumns;
  m.height = m.legendTop + legendRows * m.legendRowHeight + m.margin;
  return m;
}

// Solves MeasureGuide's width for the unit. With four quarters to a unit, 60 quarters in 600
// pixels give 12000 / 308 = 38, which takes 570 + 14 = 584 pixels. The lower limit wins over the
// fit, so a very narrow width gets a guide wider than itself.
int KeyUnitForWidth(const GuideKeyboard& keyboard, int width) {
  const int quarters = keyboard.HasKeys() ? keyboard.m_widthQuarters : kBareBoardQuarters;
  // The margins are a fifth of a unit on either side.
  const int unit = width * kQuartersPerUnit * 5 / (quarters * 5 + 2 * kQuartersPerUnit);
  return std::clamp(unit, kMinKeyUnit, kDefaultKeyUnit);
}

Rect KeyRect(const GuideMetrics& metrics, const BoardKey& key) {
  const int left = metrics.margin + key.left * metrics.unit / kQuartersPerUnit;
  // The right edge is scaled from its quarter position, not added as a scaled width, so rounding
  // does not build up along a row. With four quarters to a unit of 13, quarter 10 is at 32 both
  // for the key that ends there and for the one that starts there.
  const int right = metrics.margin + (key.left + key.width) * metrics.unit / kQuartersPerUnit;
  const int top = metrics.boardTop + key.row * metrics.unit;
  return {left, top, right - metrics.gap, top + metrics.unit - metrics.gap};
}

Rect LowerKeyRect(const GuideMetrics& metrics, const BoardKey& key) {
  if (key.lowerWidth <= 0) {
    return {};
  }
  const int left = metrics.margin + key.lowerLeft * metrics.unit / kQuartersPerUnit;
  const int right =
      metrics.margin + (key.lowerLeft + key.lowerWidth) * metrics.unit / kQuartersPerUnit;
  const int top = metrics.boardTop + (key.row + 1) * metrics.unit;
  // It starts where the top part ends, so that the two read as one key.
  return {left, top - metrics.gap, right - metrics.gap, top + metrics.unit - metrics.gap};
}

KeyLook GuideKeyLook(const GuideKey& key, KeyLight light, const GuideMetrics& metrics) {
  // Lit borders are 3 pixels at the default unit and shrink with it, but keep at least 2, so they
  // stay thicker than an unlit key's single pixel.
  const int lit = std::max(2, metrics.unit * 3 / kDefaultKeyUnit);
  const GuidePalette& colours = *metrics.palette;
  switch (light) {
    case KeyLight::kStrike:
      return {.fill = FingerColour(key.finger != kNoFinger ? key.finger : kThumb),
              .text = colours.litText,
              .border = colours.litBorder,
              .borderWidth = lit};
    case KeyLight::kHold:
      // In the colour of the finger that holds it (the right little finger for the right
      // Shift), as the legend names it; a key of no finger in the hold grey.
      return {.fill = key.finger != kNoFinger ? FingerColour(key.finger) : kHoldKey,
              .text = colours.litText,
              .border = colours.litBorder,
              .borderWidth = lit};
    case KeyLight::kFirst:
      return {.fill = colours.deadKeyFirst,
              .text = colours.text,
              .border = colours.litBorder,
              .borderWidth = lit};
    case KeyLight::kAlso:
      return {.fill = PaleFingerColour(key.finger, colours),
              .text = colours.text,
              .border = FingerColour(key.finger != kNoFinger ? key.finger : kThumb),
              .borderWidth = lit};
    case KeyLight::kOff:
      break;
  }
  return {.fill = PaleFingerColour(key.finger, colours),
          .text = colours.text,
          .border = colours.keyBorder,
          .borderWidth = 1};
}

std::string KeyCapLabel(const GuideKey& key) {
  const KeyLabel* label = FindKeyLabel(key);
  return label != nullptr ? CapText(*label) : key.place.name;
}

// Selects no font: text is measured and drawn with the one already on the surface, so the guide
// font has to be selected first. The border is a filled rectangle that the inner fill covers
// except for borderWidth pixels at the edge.
void DrawKey(DrawingSurface& surface, const GuideMetrics& metrics, const GuideKey& key,
             const KeyLook& look) {
  const Rect upper = KeyRect(metrics, key.place);
  const Rect lower = LowerKeyRect(metrics, key.place);
  surface.FillRect(upper, look.border);
  if (key.place.lowerWidth > 0) {
    surface.FillRect(lower, look.border);
  }
  const Rect inner = Inset(upper, look.borderWidth);
  surface.FillRect(inner, look.fill);
  if (key.place.lowerWidth > 0) {
    Rect lowerInner = Inset(lower, look.borderWidth);
    // Starts the lower fill where the upper one ends, over the border between them; otherwise a
    // line would cut the key in two.
    lowerInner.top = inner.bottom;
    surface.FillRect(lowerInner, look.fill);
  }

  const int pad = Padding(metrics) + look.borderWidth;
  const int textHeight = surface.GetTextExtent("Ag").cy;
  const int topY = upper.top + pad;
  const int bottomY = upper.bottom - pad - textHeight;
  const int leftX = upper.left + pad;
  auto rightAligned = [&](std::string_view text) {
    return upper.right - pad - surface.GetTextExtent(text).cx;
  };

  if (key.role != KeyRole::kCharacter) {
    if (const KeyLabel* label = FindKeyLabel(key); label != nullptr) {
      surface.TextOut(leftX, bottomY, CapText(*label), look.text, look.fill);
    }
  } else {
    char plainByte = 0;
    char shiftByte = 0;
    char altGrByte = 0;
    char shiftAltGrByte = 0;
    const std::string_view plain = Symbol(key.levels[0], plainByte);
    const std::string_view shift = Symbol(key.levels[1], shiftByte);
    const std::string_view altGr = Symbol(key.levels[2], altGrByte);
    const std::string_view shiftAltGr = Symbol(key.levels[3], shiftAltGrByte);
    // The pair a and A counts as a letter and draws A alone; 1 and ! do not, so ! goes at the top
    // and 1 at the bottom.
    const bool letter =
        !plain.empty() && !shift.empty() && Cp1252Capital(key.levels[0].ch) == key.levels[1].ch;
    if (letter) {
      // A letter shows once, as its capital, as on the key caps.
      surface.TextOut(leftX, topY, shift, look.text, look.fill);
    } else {
      if (!shift.empty()) {
        surface.TextOut(leftX, topY, shift, look.text, look.fill);
      }
      if (!plain.empty()) {
        surface.TextOut(leftX, bottomY, plain, look.text, look.fill);
      }
    }
    // An AltGr pair such as é and É shows only é; the shifted character is drawn when it is not
    // simply the capital of the other.
    if (!shiftAltGr.empty() && Cp1252Capital(key.levels[2].ch) != key.levels[3].ch) {
      surface.TextOut(rightAligned(shiftAltGr), topY, shiftAltGr, look.text, look.fill);
    }
    if (!altGr.empty()) {
      surface.TextOut(rightAligned(altGr), bottomY, altGr, look.text, look.fill);
    }
  }
  if (key.home) {
    const int barWidth = std::max(4, metrics.unit / 4);
    const int barHeight = std::max(2, metrics.unit / 20);
    const int x = (upper.left + upper.right - barWidth) / 2;
    const int y = upper.bottom - pad - barHeight;
    surface.FillRect({x, y, x + barWidth, y + barHeight}, look.text);
  }
}

void DrawCaption(DrawingSurface& surface, const GuideMetrics& metrics, const std::string& text) {
  SelectGuideFont(surface, metrics);
  // Clears the whole strip first, so a shorter caption leaves nothing of a longer one, and an
  // empty text just erases it.
  surface.FillRect({0, 0, metrics.width, metrics.captionHeight}, metrics.palette->background);
  const int y = (metrics.captionHeight - surface.GetTextExtent("Ag").cy) / 2;
  if (!text.empty()) {
    surface.TextOut(metrics.margin, y, text, metrics.palette->text, metrics.palette->background);
  }
}

Rect CaptionRect(const GuideMetrics& metrics) {
  return {0, 0, metrics.width, metrics.captionHeight};
}

Rect LegendEntryRect(const GuideMetrics& metrics, int finger) {
  // The place comes from kLegendOrder, not from the finger number: finger 4 has index 5 because
  // the thumb stands before it. A number not in the order gives an empty rectangle, which
  // DrawLegendEntry and ChangedRects skip.
  const auto place = std::find(kLegendOrder.begin(), kLegendOrder.end(), finger);
  if (place == kLegendOrder.end()) {
    return {};
  }
  const int index = static_cast<int>(place - kLegendOrder.begin());
  const int columnWidth = metrics.boardWidth / kLegendColumns;
  const int left = metrics.margin + (index % kLegendColumns) * columnWidth;
  const int top = metrics.legendTop + (index / kLegendColumns) * metrics.legendRowHeight;
  return {left, top, left + columnWidth - metrics.gap, top + metrics.legendRowHeight - metrics.gap};
}

void DrawLegendEntry(DrawingSurface& surface, const GuideMetrics& metrics, int finger, bool lit) {
  const Rect entry = LegendEntryRect(metrics, finger);
  if (entry.right <= entry.left) {
    return;
  }
  SelectGuideFont(surface, metrics);
  const Colour background = lit ? FingerColour(finger) : metrics.palette->background;
  surface.FillRect(entry, background);
  const int pad = Padding(metrics);
  // A board narrower than its legend (a keyboards.txt of a few narrow keys) leaves entries
  // narrower than they are high: the swatch is the square that fits inside its entry.
  const int swatch = std::min(entry.bottom - entry.top, entry.right - entry.left) - 2 * pad;
  // A negative swatch counts as zero here, so the text position still holds. At a unit of 48 an
  // entry wide enough is 26 high with a padding of 3: the swatch is 20 and the text starts 3 + 20
  // + 6 = 29 pixels in.
  const Rect square{entry.left + pad, entry.top + pad, entry.left + pad + std::max(swatch, 0),
                    entry.top + pad + std::max(swatch, 0)};
  if (swatch > 0) {
    // The outer square shows as a one pixel frame. A lit entry's background has the finger's
    // colour too, so without the frame the swatch would vanish.
    surface.FillRect(square, lit ? metrics.palette->litText : metrics.palette->keyBorder);
    surface.FillRect(Inset(square, 1), FingerColour(finger));
  }
  const int y = entry.top + (entry.bottom - entry.top - surface.GetTextExtent("Ag").cy) / 2;
  surface.TextOut(
      square.right + 2 * pad, y,
      Utf8ToCp1252(TranslateIn("finger", kFingerNames[static_cast<std::size_t>(finger)])),
      lit ? metrics.palette->litText : metrics.palette->text, background);
}

void PaintGuide(DrawingSurface& surface, const GuideKeyboard& keyboard, const GuideMetrics& metrics,
                const GuideState& state, const std::vector<Colour>& tints) {
  const Rect clip = surface.GetClipBox();
  surface.FillRect(clip, metrics.palette->background);
  if (Meets(CaptionRect(metrics), clip)) {
    DrawCaption(surface, metrics, DescribeGuide(keyboard, state));
  }
  // Needed although DrawCaption selects it too, since the caption is skipped when it lies outside
  // the clip box.
  SelectGuideFont(surface, metrics);
  for (std::size_t i = 0; i < keyboard.m_keys.size(); ++i) {
    const GuideKey& key = keyboard.m_keys[i];
    if (!Meets(KeyRect(metrics, key.place), clip) &&
        !Meets(LowerKeyRect(metrics, key.place), clip)) {
      continue;
    }
    // There may be fewer lights than keys: a key past their end counts as off. A key past the end
    // of the tints keeps its own fill.
    const KeyLight light = i < state.lights.size() ? state.lights[i] : KeyLight::kOff;
    KeyLook look = GuideKeyLook(key, light, metrics);
    // A tint replaces only the fill of an unlit key, so the lit keys keep the colours that tell
    // them apart.
    if (light == KeyLight::kOff && i < tints.size()) {
      look.fill = tints[i];
    }
    DrawKey(surface, metrics, key, look);
  }
  for (const int finger : kLegendOrder) {
    if (Meets(LegendEntryRect(metrics, finger), clip)) {
      DrawLegendEntry(surface, metrics, finger, finger == state.finger);
    }
  }
}

// The tests here match those of UpdateGuide: caption words, lights, finger. Anything new in
// GuideState that shows on the guide has to be added to both.
std::vector<Rect> ChangedRects(const GuideKeyboard& keyboard, const GuideMetrics& metrics,
                               const GuideState& before, const GuideState& after) {
  std::vector<Rect> rects;
  if (DescribeGuide(keyboard, before) != DescribeGuide(keyboard, after)) {
    rects.push_back(CaptionRect(metrics));
  }
  for (std::size_t i = 0; i < keyboard.m_keys.size(); ++i) {
    const KeyLight was = i < before.lights.size() ? before.lights[i] : KeyLight::kOff;
    const KeyLight now = i < after.lights.size() ? after.lights[i] : KeyLight::kOff;
    if (was != now) {
      rects.push_back(KeyRect(metrics, keyboard.m_keys[i].place));
      if (keyboard.m_keys[i].place.lowerWidth > 0) {
        rects.push_back(LowerKeyRect(metrics, keyboard.m_keys[i].place));
      }
    }
  }
  if (before.finger != after.finger) {
    for (const int finger : {before.finger, after.finger}) {
      if (const Rect entry = LegendEntryRect(metrics, finger); entry.right > entry.left) {
        rects.push_back(entry);
      }
    }
  }
  return rects;
}

// Draws over what is already there, so `before` must be the state now on the surface; otherwise
// lights that `before` does not know of stay lit.
void UpdateGuide(DrawingSurface& surface, const GuideKeyboard& keyboard,
                 const GuideMetrics& metrics, const GuideState& before, const GuideState& after) {
  const std::string words = DescribeGuide(keyboard, after);
  if (words != DescribeGuide(keyboard, before)) {
    DrawCaption(surface, metrics, words);
  }
  SelectGuideFont(surface, metrics);
  for (std::size_t i = 0; i < keyboard.m_keys.size(); ++i) {
    const KeyLight was = i < before.lights.size() ? before.lights[i] : KeyLight::kOff;
    const KeyLight now = i < after.lights.size() ? after.lights[i] : KeyLight::kOff;
    if (was != now) {
      // DrawKey fills the key's whole area, border included, so the old look needs no erasing.
      DrawKey(surface, metrics, keyboard.m_keys[i], GuideKeyLook(keyboard.m_keys[i], now, metrics));
    }
  }
  if (before.finger != after.finger) {
    // A finger without a legend entry makes its call do nothing, so going to or from such a state
    // needs no test here.
    DrawLegendEntry(surface, metrics, before.finger, false);
    DrawLegendEntry(surface, metrics, after.finger, true);
  }
}

}  // namespace pellimore
