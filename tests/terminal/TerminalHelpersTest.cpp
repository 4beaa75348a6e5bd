// The pure pieces of the terminal front end: colours, cells, scrolling, paths, digits.

#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <string>
#include <vector>

#include "terminal/GaugeBar.h"
#include "terminal/ScreenText.h"
#include "terminal/SevenSegment.h"
#include "terminal/TerminalColours.h"
#include "terminal/TypingScreen.h"
#include "tests/support/ColourMetrics.h"

namespace pellimore {
namespace {

struct PaletteCase {
  const char* name;
  Colour colour;  // 0x00BBGGRR
  int expected;
};

TEST(TerminalColours, NearestOf256TakesTheSettingsLayout) {
  // The expected numbers follow the xterm layout. The cube is 16 + 36r + 6g + b with levels 0, 95,
  // 135, 175, 215 and 255, so red 128 is nearest to level 2 and gives 16 + 72 = 88. The greys
  // start at 232 with value 8 and step by 10, so 128 gives 232 + 12 = 244.
  const PaletteCase kCases[] = {
      {"black", 0x000000, 16},
      {"white", 0xFFFFFF, 231},
      {"red in the lowest byte", 0x0000FF, 196},
      {"green", 0x00FF00, 46},
      {"blue in the third byte", 0xFF0000, 21},
      {"mid grey goes to the grey ramp", 0x808080, 244},
      {"default background, nearer a grey than the cube", 0xDDE3E3, 254},
      {"dark red of the digits", 0x000080, 88},
  };
  for (const auto& c : kCases) {
    // Black has to come out as 16 and not 0: the first sixteen colours are ones that many
    // terminals let the user change.
    EXPECT_EQ(NearestXterm256(c.colour), c.expected) << c.name;
    EXPECT_EQ(TerminalColourNumber(c.colour, ColourDepth::kPalette256), c.expected) << c.name;
  }
}

TEST(TerminalColours, DirectColourPacksRedGreenBlue) {
  // The settings keep red in the lowest byte and the terminal wants it in the highest, so 99, 66,
  // 33 swaps ends. Without colour the number is -1.
  EXPECT_EQ(TerminalColourNumber(0x00336699, ColourDepth::kDirect), 0x996633);
  EXPECT_EQ(TerminalColourNumber(0x00336699, ColourDepth::kMonochrome), -1);
  // Pure red is exactly the bright red 9 when sixteen colours exist; with eight, the darker red 1
  // is the closest left.
  EXPECT_EQ(NearestAnsi(0x0000FF, 16), 9);
  EXPECT_EQ(NearestAnsi(0x0000FF, 8), 1);
}

TEST(TerminalColours, PaletteColoursAreXtermsAndTheNearestOfEachIsItself) {
  const PaletteCase kCases[] = {
      {"ANSI black", 0x000000, 0},
      {"ANSI red", RgbColour(205, 0, 0), 1},
      {"bright red", RgbColour(255, 0, 0), 9},
      {"cube black", 0x000000, 16},
      {"cube blue", RgbColour(0, 0, 255), 21},
      {"cube 95-135-175", RgbColour(95, 135, 175), 67},
      {"cube white", 0xFFFFFF, 231},
      {"first grey", RgbColour(8, 8, 8), 232},
      {"last grey", RgbColour(238, 238, 238), 255},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(PaletteColour(c.expected), c.colour) << c.name;
  }
  // This round trip needs every entry from 16 up to be unique. It holds because cube levels end in
  // 0 or 5 and the greys end in 8. Starting below 16 would fail, since 9 and 196 are both pure
  // red.
  for (int number = 16; number < 256; ++number) {
    EXPECT_EQ(NearestXterm256(PaletteColour(number)), number);
  }
  // Numbers outside the palette give black on either side of the range.
  EXPECT_EQ(PaletteColour(256), 0u);
  EXPECT_EQ(PaletteColour(-1), 0u);
}

TEST(TerminalColours, TextKeepsItsContrastWhereTheNearestColourWouldLoseIt) {
  const Colour background = 0xDDE3E3;
  struct Case {
    const char* name;
    Colour text;
    ColourDepth depth;
    bool moves;  // whether the plain nearest colour loses contrast, so another is taken
  };
  const Case kCases[] = {
      {.name = "mid grey, 16 colours",
       .text = 0x606060,
       .depth = ColourDepth::kPalette16,
       .moves = true},
      {.name = "vermilion, 256 colours",
       .text = 0x0030B8,
       .depth = ColourDepth::kPalette256,
       .moves = true},
      {.name = "black, 8 colours",
       .text = 0x000000,
       .depth = ColourDepth::kPalette8,
       .moves = false},
      {.name = "a faint grey stays faint",
       .text = 0x9FA2A2,
       .depth = ColourDepth::kPalette256,
       .moves = false},
      {.name = "the background itself",
       .text = background,
       .depth = ColourDepth::kPalette8,
       .moves = false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    // Contrast is measured against the background as the terminal would show it, since that colour
    // is moved to the palette too.
    const Colour shownBackground = PaletteColour(TerminalColourNumber(background, c.depth));
    const int plain = TerminalColourNumber(c.text, c.depth);
    const int text = TextColourNumber(c.text, background, c.depth);
    // The demand is capped at 4.5, and text that starts lower is only held to what it had. The
    // faint grey starts near 2.0 and keeps its nearest colour; 0x606060 starts near 4.9, but the
    // nearest of sixteen colours gives about 3.2, so it must move.
    const double wanted = std::min(test_support::ContrastRatio(c.text, background), 4.5);
    // The tiny allowance absorbs rounding when the two contrasts are equal.
    EXPECT_GE(test_support::ContrastRatio(PaletteColour(text), shownBackground), wanted - 1e-9);
    // This checks the table itself: a case marked as moving must really lose contrast with its
    // plain nearest colour.
    EXPECT_EQ(test_support::ContrastRatio(PaletteColour(plain), shownBackground) < wanted, c.moves);
    EXPECT_EQ(text != plain, c.moves);
  }
  // Neither of these depths has a palette to choose from, so the text colour passes through or
  // stays -1. The grey has three equal bytes, so the swap of red and blue doesn't show.
  EXPECT_EQ(TextColourNumber(0x606060, background, ColourDepth::kDirect), 0x606060);
  EXPECT_EQ(TextColourNumber(0x606060, background, ColourDepth::kMonochrome), -1);
}

int DistanceSquared(Colour a, Colour b) {
  int sum = 0;
  for (const int shift : {0, 8, 16}) {
    const int d = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
    sum += d * d;
  }
  return sum;
}

// Whatever the terminal can show, the shipped colours read as well as they do in the
// window: each text keeps the contrast of body text against the background, and source,
// correct and wrong text each take a colour of their own.
TEST(TerminalColours, ShippedColoursKeepTheirContrastInEveryPalette) {
  CSettings settings;
  ASSERT_TRUE(settings.Load(PELLIMORE_SOURCE_DIR "/data/config.txt").ok());
  // The shipped file leaves the colours to the theme, as the program's start does.
  settings.UseColourSet(kLightColours);
  constexpr double kReadableContrast = 4.5;
  for (const ColourDepth depth :
       {ColourDepth::kPalette256, ColourDepth::kPalette16, ColourDepth::kPalette8}) {
    SCOPED_TRACE(static_cast<int>(depth));
    const TypingColourNumbers numbers = TypingTextColours(
        settings.col_bgnd, settings.col_srce, settings.col_good, settings.col_bad, depth);
    const Colour background = PaletteColour(numbers.background);
    for (const int text : {numbers.source, numbers.good, numbers.bad}) {
      EXPECT_GE(test_support::ContrastRatio(PaletteColour(text), background), kReadableContrast)
          << text;
    }
    EXPECT_NE(numbers.good, numbers.source);
    EXPECT_NE(numbers.bad, numbers.source);
    EXPECT_NE(numbers.bad, numbers.good);
    // Correct and untyped text stand at least as far apart as in the window.
    EXPECT_GE(DistanceSquared(PaletteColour(numbers.good), PaletteColour(numbers.source)),
              DistanceSquared(settings.col_good, settings.col_srce))
        << numbers.good << " " << numbers.source;
  }
}

TEST(TerminalColours, TypingTextsTakeColoursOfTheirOwnWhereThePaletteHasThem) {
  const Colour background = 0xDDE3E3;
  // Grey, dark blue-green and vermilion all come nearest to black among eight colours;
  // the readable ones left are blue and red.
  const TypingColourNumbers eight =
      TypingTextColours(background, 0x606060, 0x404000, 0x0030B8, ColourDepth::kPalette8);
  // ANSI numbers add 1 for red, 2 for green and 4 for blue, so 7 is the pale grey, 4 is blue and 1
  // is red.
  EXPECT_EQ(eight.background, 7);
  EXPECT_EQ(eight.source, 0);
  EXPECT_EQ(eight.good, 4);
  EXPECT_EQ(eight.bad, 1);
  // The same colour for two texts is kept: only different colours are kept apart.
  const TypingColourNumbers same =
      TypingTextColours(background, 0x000000, 0x000000, 0x0000C0, ColourDepth::kPalette8);
  EXPECT_EQ(same.good, same.source);
  EXPECT_EQ(same.bad, 1);
  // A direct-colour terminal shows the colours themselves, and no colour is no colour.
  const TypingColourNumbers direct =
      TypingTextColours(background, 0x606060, 0x404000, 0x0030B8, ColourDepth::kDirect);
  EXPECT_EQ(direct.source, 0x606060);
  // Red and blue change places: 0x404000 becomes 0x004040 and 0x0030B8 becomes 0xB83000.
  EXPECT_EQ(direct.good, 0x004040);
  EXPECT_EQ(direct.bad, 0xB83000);
  const TypingColourNumbers none =
      TypingTextColours(background, 0x606060, 0x404000, 0x0030B8, ColourDepth::kMonochrome);
  EXPECT_EQ(none.source, -1);
  EXPECT_EQ(none.bad, -1);
}

TEST(TerminalColours, DepthFollowsTheTerminalDescription) {
  struct Case {
    int colours;
    bool direct;
    ColourDepth expected;
  };
  // Direct colour needs both the flag and the full 2^24 colours; 256 colours with the flag still
  // count as a palette. Zero and negative counts mean no colour.
  const Case kCases[] = {
      {0x1000000, true, ColourDepth::kDirect}, {256, true, ColourDepth::kPalette256},
      {256, false, ColourDepth::kPalette256},  {16, false, ColourDepth::kPalette16},
      {8, false, ColourDepth::kPalette8},      {0, false, ColourDepth::kMonochrome},
      {-1, false, ColourDepth::kMonochrome},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(DepthFor(c.colours, c.direct), c.expected) << c.colours << " " << c.direct;
  }
  EXPECT_TRUE(AnnouncesTrueColour("truecolor"));
  EXPECT_TRUE(AnnouncesTrueColour("24bit"));
  EXPECT_FALSE(AnnouncesTrueColour("256"));
  // A null pointer, which getenv returns for an unset variable, has to be accepted and announces
  // nothing.
  EXPECT_FALSE(AnnouncesTrueColour(nullptr));
}

class ScreenTextTest : public ::testing::Test {
 protected:
  // A fatal failure in SetUp keeps the test body from running when the locale is missing. The
  // locale belongs to the process and stays set for later tests.
  void SetUp() override { ASSERT_NE(std::setlocale(LC_CTYPE, "C.UTF-8"), nullptr); }
};

TEST_F(ScreenTextTest, EveryByteTakesOneCell) {
  struct Case {
    unsigned char byte;
    wchar_t cell;
  };
  // Control codes map to the Unicode pictures at U+2400 plus the code, so Tab is U+2409. Delete is
  // the exception, with its picture at U+2421.
  const Case kCases[] = {
      {'a', L'a'},       {0x80, L'\u20AC'},  // the euro sign of Windows-1252
      {0xE9, L'\u00E9'}, {0x09, L'\u2409'},  // a typed Tab shows as its picture
      {0x7F, L'\u2421'}, {0x81, L'?'},       // undefined in Windows-1252
  };
  for (const auto& c : kCases)
    EXPECT_EQ(CellForByte(c.byte), c.cell) << int(c.byte);
}

TEST_F(ScreenTextTest, PathsKeepTheirBytesThroughEditing) {
  // The tail is deliberately not UTF-8: 0xFF never occurs in it, and the last 0xC3 lacks its
  // second byte. File names may hold such bytes, so decoding and encoding must give them back
  // unchanged.
  const std::string path = "/home/zo\xC3\xAB/caf\xC3\xA9 \xFF\xC3/x";
  const std::u32string text = DecodeUtf8(path);
  EXPECT_EQ(text.substr(0, 9), U"/home/zo\u00EB");
  EXPECT_EQ(EncodeUtf8(text), path);
}

TEST_F(ScreenTextTest, WrapBreaksAtSpacesAndKeepsLineBreaks) {
  // "one two" is exactly 7 wide and still fits, and the space at the break is dropped. A word
  // longer than the width is cut into pieces.
  EXPECT_EQ(WrapText(L"one two three", 7), (std::vector<std::wstring>{L"one two", L"three"}));
  EXPECT_EQ(WrapText(L"first\n\nthird", 20), (std::vector<std::wstring>{L"first", L"", L"third"}));
  EXPECT_EQ(WrapText(L"abcdefgh", 3), (std::vector<std::wstring>{L"abc", L"def", L"gh"}));
}

// A word longer than the line is cut by columns: wide characters take two each.
TEST_F(ScreenTextTest, WrapCutsLongWordsByColumns) {
  for (const std::wstring& line : WrapText(L"\u65E5\u672C\u8A9E\u306E\u6587", 3)) {
    EXPECT_LE(CellWidth(line), 3) << line.size();
    EXPECT_FALSE(line.empty());
  }
  EXPECT_EQ(WrapText(L"\u65E5\u672C\u8A9E", 4).size(), 2u);
}

// A help line too long for its row leaves out whole hints, those that leave the screen and
// what the focus is for last, and keeps the others in their order. Untranslated here, the
// hints read as the English ones.
TEST_F(ScreenTextTest, HelpLinesLeaveOutWholeHintsByRank) {
  const KeyHint kHints[] = {
      {"Up/Down", "choose", nullptr, kPurposeHint},
      {"PgUp/PgDn", "page"},
      {"0-9", "jump"},
      {"Tab", "next", nullptr, kPlainHint},
      {"Enter", "Start", nullptr, kLeavingHint},
      {"F1", "help", nullptr, kLeavingHint},
  };
  struct Case {
    int width;
    const wchar_t* line;
  };
  const Case kCases[] = {
      {80, L"Up/Down: choose  PgUp/PgDn: page  0-9: jump  Tab: next  Enter: Start  F1: help"},
      {67, L"Up/Down: choose  PgUp/PgDn: page  0-9: jump  Enter: Start  F1: help"},
      {60, L"Up/Down: choose  PgUp/PgDn: page  Enter: Start  F1: help"},
      {50, L"Up/Down: choose  0-9: jump  Enter: Start  F1: help"},
      {40, L"Up/Down: choose  Enter: Start  F1: help"},
      {30, L"Up/Down: choose  Enter: Start"},
      {10, L"F1: help"},
      {5, L""},
  };
  for (const Case& c : kCases) {
    const std::wstring line = HintLine(kHints, c.width);
    EXPECT_EQ(line, c.line) << c.width;
    EXPECT_LE(CellWidth(line), c.width) << c.width;
  }
  // Widths are columns: a hint of wide characters counts two for each.
  const KeyHint kWide[] = {{"F1", "\xE5\xB8\xAE\xE5\x8A\xA9"}, {"Esc", "\xE8\xBF\x94\xE5\x9B\x9E"}};
  EXPECT_EQ(HintLine(kWide, 18), L"F1: \u5E2E\u52A9");
  EXPECT_EQ(HintLine(kWide, 19), L"F1: \u5E2E\u52A9  Esc: \u8FD4\u56DE");
}

// Parts of a line go whole or not at all, from the first on.
TEST_F(ScreenTextTest, JoinWhatFitsStopsAtThePartThatDoesNotFit) {
  const std::wstring kParts[] = {L"target 35 wpm", L"gate 95 %", L"capitals off"};
  EXPECT_EQ(JoinWhatFits(kParts, L"   ", 80), L"target 35 wpm   gate 95 %   capitals off");
  EXPECT_EQ(JoinWhatFits(kParts, L"   ", 30), L"target 35 wpm   gate 95 %");
  EXPECT_EQ(JoinWhatFits(kParts, L"   ", 12), L"");
}

TEST_F(ScreenTextTest, SevenSegmentDigitsLightTheirSegments) {
  using Rows = std::array<std::wstring, kSegmentDigitHeight>;
  // Each text row holds two half rows, so three rows draw the bars and uprights of a digit. Values
  // past 9 give blanks of the same size.
  EXPECT_EQ(SegmentDigitRows(8), (Rows{L"█▀█", L"█▀█", L"▀▀▀"}));
  EXPECT_EQ(SegmentDigitRows(1), (Rows{L"  █", L"  █", L"  ▀"}));
  EXPECT_EQ(SegmentDigitRows(7), (Rows{L"▀▀█", L"  █", L"  ▀"}));
  EXPECT_EQ(SegmentDigitRows(10), (Rows{L"   ", L"   ", L"   "}));
}

TEST(GaugeBar, PlainDigitsBlankAsTheDisplayDoes) {
  EXPECT_EQ(ClockText(0), L" 0 00");
  EXPECT_EQ(ClockText(7), L" 0:07");
  EXPECT_EQ(ClockText(65), L" 1:05");
  EXPECT_EQ(ClockText(600), L"10 00");
  EXPECT_EQ(ErrorText(7), L"  7");
  EXPECT_EQ(ErrorText(40), L" 40");
  // Past their largest values the displays stay there, as the window's do.
  EXPECT_EQ(ClockText(100 * 60 + 5), L"99:59");
  EXPECT_EQ(ErrorText(1000), L"999");
}

TEST(TypingScreen, HorizontalScrollKeepsTheCaretInView) {
  struct Case {
    const char* name;
    int current;
    int caret;
    int expected;
  };
  // With 80 columns, a caret at 72 scrolls to 19 and lands in column 53, two thirds of the width
  // rounded down, which leaves room ahead. A caret at 4 lies left of scroll 19, so the view
  // returns to 0.
  const Case kCases[] = {
      {"caret well inside stays", 0, 40, 0},
      {"caret at the right edge jumps left by a third", 0, 72, 72 - 53},
      {"scrolled, caret inside stays", 19, 60, 19},
      {"back at the start of a line", 19, 4, 0},
  };
  for (const auto& c : kCases) {
    const int scroll = TypingScreen::HorizontalScroll(c.current, c.caret, 80);
    EXPECT_EQ(scroll, c.expected) << c.name;
    // Whatever scroll is expected, the caret must land in columns 0 to 79; this would also catch a
    // wrong number in the table.
    EXPECT_GE(c.caret - scroll, 0) << c.name;
    EXPECT_LT(c.caret - scroll, 80) << c.name;
  }
}

}  // namespace
}  // namespace pellimore
