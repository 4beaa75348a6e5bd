/*
 * Tests for drawing the key guide, in pixels for a window and as a compact layout for the
 * terminal, and for the contrast of its colours. No screen is needed: the drawing functions run
 * against a RecordingSurface, which keeps their fills and texts as strings with named colours. One
 * test fixes the exact calls for single keys. The tests of updates, full paints and clipped
 * repaints then build their expected lists from single pieces joined in drawing order. A changed
 * look of a key therefore fails the exact table, while a change in what is redrawn, or in which
 * order, fails the later tests.
 */
#include "keyboard/GuideDrawing.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "keyboard/CompactGuide.h"
#include "tests/keyboard/GuideFixture.h"
#include "tests/support/ColourMetrics.h"
#include "tests/view/RecordingSurface.h"

namespace pellimore {
namespace {

using namespace test_support;  // the Mini keys
using Calls = std::vector<std::string>;

// Maps colour values back to short names so that recorded calls can be read. The map is keyed by
// value: if a finger's colour equalled one listed here, the assignment in the loop would replace
// the earlier name, and expected strings with the old name would stop matching.
std::map<Colour, std::string> ColourNames() {
  std::map<Colour, std::string> names = {{kGuideBackground, "bgnd"}, {kKeyBorder, "border"},
                                         {kLitBorder, "lit"},        {kGuideText, "text"},
                                         {kGuideLitText, "white"},   {kHoldKey, "hold"},
                                         {kDeadKeyFirst, "dead"},    {kUnassignedKey, "grey"}};
  // The loop covers the thumb as well, which appears in the recorded calls as finger8.
  for (int finger = 0; finger < kGuideFingers; ++finger) {
    names[FingerColour(finger)] = "finger" + std::to_string(finger);
    names[PaleFingerColour(finger)] = "pale" + std::to_string(finger);
  }
  return names;
}

RecordingSurface MakeSurface() {
  return RecordingSurface(ColourNames());
}

// At the default unit a key takes 40 pixels, gap included. The Mini board is four units wide, so
// the board takes 160 and the guide 160 + 2 * 8 = 176. Five rows of 40 below the top at 33, plus a
// margin, put the legend at 241; its two rows of 25 and a last margin end at 299.
TEST(GuideDrawing, MetricsFollowTheKeyUnit) {
  const GuideKeyboard keyboard = MiniKeyboard();
  const GuideMetrics m = MeasureGuide(keyboard, kDefaultKeyUnit);
  EXPECT_EQ(m.margin, 8);
  EXPECT_EQ(m.gap, 4);
  EXPECT_EQ(m.boardTop, 33);
  EXPECT_EQ(m.boardWidth, 160);
  EXPECT_EQ(m.legendTop, 33 + 5 * 40 + 8);
  EXPECT_EQ(m.width, 176);
  EXPECT_EQ(m.height, m.legendTop + 2 * 25 + 8);
  // Twice the unit is the same guide twice as large, so it stays sharp at any scale.
  const GuideMetrics twice = MeasureGuide(keyboard, 2 * kDefaultKeyUnit);
  EXPECT_EQ(twice.width, 2 * m.width);
  EXPECT_EQ(twice.height, 2 * m.height);
  // KeyUnitForWidth undoes the width that MeasureGuide gives, but stops at the default unit: 88
  // pixels give half the unit, while 1760 still give the default and not ten times it.
  EXPECT_EQ(KeyUnitForWidth(keyboard, m.width), kDefaultKeyUnit);
  EXPECT_EQ(KeyUnitForWidth(keyboard, m.width / 2), kDefaultKeyUnit / 2);
  EXPECT_EQ(KeyUnitForWidth(keyboard, 10 * m.width), kDefaultKeyUnit);
}

// One row of the table for KeyInEachLight: a key of the Mini board, the light on it and the exact
// calls that drawing it must record.
struct KeyCase {
  const char* name;
  MiniKey key;
  KeyLight light;
  // Compared as an ordered list, because a later fill covers an earlier one: frame before face,
  // face before labels.
  Calls expected;
};

// Rectangles read left, top, right, bottom. A key's corner is 8 + 40 * column, 33 + 40 * row, and
// its far edges stop 4 short of the next key: AC01, in column 0 of row 2, fills 8,113 to 44,149.
// An unlit face is inset by 1 pixel and a lit one by 3, which leaves a thicker frame. Enter's
// lower part starts at 109, where the upper part ends, but its lower face starts at 106, so that
// the two faces meet with no frame between them.
const KeyCase kKeys[] = {
    {.name = "HomeLetterShowsItsCapitalAndABar",
     .key = kAC01,
     .light = KeyLight::kOff,
     .expected = {"FillRect(8,113,44,149,border)", "FillRect(9,114,43,148,pale0)",
                  "TextOut(11,116,A,text,pale0)", "TextOut(31,126,\xE6,text,pale0)",
                  "FillRect(21,144,31,146,text)"}},
    {.name = "ShiftAboveAltGrRightPlainBelow",
     .key = kAE01,
     .light = KeyLight::kOff,
     .expected = {"FillRect(48,33,84,69,border)", "FillRect(49,34,83,68,pale1)",
                  "TextOut(51,36,\",text,pale1)", "TextOut(51,46,2,text,pale1)",
                  "TextOut(71,46,\xB2,text,pale1)"}},
    {.name = "StruckKeyInItsFingersColour",
     .key = kAD02,
     .light = KeyLight::kStrike,
     .expected = {"FillRect(48,73,84,109,lit)", "FillRect(51,76,81,106,finger2)",
                  "TextOut(53,78,E,white,finger2)", "TextOut(69,84,\x80,white,finger2)",
                  "FillRect(61,102,71,104,white)"}},
    {.name = "HeldShift",
     .key = kRTSH,
     .light = KeyLight::kHold,
     // In the colour of the finger that holds it, as the legend names it.
     .expected = {"FillRect(128,153,164,189,lit)", "FillRect(131,156,161,186,finger5)",
                  "TextOut(133,164,Shift,white,finger5)"}},
    {.name = "DeadKeyFirst",
     .key = kAB02,
     .light = KeyLight::kFirst,
     .expected = {"FillRect(88,153,124,189,lit)", "FillRect(91,156,121,186,dead)",
                  "TextOut(93,158,`,text,dead)", "TextOut(93,164,\xB4,text,dead)"}},
    {.name = "EnterOverTwoRowsAsOneKey",
     .key = kRTRN,
     .light = KeyLight::kAlso,
     .expected = {"FillRect(88,73,164,109,finger2)", "FillRect(128,109,164,149,finger2)",
                  "FillRect(91,76,161,106,pale2)", "FillRect(131,106,161,146,pale2)",
                  "TextOut(93,84,Enter,text,pale2)"}},
};

TEST(GuideDrawing, KeyInEachLight) {
  const GuideKeyboard keyboard = MiniKeyboard();
  const GuideMetrics metrics = MeasureGuide(keyboard, kDefaultKeyUnit);
  for (const KeyCase& c : kKeys) {
    SCOPED_TRACE(c.name);
    RecordingSurface surface = MakeSurface();
    // DrawKey is called on its own here, so the font is chosen for it first. The choice leaves no
    // entry in DrawingCalls, which is why the expected lists do not mention it.
    surface.SelectTextFont(kGuideFontFace, metrics.fontTenths);
    const GuideKey& key = keyboard.m_keys[c.key];
    DrawKey(surface, metrics, key, GuideKeyLook(key, c.light, metrics));
    EXPECT_EQ(surface.DrawingCalls(), c.expected);
  }
}

// What drawing one key alone, the caption alone or one legend entry alone records.
Calls KeyAlone(const GuideKeyboard& keyboard, const GuideMetrics& metrics, MiniKey key,
               KeyLight light) {
  // A new surface for each call keeps the list free of anything drawn before, so that the lists
  // can be joined freely.
  RecordingSurface surface = MakeSurface();
  surface.SelectTextFont(kGuideFontFace, metrics.fontTenths);
  DrawKey(surface, metrics, keyboard.m_keys[key],
          GuideKeyLook(keyboard.m_keys[key], light, metrics));
  return surface.DrawingCalls();
}
Calls CaptionAlone(const GuideMetrics& metrics, const std::string& text) {
  RecordingSurface surface = MakeSurface();
  DrawCaption(surface, metrics, text);
  return surface.DrawingCalls();
}
Calls LegendAlone(const GuideMetrics& metrics, int finger, bool lit) {
  RecordingSurface surface = MakeSurface();
  DrawLegendEntry(surface, metrics, finger, lit);
  return surface.DrawingCalls();
}
// Parts are appended in the order given, and an empty part adds nothing. The order of the
// arguments is thus the drawing order that a test demands.
Calls Join(std::initializer_list<Calls> parts) {
  Calls all;
  for (const Calls& part : parts) {
    all.insert(all.end(), part.begin(), part.end());
  }
  return all;
}

// lineEnd is false for every state made here, so Enter would stay unlit even if ch were a space.
GuideState StateFor(const GuideKeyboard& keyboard, unsigned char ch) {
  return GuideFor(keyboard, {.any = true, .ch = ch, .lineEnd = false});
}

// Each step names the pieces that differ between two states, in the order caption, keys by index,
// legend. From a to s the finger moves from 0 to 1, so two keys and two legend entries change.
// From s to S the struck key and the finger stay, so the caption and the right Shift are enough.
TEST(GuideDrawing, KeystrokeRedrawsOnlyWhatChanged) {
  const GuideKeyboard keyboard = MiniKeyboard();
  const GuideMetrics m = MeasureGuide(keyboard, kDefaultKeyUnit);
  const GuideState a = StateFor(keyboard, 'a');
  const GuideState s = StateFor(keyboard, 's');
  const GuideState capitalS = StateFor(keyboard, 'S');
  // Equal content in a separate object: the update has to compare contents and not addresses, and
  // then draw nothing at all.
  const GuideState secondA = StateFor(keyboard, 'a');

  struct Step {
    const char* name;
    // The steps refer to the states above without copying them, so those must outlive the table.
    const GuideState& before;
    const GuideState& after;
    Calls expected;
  };
  const Step kSteps[] = {
      {"AnotherKeyOfAnotherFinger", a, s,
       Join({CaptionAlone(m, "Next: s, left ring finger"),
             KeyAlone(keyboard, m, kAC01, KeyLight::kOff),
             KeyAlone(keyboard, m, kAC02, KeyLight::kStrike), LegendAlone(m, 0, false),
             LegendAlone(m, 1, true)})},
      {"SameKeyNowWithShift", s, capitalS,
       Join({CaptionAlone(m, "Next: S, left ring finger, with right Shift"),
             KeyAlone(keyboard, m, kRTSH, KeyLight::kHold)})},
      {"SameKeyAgain", a, secondA, {}},
  };
  for (const Step& step : kSteps) {
    SCOPED_TRACE(step.name);
    RecordingSurface surface = MakeSurface();
    UpdateGuide(surface, keyboard, m, step.before, step.after);
    EXPECT_EQ(surface.DrawingCalls(), step.expected);
  }
}

TEST(GuideDrawing, FullPaintDrawsEveryKeyOnceAndLightsTheFinger) {
  const GuideKeyboard keyboard = MiniKeyboard();
  const GuideMetrics m = MeasureGuide(keyboard, kDefaultKeyUnit);
  RecordingSurface surface = MakeSurface();
  // J belongs to finger 4 on the right hand, so AC03 is struck and the left Shift held; the loop
  // over the keys below expects the others unlit.
  PaintGuide(surface, keyboard, m, StateFor(keyboard, 'J'));
  const Calls calls = surface.DrawingCalls();
  // Fatal, because front() on an empty vector is undefined.
  ASSERT_FALSE(calls.empty());
  EXPECT_EQ(calls.front(), "FillRect(0,0,750,600,bgnd)");

  Calls expected = Join({{"FillRect(0,0,750,600,bgnd)"},
                         CaptionAlone(m, "Next: J, right index finger, with left Shift")});
  for (int key = 0; key < static_cast<int>(keyboard.m_keys.size()); ++key) {
    const KeyLight light = key == kAC03   ? KeyLight::kStrike
                           : key == kLFSH ? KeyLight::kHold
                                          : KeyLight::kOff;
    expected = Join({expected, KeyAlone(keyboard, m, static_cast<MiniKey>(key), light)});
  }
  for (const int finger : {0, 1, 2, 3, kThumb, 4, 5, 6, 7}) {
    expected = Join({expected, LegendAlone(m, finger, finger == 4)});
  }
  EXPECT_EQ(calls, expected);
}

TEST(GuideDrawing, RepaintOfAClipBoxDrawsOnlyWhatReachesIntoIt) {
  const GuideKeyboard keyboard = MiniKeyboard();
  const GuideMetrics m = MeasureGuide(keyboard, kDefaultKeyUnit);
  const GuideState a = StateFor(keyboard, 'a');
  const GuideState s = StateFor(keyboard, 's');
  // For the same step from a to s, this gives the rectangles of the five pieces that UpdateGuide
  // draws, in the same order.
  const std::vector<Rect> changed = ChangedRects(keyboard, m, a, s);
  EXPECT_EQ(changed, (std::vector<Rect>{CaptionRect(m), KeyRect(m, keyboard.m_keys[kAC01].place),
                                        KeyRect(m, keyboard.m_keys[kAC02].place),
                                        LegendEntryRect(m, 0), LegendEntryRect(m, 1)}));

  // The window repaints each changed rectangle; within the key's, only that key is drawn.
  const Rect key = changed[2];
  // The clip box is entry 2, the S key, after the caption and the A key. The 4-pixel gap keeps the
  // neighbouring keys out of it, and the background fill is cut down to the box.
  RecordingSurface surface(ColourNames(), key);
  PaintGuide(surface, keyboard, m, s);
  EXPECT_EQ(surface.DrawingCalls(), Join({{"FillRect(48,113,84,149,bgnd)"},
                                          KeyAlone(keyboard, m, kAC02, KeyLight::kStrike)}));
  // The lower part of the ISO Enter key brings the whole key.
  RecordingSurface lower(ColourNames(), LowerKeyRect(m, keyboard.m_keys[kRTRN].place));
  // The box starts at y 109, just where Enter's upper part ends. Testing that upper rectangle
  // alone would find nothing to draw, so both parts have to count as one key.
  PaintGuide(lower, keyboard, m, s);
  EXPECT_EQ(lower.DrawingCalls(), Join({{"FillRect(128,109,164,149,bgnd)"},
                                        KeyAlone(keyboard, m, kRTRN, KeyLight::kOff)}));
}

TEST(GuideDrawing, CompactLayoutForTheTerminal) {
  // A key unit becomes four columns, so the four-unit board is 16 wide: E, the second key of its
  // row, stands at column 4, and Backspace, two units wide, takes 8.
  const CompactLayout layout = LayOutCompact(MiniKeyboard());
  EXPECT_EQ(layout.lines, 5);
  EXPECT_EQ(layout.columns, 16);
  EXPECT_EQ(layout.TotalLines(), 6);
  std::vector<std::string> keys;
  for (const CompactKey& key : layout.keys) {
    keys.push_back(std::to_string(key.line) + ":" + std::to_string(key.column) + "+" +
                   std::to_string(key.width) + "=" + key.label);
  }
  // A letter shows its capital; other keys their plain and Shift characters; the keys that
  // print nothing a short word cut to leave a space before the next key.
  EXPECT_EQ(keys, (std::vector<std::string>{"0:0+4=^1", "0:4+4=2\"", "0:8+8=Bksp", "1:0+4=Q",
                                            "1:4+4=E", "1:8+8=Ent", "2:0+4=A", "2:4+4=S", "2:8+4=J",
                                            "3:0+4=Shi", "3:4+4=K", "3:8+4=\xB4`", "3:12+4=Shi",
                                            "4:0+12=", "4:12+4=AGr"}));
  // Enter's lower part is kept apart from the keys, with an empty label so that its word is not
  // written twice. extraOf runs parallel to extra and holds the index of the key that a part
  // belongs to.
  EXPECT_EQ(layout.extra,
            (std::vector<CompactKey>{{.line = 2, .column = 12, .width = 4, .label = ""}}));
  EXPECT_EQ(layout.extraOf, std::vector<int>{kRTRN});
}

TEST(GuideDrawing, LegendEntryNamesTheFingerInItsColour) {
  // An entry takes a fifth of the 160-pixel board, 32 with the gap, and 25 in height: the thumb
  // starts at 8 + 4 * 32 = 136, and finger 4 one row down at 241 + 25 = 266. A lit entry has the
  // finger's colour as its ground; an unlit one is filled with the background, which also wipes
  // out an earlier highlight.
  const GuideMetrics m = MeasureGuide(MiniKeyboard(), kDefaultKeyUnit);
  // The thumb stands fifth, at the end of the first row; the right index finger starts the
  // second.
  EXPECT_EQ(LegendAlone(m, kThumb, true),
            (Calls{"FillRect(136,241,164,262,finger8)", "FillRect(138,243,155,260,white)",
                   "FillRect(139,244,154,259,finger8)", "TextOut(159,241,thumb,white,finger8)"}));
  EXPECT_EQ(LegendAlone(m, 4, false),
            (Calls{"FillRect(8,266,36,287,bgnd)", "FillRect(10,268,27,285,border)",
                   "FillRect(11,269,26,284,finger4)", "TextOut(31,266,right index,text,bgnd)"}));
}

// Both sets of the guide's colours read: the caption and every key's labels on their
// ground, each finger's tint included, and a key left unassigned.
TEST(GuidePalette, LabelsReadOnEveryGroundOfBothSets) {
  // The lowest contrast ratio accepted between text and ground. A new tint in either palette has
  // to reach it against that palette's own text colour.
  constexpr double kReadable = 4.5;
  for (const GuidePalette* palette : {&kLightGuidePalette, &kDarkGuidePalette}) {
    SCOPED_TRACE(palette == &kLightGuidePalette ? "light" : "dark");
    EXPECT_GE(test_support::ContrastRatio(palette->text, palette->background), kReadable);
    EXPECT_GE(test_support::ContrastRatio(palette->text, palette->unassignedKey), kReadable);
    for (int finger = 0; finger < kGuideFingers; ++finger) {
      EXPECT_GE(test_support::ContrastRatio(palette->text, PaleFingerColour(finger, *palette)),
                kReadable)
          << finger;
    }
  }
}

}  // namespace
}  // namespace pellimore
