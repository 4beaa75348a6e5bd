#include "keyboard/ErrorKeyboard.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ios>
#include <optional>
#include <string>
#include <vector>

#include "keyboard/ErrorReport.h"
#include "keyboard/SvgSurface.h"
#include "results/Report.h"
#include "tests/keyboard/GuideFixture.h"
#include "tests/keyboard/XmlCheck.h"
#include "tests/support/ColourMetrics.h"
#include "tests/support/Translation.h"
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
  // The error total is a field of its own, so it is raised here beside each RecordError. The 'x'
  // and "word" arguments are the same for every error, so results differ only by the character
  // wanted and the one typed.
  for (const char typed : instead) {
    ++stats.m_errorCount;
    stats.RecordError(ch, 'x', static_cast<unsigned char>(typed), "word");
  }
}

// Characters made on one key share one set of figures. AD02 gets 3 presses of e, 1 of E, 1 of \xE9
// and the untimed e, so 6 correct, with 300 + 300 + 500 = 1100 ms and the errors w and e. The dead
// key AB02 gets nothing for \xE9, and the figures of ~ land on no key at all.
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
  // The error rate scale needs no figures: its ends are fixed at 0 and kWorstErrorRate, so an
  // empty list will do. Yellow lies halfway, and a rate beyond the worst, such as 0.9, stays at
  // full red.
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
  // Untimed presses are taken off before dividing: the first key has 200 ms over 3 - 1 = 2
  // presses, so 100 ms, and the second 400 ms over 1. Counting the untimed press would give 67 ms
  // and shift the green end.
  const ErrorScale time = ScaleFor(ErrorMeasure::kTimePerPress, figures);
  EXPECT_EQ(time.low, 100);
  EXPECT_EQ(time.high, 400);
  EXPECT_EQ(ErrorKeyLook(figures[0], time).fill, RgbColour(0x66, 0xCC, 0x66));
  EXPECT_EQ(ErrorKeyLook(figures[1], time).fill, RgbColour(0xE5, 0x39, 0x35));
  EXPECT_EQ(ErrorKeyLook(figures[2], time).fill, kUnassignedKey);
  // The same key can be grey on one scale and coloured on the other: three errors and no right
  // press have no time, but a rate of 3 in 3. Grey on the rate scale is left to a key with no
  // strokes.
  EXPECT_EQ(ErrorKeyLook(figures[2], rate).fill, RgbColour(0xE5, 0x39, 0x35));
  EXPECT_EQ(ErrorKeyLook(figures[3], rate).fill, kUnassignedKey);
  EXPECT_EQ(ErrorKeyLook(figures[4], time).fill, kUnassignedKey);
  EXPECT_EQ(ErrorKeyLook(figures[4], rate).fill, RgbColour(0x66, 0xCC, 0x66));
}

// Every colour a key can take, on either measure, under the label colour of that key.
TEST(ErrorKeyboard, KeyLabelsReadOnEveryColourOfTheScale) {
  constexpr double kReadable = 4.5;
  constexpr int kSteps = 200;
  const std::vector<KeyFigures> timed = {{.correct = 2, .errors = 0, .totalTime = 200},
                                         {.correct = 2, .errors = 0, .totalTime = 900}};
  for (const ErrorScale& scale :
       {ScaleFor(ErrorMeasure::kErrorRate, {}), ScaleFor(ErrorMeasure::kTimePerPress, timed)}) {
    for (int step = 0; step <= kSteps; ++step) {
      const double value = scale.low + (scale.high - scale.low) * step / kSteps;
      const Colour fill = ScaleColour(scale, value);
      EXPECT_GE(test_support::ContrastRatio(kErrorKeyText, fill), kReadable)
          << std::hex << fill << " at " << value;
    }
  }
  const KeyLook none = ErrorKeyLook(KeyFigures{}, ScaleFor(ErrorMeasure::kErrorRate, {}));
  EXPECT_GE(test_support::ContrastRatio(none.text, none.fill), kReadable);
  const KeyLook worst =
      ErrorKeyLook(KeyFigures{.correct = 0, .errors = 5}, ScaleFor(ErrorMeasure::kErrorRate, {}));
  EXPECT_EQ(worst.fill, RgbColour(0xE5, 0x39, 0x35));
  EXPECT_EQ(worst.text, kErrorKeyText);
}

// The Backspace key types no character: its tooltip counts its presses. A key that prints
// nothing is named by its cap.
TEST(ErrorKeyboard, TooltipsOfTheKeysThatPrintNothing) {
  const GuideKeyboard keyboard = MiniKeyboard();
  const struct {
    std::int64_t backspaces;
    const char* title;
  } cases[] = {{0, "<title>Backspace: not pressed</title>"},
               {1, "<title>Backspace: pressed once</title>"},
               {25, "<title>Backspace: pressed 25 times</title>"}};
  for (const auto& c : cases) {
    const std::string svg =
        ErrorKeyboardSvg(keyboard, CKeyStatistics{}, ErrorMeasure::kErrorRate, c.backspaces);
    EXPECT_NE(svg.find(c.title), std::string::npos) << c.backspaces << "\n" << svg;
    EXPECT_EQ(svg.find("BKSP"), std::string::npos) << svg;
    EXPECT_NE(svg.find("<title>Shift: not typed</title>"), std::string::npos) << svg;
  }
}

// Keys rank by number of errors: e 6, < 4, c 3, then a, d and b with 2 each. Among equals the
// higher rate goes first, a with 2 in 2 before d with 2 in 3, and b with 2 in 10 falls outside the
// five places. Within a line the character typed most often comes first, and equal counts follow
// character order, so "sq" is listed as q, s.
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
  AppendErrorKeyboardSection(odd, stats, 0, section);
  EXPECT_TRUE(IsWellFormedXml("<section>" + section + "</section>")) << section;
  EXPECT_EQ(
      section.find("<h2>Where the errors were</h2>\n<svg xmlns=\"http://www.w3.org/2000/svg\""),
      0u);
  // The keyboard by time per press: folded away on screen, and a copy for paper, where a
  // closed switch prints nothing.
  const std::size_t folded =
      section.find("<details class=\"screen-only\"><summary>Time per press</summary>\n<svg");
  const std::size_t printed =
      section.find("<div class=\"print-only\">\n<h3>Time per press</h3>\n<svg");
  ASSERT_NE(folded, std::string::npos);
  ASSERT_NE(printed, std::string::npos);
  const auto svgAfter = [&](std::size_t at) {
    const std::size_t start = section.find("<svg", at);
    return section.substr(start, section.find("</svg>", start) - start);
  };
  EXPECT_EQ(svgAfter(folded), svgAfter(printed));
  // Which figure the time per press is, said beside both.
  const std::string note = "<p>Time per press, in milliseconds: the mean time from the key before";
  EXPECT_NE(section.find(note, folded), std::string::npos);
  EXPECT_NE(section.find(note, printed), std::string::npos);
  EXPECT_NE(svgAfter(folded).find("aria-label=\"Time per press of each key\""), std::string::npos);
  // The pictures scale to the page up to their own size: no width of their own.
  const std::string picture = svgAfter(0);
  const std::string openingTag = picture.substr(0, picture.find('>'));
  EXPECT_EQ(openingTag.find(" width="), std::string::npos) << openingTag;
  EXPECT_EQ(openingTag.find(" height="), std::string::npos) << openingTag;
  EXPECT_NE(openingTag.find(" viewBox=\"0 0 "), std::string::npos) << openingTag;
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
  AppendErrorKeyboardSection(GuideKeyboard::Build(CKeyboardGeometry{}, fingers), stats, 0, bare);
  EXPECT_EQ(bare.find("<svg"), std::string::npos);
  EXPECT_NE(bare.find("<li>&lt;: typed"), std::string::npos);

  std::string clean;
  AppendErrorKeyboardSection(odd, CKeyStatistics{}, 0, clean);
  EXPECT_NE(clean.find("<p>No key was missed.</p>"), std::string::npos);
  EXPECT_TRUE(IsWellFormedXml("<section>" + clean + "</section>"));
}

TEST(ErrorKeyboard, ReportPutsTheSectionAfterTheKeyTable) {
  const GuideKeyboard keyboard = MiniKeyboard();
  CTypingExercise exercise;
  Edit(exercise).m_sourceLines.AppendLine("as");
  Edit(exercise).m_typedLines.EnsureLines(1);
  for (const char key : std::string("a\bad")) {
    exercise.ProcessChar(key);
  }
  const std::string plain = BuildReportText(exercise, CSettings{}, ReportInfo{"x", "Ada"});
  const std::string with =
      BuildReportText(exercise, CSettings{}, ReportInfo{"x", "Ada", &keyboard});
  std::string section;
  AppendErrorKeyboardSection(keyboard, exercise.keyStats(), 1, section);
  const std::string end = "</tbody>\n</table>\n";
  const std::size_t at = plain.find(end + "</main>");
  ASSERT_NE(at, std::string::npos);
  // The section's style rules are the document's too.
  const std::size_t styleAt = plain.find(ErrorKeyboardStyle());
  EXPECT_NE(styleAt, std::string::npos);
  EXPECT_LT(styleAt, plain.find("</style>"));
  EXPECT_EQ(with, plain.substr(0, at) + end + section + "</main>\n</body>\n</html>\n");
  EXPECT_NE(section.find("<title>Backspace: pressed once</title>"), std::string::npos);
  EXPECT_NE(section.find("<li>s: typed d 1&#215;</li>"), std::string::npos);
}

// The words the keyboard draws come from the catalogue, each in its own context: the
// caption, the scale's ends and the swatch of the keys not typed.
TEST(ErrorKeyboard, DrawnWordsSpeakTheLanguage) {
  const Translated german(kGermanLocale, "de");
  CKeyStatistics stats;
  Type(stats, 'a', 3, 100, "s");
  std::string section;
  AppendErrorKeyboardSection(MiniKeyboard(), stats, 0, section);
  for (const char* words : {"Fehlerquote", "nicht getippt"}) {
    EXPECT_NE(section.find(words), std::string::npos) << words << " in\n" << section;
  }
  EXPECT_EQ(section.find("not typed"), std::string::npos) << section;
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
  // Both outcomes are needed: a checker that accepted everything would let the section test pass
  // on broken output.
  for (const Case& c : kCases) {
    EXPECT_EQ(IsWellFormedXml(c.xml), c.wellFormed) << c.xml;
  }
}

}  // namespace
}  // namespace pellimore
