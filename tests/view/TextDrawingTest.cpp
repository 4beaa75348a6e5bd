/*
 * Checks how an exercise's text, its caret and its line-end marks are drawn, and how rows and the
 * document are measured. Most tests put an exercise into a chosen state with Fill, draw it through
 * a RecordingSurface from MakeSurface, and compare the recorded calls, in order, with strings
 * written out by hand. Positions follow from the surface's fixed widths and the layout's row
 * height: text starts at x 70 and y 80, a cell is 10 wide and a row 20 high. The TextLayout
 * carries state between calls: a row height already measured is kept, and the last caret position
 * serves to erase it.
 */
#include "view/TextDrawing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/support/TypingExerciseEdit.h"
#include "tests/view/RecordingSurface.h"

namespace pellimore {
namespace {

using test_support::RecordingSurface;
using Calls = std::vector<std::string>;

// Row height given to the layout and typing font height of the surface. It differs from the
// surface's measuring height of 24, so a layout measured afresh would shift the rows after the
// first and show up in the expected positions.
constexpr int kHeight = 20;

// The four colours differ, so each can have its own name in a recorded call. The caret shape keeps
// its default, and tests that expect the strokes of Caret() without setting it depend on that
// default having serifs.
CSettings TestSettings() {
  CSettings settings;
  settings.col_bgnd = 0xE0E0E0;
  settings.col_srce = 0x20;
  settings.col_good = 0x30;
  settings.col_bad = 0x40;
  settings.font_name = "Face";
  settings.font_size = 140;
  return settings;
}

// The names must come from the same values as TestSettings: a colour missing from this map is
// recorded as a plain number and matches no expected string. The mark's colour is computed, since
// it depends on the source and background colours.
RecordingSurface MakeSurface(Rect clip = {0, 0, 750, 600}, int textHeight = kHeight) {
  return RecordingSurface({{0xE0E0E0, "bgnd"},
                           {0x20, "srce"},
                           {0x30, "good"},
                           {0x40, "bad"},
                           {LineEndMarkColour(TestSettings()), "mark"},
                           {kCaretColour, "caret"}},
                          clip, textHeight);
}

// An exercise in a given state, with its rows already measured kHeight apart.
struct ExerciseState {
  // One entry per row; the typed list may be shorter than the source, or longer to test what lies
  // past its end.
  std::vector<std::string> source;
  std::vector<std::string> typed;
  // Caret position, counted from zero. The line may equal the number of source lines, which puts
  // the caret on the row below the text.
  int line = 0;
  int column = 0;
  // A finished exercise is drawn without a caret, which lets a test of the text alone leave out
  // the caret's strokes.
  bool finished = false;
};

// Writes the state straight into the exercise instead of typing it, so a test can start from any
// position. Lines are appended, so the exercise must be new. The returned layout already has a row
// height, which keeps the drawing functions from measuring one.
TextLayout Fill(CTypingExercise& exercise, const ExerciseState& state) {
  for (const std::string& line : state.source) {
    Edit(exercise).m_sourceLines.AppendLine(line);
  }
  for (const std::string& line : state.typed) {
    Edit(exercise).m_typedLines.AppendLine(line);
  }
  // A state may list fewer typed lines than source lines, even none, so the typed side is brought
  // up to the source's count before drawing.
  Edit(exercise).m_typedLines.EnsureLines(exercise.sourceLines().GetLineCount());
  Edit(exercise).m_line = state.line;
  Edit(exercise).m_column = state.column;
  Edit(exercise).m_finished = state.finished;
  return TextLayout{.lineHeight = kHeight};
}

// The six calls for a caret with serifs whose stem has its top at (x, y): the stem from bottom to
// top, then the top serif, then the bottom one, each reaching 5 to either side. Caret(70, 80)
// starts with MoveTo(70,100) and LineTo(70,80,caret). The order counts, because the call lists are
// compared element by element.
Calls Caret(int x, int y) {
  const std::string c = ",caret)";
  auto point = [](int px, int py) { return std::to_string(px) + "," + std::to_string(py); };
  return {"MoveTo(" + point(x, y + kHeight) + ")",     "LineTo(" + point(x, y) + c,
          "MoveTo(" + point(x - 5, y) + ")",           "LineTo(" + point(x + 5, y) + c,
          "MoveTo(" + point(x - 5, y + kHeight) + ")", "LineTo(" + point(x + 5, y + kHeight) + c};
}

// Takes the first list by value, so a braced list can be passed and extended in place. The row's
// text goes first and the caret second, as the caret must be drawn over the text.
Calls Join(Calls a, const Calls& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// One row of source, what was typed over it, and the text calls that should result.
struct RowCase {
  const char* name;
  const char* source;
  const char* typed;
  Calls expected;
};

class RowDrawing : public ::testing::TestWithParam<RowCase> {};

// Marking the exercise as finished keeps the caret out of the calls; untyped text and line-end
// marks are still drawn.
TEST_P(RowDrawing, ShowsTypedCellsThenTheRestOfTheSource) {
  const RowCase& c = GetParam();
  CTypingExercise exercise;
  TextLayout layout = Fill(exercise, {{c.source}, {c.typed}, 0, 0, /*finished=*/true});
  RecordingSurface surface = MakeSurface();
  DrawLines(exercise, layout, surface, TestSettings(), true);
  EXPECT_EQ(surface.DrawingCalls(), c.expected);
}

// A typed cell shows the typed character, and the source continues after the last one: "ax" over
// "abc" gives a good at 70, x bad at 80 and c at 90, with b not shown. A wrongly typed space
// becomes an underscore, since a blank would hide the error. A trailing source space not yet typed
// becomes the mark \xB7. A wide W takes 20, so in "aWx" the x stands at 70 + 10 + 20 = 100.
// Neighbouring cells of one colour share a call.
INSTANTIATE_TEST_SUITE_P(
    Rows, RowDrawing,
    ::testing::Values(
        RowCase{"untyped", "abc", "", {"TextOut(70,80,abc,srce,bgnd)"}},
        RowCase{"wrongMiddle",
                "abc",
                "ax",
                {"TextOut(70,80,a,good,bgnd)", "TextOut(80,80,x,bad,bgnd)",
                 "TextOut(90,80,c,srce,bgnd)"}},
        RowCase{
            "wrongSpace", "ab", "a ", {"TextOut(70,80,a,good,bgnd)", "TextOut(80,80,_,bad,bgnd)"}},
        RowCase{"rightSpace",
                "a b",
                "a ",
                {"TextOut(70,80,a ,good,bgnd)", "TextOut(90,80,b,srce,bgnd)"}},
        RowCase{"typedPastSource",
                "a",
                "ab",
                {"TextOut(70,80,a,good,bgnd)", "TextOut(80,80,b,bad,bgnd)"}},
        RowCase{"emptySource", "", "", {}},
        RowCase{"lineEndUntyped",
                "ab ",
                "",
                {"TextOut(70,80,ab,srce,bgnd)", "TextOut(90,80,\xB7,mark,bgnd)"}},
        RowCase{"lineEndMidLine",
                "abc ",
                "a",
                {"TextOut(70,80,a,good,bgnd)", "TextOut(80,80,bc,srce,bgnd)",
                 "TextOut(100,80,\xB7,mark,bgnd)"}},
        RowCase{"lineEndAfterAnError",
                "ab ",
                "ax",
                {"TextOut(70,80,a,good,bgnd)", "TextOut(80,80,x,bad,bgnd)",
                 "TextOut(90,80,\xB7,mark,bgnd)"}},
        RowCase{"lineEndTypedRight", "ab ", "ab ", {"TextOut(70,80,ab ,good,bgnd)"}},
        RowCase{"lineEndTypedWrong",
                "ab ",
                "abx",
                {"TextOut(70,80,ab,good,bgnd)", "TextOut(90,80,x,bad,bgnd)"}},
        RowCase{"runsOfOneColour",
                "abcdefg",
                "abxyef",
                {"TextOut(70,80,ab,good,bgnd)", "TextOut(90,80,xy,bad,bgnd)",
                 "TextOut(110,80,ef,good,bgnd)", "TextOut(130,80,g,srce,bgnd)"}},
        RowCase{"wideLetterMovesTheCellsAfterIt",
                "aWbc",
                "aWx",
                {"TextOut(70,80,aW,good,bgnd)", "TextOut(100,80,x,bad,bgnd)",
                 "TextOut(110,80,c,srce,bgnd)"}},
        RowCase{"wrongSpacesInARun",
                "abcd",
                "a  d",
                {"TextOut(70,80,a,good,bgnd)", "TextOut(80,80,__,bad,bgnd)",
                 "TextOut(100,80,d,good,bgnd)"}},
        RowCase{"lineOfOneSpace", " ", "", {"TextOut(70,80,\xB7,mark,bgnd)"}},
        RowCase{"twoTrailingSpacesMarkTheLast",
                "a  ",
                "",
                {"TextOut(70,80,a ,srce,bgnd)", "TextOut(90,80,\xB7,mark,bgnd)"}},
        RowCase{"leadingAndInnerSpacesUnmarked", " a b", "", {"TextOut(70,80, a b,srce,bgnd)"}}),
    [](const auto& info) { return std::string(info.param.name); });

// An exercise state, whether the caret has serifs, and the strokes expected for it.
struct CaretCase {
  const char* name;
  ExerciseState state;
  bool serifs;
  Calls expected;
};

class CaretDrawing : public ::testing::TestWithParam<CaretCase> {};

// The caret's x is the left margin plus the width of the characters typed before the column; its y
// is the top of the current row.
TEST_P(CaretDrawing, StandsAfterTheTypedCharacters) {
  const CaretCase& c = GetParam();
  CTypingExercise exercise;
  TextLayout layout = Fill(exercise, c.state);
  CSettings settings = TestSettings();
  settings.cursor_shape = c.serifs;
  RecordingSurface surface = MakeSurface();
  DrawCaret(exercise, layout, surface, settings, kCaretColour);
  EXPECT_EQ(surface.DrawingCalls(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Carets, CaretDrawing,
    ::testing::Values(
        CaretCase{"startOfText", {{"ab"}, {""}, 0, 0}, true, Caret(70, 80)},
        CaretCase{
            "afterTwoOnSecondLine", {{"ab", "cde"}, {"ab", "cd"}, 1, 2}, true, Caret(90, 100)},
        CaretCase{"pastTheLastLine", {{"ab"}, {"ab"}, 1, 0}, true, Caret(70, 100)},
        CaretCase{
            "plainBar", {{"ab"}, {"a"}, 0, 1}, false, {"MoveTo(80,100)", "LineTo(80,80,caret)"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Erasing must hit the pixels drawn before, even when the text has changed since. The first draw
// leaves the caret's position in the layout, and kEraseCaret makes the next one reuse it.
TEST(CaretDrawing, EraseDrawsInTheBackgroundWhereTheCaretWasLastDrawn) {
  CTypingExercise exercise;
  TextLayout layout = Fill(exercise, {{"abc"}, {"a"}, 0, 1});
  RecordingSurface first = MakeSurface();
  DrawCaret(exercise, layout, first, TestSettings(), kCaretColour);

  // Moves the caret on by one character: measured now it would stand at 90, while the stroke to be
  // erased is at 80.
  Edit(exercise).m_typedLines.InsertChar('b', 0, 1);
  Edit(exercise).m_column = 2;
  RecordingSurface erase = MakeSurface();
  DrawCaret(exercise, layout, erase, TestSettings(), kEraseCaret);

  // The same strokes at the old place, in the background colour. MoveTo calls name no colour, so
  // they stay as they are.
  Calls expected = Caret(80, 80);
  for (std::string& call : expected) {
    if (const auto at = call.find("caret"); at != std::string::npos) {
      call.replace(at, 5, "bgnd");
    }
  }
  EXPECT_EQ(erase.calls, expected);  // no measuring: the stored position is used
}

// The column lies within the row, so it is the finished flag alone that leaves the caret out.
TEST(LineDrawing, FinishedExerciseHasNoCaret) {
  CTypingExercise exercise;
  TextLayout layout = Fill(exercise, {{"ab"}, {"a"}, 0, 1, /*finished=*/true});
  RecordingSurface surface = MakeSurface();
  DrawLines(exercise, layout, surface, TestSettings(), false);
  EXPECT_EQ(surface.DrawingCalls(),
            (Calls{"TextOut(70,80,a,good,bgnd)", "TextOut(80,80,b,srce,bgnd)"}));
}

// With the last argument false, rows 0 and 2 produce no calls, and the caret follows the text of
// row 1.
TEST(LineDrawing, CurrentLineOnlyDrawsThatRowAndTheCaret) {
  CTypingExercise exercise;
  TextLayout layout = Fill(exercise, {{"ab", "cd", "ef"}, {"ab", "c"}, 1, 1});
  RecordingSurface surface = MakeSurface();
  DrawLines(exercise, layout, surface, TestSettings(), false);
  EXPECT_EQ(surface.DrawingCalls(),
            Join({"TextOut(70,100,c,good,bgnd)", "TextOut(80,100,d,srce,bgnd)"}, Caret(80, 100)));
  // The typing font has to be selected before anything is measured, or the cell edges would belong
  // to another font. DrawingCalls leaves selections out, hence the look at the full list.
  EXPECT_EQ(surface.calls.front(), "SelectTextFont(Face,140)");
}

// Row 0 has its trailing space typed and shows it as ordinary good text. Row 1 still waits for its
// space, so the mark stands at 70 + 2 * 10 = 90. The space inside "e f" ends no line and gets no
// mark.
TEST(LineDrawing, OnlyLineEndsStillToBeTypedShowTheMark) {
  CTypingExercise exercise;
  TextLayout layout = Fill(exercise, {{"ab ", "cd ", "e f"}, {"ab ", "c"}, 1, 1});
  RecordingSurface all = MakeSurface();
  DrawLines(exercise, layout, all, TestSettings(), true);
  EXPECT_EQ(all.DrawingCalls(),
            Join({"TextOut(70,80,ab ,good,bgnd)", "TextOut(70,100,c,good,bgnd)",
                  "TextOut(80,100,d,srce,bgnd)", "TextOut(90,100,\xB7,mark,bgnd)",
                  "TextOut(70,120,e f,srce,bgnd)"},
                 Caret(80, 100)));

  // A keystroke that stays on the line redraws that row alone, mark included.
  RecordingSurface current = MakeSurface();
  DrawLines(exercise, layout, current, TestSettings(), false);
  EXPECT_EQ(current.DrawingCalls(),
            Join({"TextOut(70,100,c,good,bgnd)", "TextOut(80,100,d,srce,bgnd)",
                  "TextOut(90,100,\xB7,mark,bgnd)"},
                 Caret(80, 100)));
}

// Each channel is averaged on its own, with a half rounded up: 0x60 and 0xDD give 158.5, so 0x9F.
// Averaging the packed numbers instead would let a carry pass between channels, and black with
// white would give 0x800000 rather than 0x808080.
TEST(LineEndMark, ColourIsHalfwayBetweenSourceAndBackground) {
  const struct {
    const char* name;
    Colour source;
    Colour background;
    Colour expected;
  } cases[] = {
      {"black on white", 0x000000, 0xFFFFFF, 0x808080},
      {"white on black", 0xFFFFFF, 0x000000, 0x808080},
      {"channels apart", 0xFF00FF, 0x00FF00, 0x808080},
      {"shipped colours", 0x606060, 0xDDE3E3, 0x9FA2A2},
      {"one colour", 0x123456, 0x123456, 0x123456},
  };
  for (const auto& c : cases) {
    CSettings settings;
    settings.col_srce = c.source;
    settings.col_bgnd = c.background;
    EXPECT_EQ(LineEndMarkColour(settings), c.expected) << c.name;
  }
}

// The dark red caret would be lost on a dark ground: there it is light.
TEST(LineDrawing, CaretStandsOutOnLightAndDarkGrounds) {
  // The grounds of both built-in colour sets are checked beside pure white and black, so changing
  // one of them in a way that flips its caret colour fails here.
  EXPECT_EQ(CaretColourOn(kLightColours.background), kCaretColour);
  EXPECT_EQ(CaretColourOn(0xFFFFFF), kCaretColour);
  EXPECT_EQ(CaretColourOn(kDarkColours.background), kCaretOnDark);
  EXPECT_EQ(CaretColourOn(0x000000), kCaretOnDark);
}

// Row 1 ends at 120, above the clip, and row 5 starts at 180, below it. Rows 2 and 4 are cut by
// its edges and must still be drawn whole in height.
TEST(LineDrawing, AllLinesDrawsOnlyRowsReachingIntoTheClipBox) {
  CTypingExercise exercise;
  TextLayout layout =
      Fill(exercise, {{"r0", "r1", "r2", "r3", "r4", "r5", "r6"}, {}, 0, 0, /*finished=*/true});
  // Rows stand at 80, 100, 120, ...; a clip from 125 to 165 cuts rows 2 and 4.
  RecordingSurface surface = MakeSurface({0, 125, 750, 165});
  // PaintAll fills the clip box before drawing any text; the other way round the fill would cover
  // the rows.
  PaintAll(exercise, layout, surface, TestSettings());
  EXPECT_EQ(surface.DrawingCalls(),
            (Calls{"FillRect(0,125,750,165,bgnd)", "TextOut(70,120,r2,srce,bgnd)",
                   "TextOut(70,140,r3,srce,bgnd)", "TextOut(70,160,r4,srce,bgnd)"}));
}

// A key's repaint asks for a cell or two; the runs they stand in may be most of the row. Cells
// stand 10 apart from 70 and a glyph may overhang its cell by a row's height (20), so a clip
// box from 150 to 160 (the cell of the 9th character) is reached by the cells from 130 to 180.
struct ClipCase {
  const char* name;
  Rect clip;
  Calls expected;
};

class ClippedRow : public ::testing::TestWithParam<ClipCase> {};

// Sixteen characters with eight typed: the good run covers x 70 to 150 and the source run 150 to
// 230, so a clip can fall inside either run or across their border.
TEST_P(ClippedRow, DrawsOnlyTheCellsThatReachIntoTheClipBox) {
  CTypingExercise exercise;
  TextLayout layout = Fill(exercise, {{"abcdefghijklmnop"}, {"abcdefgh"}, 0, 8, /*finished=*/true});
  RecordingSurface surface = MakeSurface(GetParam().clip);
  DrawLines(exercise, layout, surface, TestSettings(), true);
  EXPECT_EQ(surface.DrawingCalls(), GetParam().expected);
}

// A cell is drawn if it reaches into the clip once widened by 20 on both sides; touching the edge
// is not enough. For a clip from 100 to 101, the cell at 70 reaches just 70 + 10 + 20 = 100 and is
// left out, the cell at 120 reaches back to 100 and is drawn, so "bcdef" starts at 80. The row
// ends at 230, so a clip at 240 still gets the p at 220.
INSTANTIATE_TEST_SUITE_P(
    Clips, ClippedRow,
    ::testing::Values(
        ClipCase{"aroundTheCaret",
                 {150, 80, 160, 100},
                 {"TextOut(130,80,gh,good,bgnd)", "TextOut(150,80,ijk,srce,bgnd)"}},
        ClipCase{"insideTheTypedRun", {100, 80, 101, 100}, {"TextOut(80,80,bcdef,good,bgnd)"}},
        ClipCase{"pastTheRowsEnd", {240, 80, 300, 100}, {"TextOut(220,80,p,srce,bgnd)"}},
        ClipCase{"farPastTheRowsEnd", {400, 80, 420, 100}, {}},
        ClipCase{"beforeTheRow", {0, 80, 30, 100}, {}},
        ClipCase{"theWholeRow",
                 {0, 80, 750, 100},
                 {"TextOut(70,80,abcdefgh,good,bgnd)", "TextOut(150,80,ijklmnop,srce,bgnd)"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The fill covers the clip box as given, with its negative left edge and its part below the text,
// and is not cut to the document's size. No row reaches that far down, so nothing follows it.
TEST(LineDrawing, FullRepaintFillsAClipBoxBeyondTheDocument) {
  CTypingExercise exercise;
  TextLayout layout = Fill(exercise, {{"a"}, {}, 0, 0, /*finished=*/true});
  RecordingSurface surface = MakeSurface({-20, 4000, 1600, 6000});
  PaintAll(exercise, layout, surface, TestSettings());
  EXPECT_EQ(surface.DrawingCalls(), Calls{"FillRect(-20,4000,1600,6000,bgnd)"});
}

TEST(LineDrawing, TypedLinesBeyondTheSourceAreNotDrawn) {
  CTypingExercise exercise;
  TextLayout layout = Fill(exercise, {{"ab"}, {"ab", "xyz", "q"}, 1, 0, /*finished=*/true});
  RecordingSurface all = MakeSurface();
  DrawLines(exercise, layout, all, TestSettings(), true);
  EXPECT_EQ(all.DrawingCalls(), Calls{"TextOut(70,80,ab,good,bgnd)"});

  RecordingSurface current = MakeSurface();
  DrawLines(exercise, layout, current, TestSettings(), false);
  EXPECT_TRUE(current.DrawingCalls().empty());
}

// Prefix widths give the edges of a whole row in one call, so three rows need three of them. Fill
// supplies the row height, which leaves no text extent to take except for the caret.
TEST(LineDrawing, MeasuresEachTypedRowOnce) {
  CTypingExercise exercise;
  TextLayout layout = Fill(exercise, {{"abcd", "efgh", "ijkl"}, {"abcd", "efgh", "ij"}, 2, 2});
  RecordingSurface surface = MakeSurface();
  DrawLines(exercise, layout, surface, TestSettings(), true);
  const auto count = [&](const std::string& prefix) {
    return std::count_if(surface.calls.begin(), surface.calls.end(),
                         [&](const std::string& call) { return call.rfind(prefix, 0) == 0; });
  };
  EXPECT_EQ(count("GetPrefixWidths("), 3);
  // The only other measurement is the caret's.
  EXPECT_EQ(count("GetTextExtent("), 1);
  // The caret is on row 2 at column 2, so the text measured is the part typed before it.
  EXPECT_NE(std::find(surface.calls.begin(), surface.calls.end(), "GetTextExtent(ij)"),
            surface.calls.end());
}

struct HeightCase {
  const char* name;
  int textFontHeight;
  int expected;
};

class LineHeight : public ::testing::TestWithParam<HeightCase> {};

// The sample text must be measured last, straight after the typing font is selected: that font
// then stays current for the drawing that follows.
TEST_P(LineHeight, IsTheTallerOfTheMeasuringAndTheTypingFont) {
  TextLayout layout;
  RecordingSurface surface = MakeSurface({0, 0, 750, 600}, GetParam().textFontHeight);
  MeasureLineHeight(layout, surface, TestSettings());
  EXPECT_EQ(layout.lineHeight, GetParam().expected);
  EXPECT_EQ(surface.calls.back(), "GetTextExtent(AgfylQ)");
  EXPECT_EQ(surface.calls.at(surface.calls.size() - 2), "SelectTextFont(Face,140)");
}

// The measuring font is 24 high: a typing font of 20 leaves the row at 24, one of 30 raises it to
// 30.
INSTANTIATE_TEST_SUITE_P(Fonts, LineHeight,
                         ::testing::Values(HeightCase{"smallerTypingFont", 20, 24},
                                           HeightCase{"tallerTypingFont", 30, 30}),
                         [](const auto& info) { return std::string(info.param.name); });

// The measuring font's height is the spacing of 14-point text; other sizes scale it, and a
// typing font taller than that spaces the rows by its own height.
TEST(LineHeight, FollowsTheTypingSize) {
  // The inputs of RowSpacing: the heights of the two fonts and the typing size in tenths of a
  // point.
  struct Case {
    const char* name;
    int measuring;
    int text;
    int tenths;
    int expected;
  };
  // The measuring height is scaled by tenths / 140, then the taller of that and the typing font
  // counts: 28 at 60 tenths gives 12, but a face 14 high makes it 14. A size of 0 leaves the
  // measuring height unscaled, and the result is at least 1 even when both heights are 0.
  const Case cases[] = {
      {.name = "the size it was laid out for",
       .measuring = 28,
       .text = 22,
       .tenths = 140,
       .expected = 28},
      {.name = "the smallest size", .measuring = 28, .text = 9, .tenths = 60, .expected = 12},
      {.name = "rounded down", .measuring = 28, .text = 13, .tenths = 80, .expected = 16},
      {.name = "rounded to the nearest",
       .measuring = 24,
       .text = 9,
       .tenths = 60,
       .expected = 10},  // 10.29
      {.name = "a half rounds up", .measuring = 28, .text = 5, .tenths = 35, .expected = 7},
      {.name = "the largest size", .measuring = 28, .text = 112, .tenths = 720, .expected = 144},
      {.name = "a tall face at the default size",
       .measuring = 28,
       .text = 30,
       .tenths = 140,
       .expected = 30},
      {.name = "a tall face at a small size",
       .measuring = 28,
       .text = 14,
       .tenths = 60,
       .expected = 14},
      {.name = "the platform's own size", .measuring = 28, .text = 15, .tenths = 0, .expected = 28},
      {.name = "nothing measured", .measuring = 0, .text = 0, .tenths = 140, .expected = 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RowSpacing(c.measuring, c.text, c.tenths), c.expected) << c.name;
  }
}

TEST(LineHeight, IsMeasuredAtTheSettingsSize) {
  CSettings settings = TestSettings();
  settings.font_size = 60;
  TextLayout layout;
  // A typing font of 9 stays below the scaled height of 10, so the scaling decides the result.
  RecordingSurface surface = MakeSurface({0, 0, 750, 600}, 9);
  MeasureLineHeight(layout, surface, settings);
  // 24 for 14 points is 10 for 6 points: the caret is as high as the row.
  EXPECT_EQ(layout.lineHeight, 10);
  EXPECT_EQ(surface.calls.at(surface.calls.size() - 2), "SelectTextFont(Face,60)");
}

// A row height already in the layout is neither measured nor replaced, but MeasureLineHeight still
// selects the typing font. The exercise is empty, so LocateCaret has no text to measure either,
// and the selection remains the sole call.
TEST(LineHeight, OnceMeasuredItStaysWhateverTheFont) {
  CTypingExercise exercise;
  TextLayout layout{.lineHeight = 24};
  RecordingSurface surface = MakeSurface({0, 0, 750, 600}, 40);
  MeasureLineHeight(layout, surface, TestSettings());
  LocateCaret(exercise, layout, surface);
  EXPECT_EQ(layout.lineHeight, 24);
  EXPECT_EQ(surface.calls, Calls{"SelectTextFont(Face,140)"});
}

TEST(LineHeight, LocateCaretMeasuresInTheCurrentFontWhenUnmeasured) {
  CTypingExercise exercise;
  Edit(exercise).m_sourceLines.AppendLine("ab");
  Edit(exercise).m_typedLines.AppendLine("");
  Edit(exercise).m_line = 1;
  TextLayout layout;
  RecordingSurface surface = MakeSurface({0, 0, 750, 600}, 17);
  EXPECT_EQ(LocateCaret(exercise, layout, surface), (CaretPosition{0, 17}));
  EXPECT_EQ(layout.lineHeight, 17);
}

// A number of source lines and a row height, with the document size they should give.
struct SizeCase {
  const char* name;
  int lines;
  int lineHeight;
  LayoutSize expected;
};

class LayoutSizes : public ::testing::TestWithParam<SizeCase> {};

// The height is 80 plus the rows: 40 lines of 24 give 80 + 960 = 1040, while 3 lines give 152 and
// are raised to the page's 600. The long text shows that line length does not affect the width of
// 750 here.
TEST_P(LayoutSizes, AreTheRowsAndTopMarginButAtLeastAPage) {
  CTypingExercise exercise;
  for (int i = 0; i < GetParam().lines; ++i) {
    Edit(exercise).m_sourceLines.AppendLine(
        "a line of text that is far wider than the document itself");
  }
  const TextLayout layout{.lineHeight = GetParam().lineHeight};
  EXPECT_EQ(GetLayoutSize(exercise, layout), GetParam().expected);
}

// A row height of -1 stands for a layout not yet measured; it gives the page size instead of a
// height computed from a negative number.
INSTANTIATE_TEST_SUITE_P(Exercises, LayoutSizes,
                         ::testing::Values(SizeCase{"threeLines", 3, 24, {750, 600}},
                                           SizeCase{"fortyLines", 40, 24, {750, 1040}},
                                           SizeCase{"unmeasured", 40, -1, {750, 600}},
                                           SizeCase{"noLines", 0, 24, {750, 600}}),
                         [](const auto& info) { return std::string(info.param.name); });

// Unlike GetLayoutSize, this measures the lines and has no page as a lower bound: an exercise
// without text is just two margins wide.
TEST(DocumentWidth, IsTheWidestSourceLineBetweenTwoMargins) {
  struct Case {
    const char* name;
    std::vector<std::string> lines;
    int expected;
  };
  // Holds for the letters used below; a capital W would count double on this surface.
  constexpr int kChar = RecordingSurface::kCharWidth;
  const Case cases[] = {
      {.name = "noLines", .lines = {}, .expected = 2 * kTextLeft},
      {.name = "emptyLines", .lines = {"", ""}, .expected = 2 * kTextLeft},
      {.name = "widestInTheMiddle",
       .lines = {"ab", "abcdef", "abc"},
       .expected = 2 * kTextLeft + 6 * kChar},
      {.name = "farWiderThanAWindow",
       .lines = {std::string(200, 'w')},
       .expected = 2 * kTextLeft + 200 * kChar},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CTypingExercise exercise;
    for (const std::string& line : c.lines) {
      Edit(exercise).m_sourceLines.AppendLine(line);
    }
    RecordingSurface surface = MakeSurface();
    EXPECT_EQ(MeasureDocumentWidth(exercise, surface), c.expected);
  }
}

}  // namespace
}  // namespace pellimore
