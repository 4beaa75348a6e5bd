#include "keyboard/ErrorKeyboard.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "keyboard/ErrorReport.h"
#include "keyboard/SvgSurface.h"
#include "results/Report.h"
#include "tests/keyboard/GuideFixture.h"
#include "tests/keyboard/XmlCheck.h"
#include "tests/support/TypingExerciseEdit.h"

namespace pellimore {
namespace {

using namespace test_support;  // the Mini keys

// Figures typed into statistics: `correct` right presses of `ch` `interval` ms apart, and
// an error for each character of `instead`.
void Type(CKeyStatistics& stats, unsigned char ch, int correct, int interval,
          const std::string& instead = "") {
  for (int i = 0; i < correct; ++i) {
    stats.RecordCorrect(ch, interval);
  }
  for (const char typed : instead) {
    ++stats.m_errorCount;
    stats.RecordError(ch, 'x', static_cast<unsigned char>(typed), "word");
  }
}

TEST(ErrorKeyboard, FiguresGoToTheKeyStruckLast) {
  const GuideKeyboard keyboard = MiniKeyboard();
  CKeyStatistics stats;
  Type(stats, 'e', 3, 100, "w");
  Type(stats, 'E', 1, 300);
  Type(stats, '\xE9', 1, 500, "e");        // made with the dead key, then e
  Type(stats, '~', 2, 100, "q");           // no key makes it
  stats.RecordCorrect('e', std::nullopt);  // the first key of the exercise: no time
  const std::vector<KeyFigures> figures = FiguresByKey(keyboard, stats);
  EXPECT_EQ(figures[kAD02],
            (KeyFigures{.correct = 6, .errors = 2, .totalTime = 1100, .untimed = 1}));
  EXPECT_EQ(figures[kAB02], KeyFigures{});
  for (std::size_t key = 0; key < figures.size(); ++key) {
    if (key != kAD02) {
      EXPECT_EQ(figures[key], KeyFigures{}) << keyboard.m_keys[key].place.name;
    }
  }
}

TEST(ErrorKeyboard, ColoursRunFromGreenThroughYellowToRed) {
  const ErrorScale rate = ScaleFor(ErrorMeasure::kErrorRate, {});
  EXPECT_EQ(ScaleColour(rate, 0), RgbColour(0x66, 0xCC, 0x66));
  EXPECT_EQ(ScaleColour(rate, kWorstErrorRate / 2), RgbColour(0xFF, 0xE0, 0x4D));
  EXPECT_EQ(ScaleColour(rate, kWorstErrorRate), RgbColour(0xE5, 0x39, 0x35));
  EXPECT_EQ(ScaleColour(rate, 0.9), RgbColour(0xE5, 0x39, 0x35));

  // Time per press runs from the fastest key to the slowest, over the presses that had a
  // time; keys never struck right, or right only with no time before them, stay grey.
  const std::vector<KeyFigures> figures = {
      {.correct = 3, .errors = 0, .totalTime = 200, .untimed = 1},
      {.correct = 1, .errors = 1, .totalTime = 400},
      {.correct = 0, .errors = 3, .totalTime = 0},
      {},
      {.correct = 1, .errors = 0, .totalTime = 0, .untimed = 1}};
  const ErrorScale time = ScaleFor(ErrorMeasure::kTimePerPress, figures);
  EXPECT_EQ(time.low, 100);
  EXPECT_EQ(time.high, 400);
  EXPECT_EQ(ErrorKeyLook(figures[0], time).fill, RgbColour(0x66, 0xCC, 0x66));
  EXPECT_EQ(ErrorKeyLook(figures[1], time).fill, RgbColour(0xE5, 0x39, 0x35));
  EXPECT_EQ(ErrorKeyLook(figures[2], time).fill, kUnassignedKey);
  EXPECT_EQ(ErrorKeyLook(figures[2], rate).fill, RgbColour(0xE5, 0x39, 0x35));
  EXPECT_EQ(ErrorKeyLook(figures[3], rate).fill, kUnassignedKey);
  EXPECT_EQ(ErrorKeyLook(figures[4], time).fill, kUnassignedKey);
  EXPECT_EQ(ErrorKeyLook(figures[4], rate).fill, RgbColour(0x66, 0xCC, 0x66));
}

TEST(ErrorKeyboard, WorstKeysWithWhatWasTypedInstead) {
  CKeyStatistics stats;
  Type(stats, 'e', 10, 100, "wwwwrr");
  Type(stats, 'a', 0, 0, "sq");     // 2 errors in 2 strokes
  Type(stats, 'b', 8, 100, "vn");   // 2 errors in 10 strokes
  Type(stats, 'c', 8, 100, "x d");  // the space and others, one each
  Type(stats, 'd', 1, 100, "\x01\t");
  Type(stats, 'f', 1, 100, "g");  // sixth: left out
  Type(stats, '<', 1, 100, "&&&\"");

  std::vector<std::string> lines;
  for (const WorstKey& key : WorstKeys(stats)) {
    lines.push_back(TypedInsteadLine(key));
  }
  EXPECT_EQ(lines, (std::vector<std::string>{
                       "e: typed w 4\xD7, r 2\xD7",
                       "<: typed & 3\xD7, \" 1\xD7",
                       "c: typed space 1\xD7, d 1\xD7, x 1\xD7",
                       "a: typed q 1\xD7, s 1\xD7",
                       "d: typed Ctrl+A 1\xD7, Tab 1\xD7",
                   }));
}

TEST(ErrorKeyboard, ReportSectionIsWellFormedAndEscaped) {
  CKeyboardGeometry geometry;
  // The Mini keys, with one that prints every character markup has to escape.
  std::string text = kMiniKeyboards;
  text.replace(text.find("layout:Mini:Mini"), 16, "layout:Mini:Odd");
  geometry.Parse(text + "key:AC01 < & \" >\n");
  KeyboardLayout fingers = MiniFingers();
  fingers.m_name = "Odd";
  const GuideKeyboard odd = GuideKeyboard::Build(geometry, fingers);
  CKeyStatistics stats;
  Type(stats, '<', 3, 100, "&>");
  Type(stats, '\xE9', 1, 100, "\x80");

  std::string section;
  AppendErrorKeyboardSection(odd, stats, section);
  EXPECT_TRUE(IsWellFormedXml("<section>" + section + "</section>")) << section;
  EXPECT_EQ(
      section.find("<h2>Where the errors were</h2>\n<svg xmlns=\"http://www.w3.org/2000/svg\""),
      0u);
  EXPECT_NE(section.find("<details><summary>Time per press</summary>\n<svg"), std::string::npos);
  EXPECT_NE(section.find(">&lt;</text>"), std::string::npos);
  EXPECT_NE(section.find(">&amp;</text>"), std::string::npos);
  EXPECT_NE(section.find(">&quot;</text>"), std::string::npos);
  EXPECT_NE(section.find("<li>&lt;: typed &amp; 1&#215;, &gt; 1&#215;</li>"), std::string::npos);
  EXPECT_NE(section.find("<li>&#233;: typed &#8364; 1&#215;</li>"), std::string::npos);
  EXPECT_NE(section.find(">&#8364;</text>"), std::string::npos);
  EXPECT_NE(section.find(">&#178;</text>"), std::string::npos);
  EXPECT_NE(section.find("<title>&lt;: 5 strokes, 2 errors (40%), 100 ms per press</title>"),
            std::string::npos);
  EXPECT_EQ(section.find_first_of(std::string("\x80\xB2\xD7", 3)), std::string::npos);

  std::string bare;
  AppendErrorKeyboardSection(GuideKeyboard::Build(CKeyboardGeometry{}, fingers), stats, bare);
  EXPECT_EQ(bare.find("<svg"), std::string::npos);
  EXPECT_NE(bare.find("<li>&lt;: typed"), std::string::npos);

  std::string clean;
  AppendErrorKeyboardSection(odd, CKeyStatistics{}, clean);
  EXPECT_NE(clean.find("<p>No key was missed.</p>"), std::string::npos);
  EXPECT_TRUE(IsWellFormedXml("<section>" + clean + "</section>"));
}

TEST(ErrorKeyboard, ReportPutsTheSectionAfterTheKeyTable) {
  const GuideKeyboard keyboard = MiniKeyboard();
  CTypingExercise exercise;
  Edit(exercise).m_sourceLines.AppendLine("as");
  Edit(exercise).m_typedLines.EnsureLines(1);
  for (const char key : std::string("ad")) {
    exercise.ProcessChar(key);
  }
  const std::string plain = BuildReportText(exercise, CSettings{}, ReportInfo{"x", "Ada"});
  const std::string with =
      BuildReportText(exercise, CSettings{}, ReportInfo{"x", "Ada", &keyboard});
  std::string section;
  AppendErrorKeyboardSection(keyboard, exercise.keyStats(), section);
  const std::size_t end = plain.find("</table></body>");
  ASSERT_NE(end, std::string::npos);
  EXPECT_EQ(with, plain.substr(0, end) + "</table>\n" + section + "</body></html>\n");
  EXPECT_NE(section.find("<li>s: typed d 1&#215;</li>"), std::string::npos);
}

TEST(ErrorKeyboard, WellFormednessCheckCatchesBrokenMarkup) {
  struct Case {
    const char* xml;
    bool wellFormed;
  };
  const Case kCases[] = {
      {"<a><b x=\"1\"/>t &amp; &#215;</a>", true},
      {"<a><b></a></b>", false},
      {"<a>1 < 2</a>", false},
      {"<a>R&D</a>", false},
      {"<a x=1></a>", false},
      {"<a x=\"<\"></a>", false},
      {"<a>\x01</a>", false},
      {"<a>", false},
      {"<a></a><b></b>", false},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(IsWellFormedXml(c.xml), c.wellFormed) << c.xml;
  }
}

}  // namespace
}  // namespace pellimore
