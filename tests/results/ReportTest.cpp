#include "results/Report.h"

#include <gtest/gtest.h>

#include <ctime>
#include <ostream>
#include <string>
#include <vector>

#include "platform/ManualClock.h"
#include "tests/results/HtmlReading.h"
#include "tests/results/ResultsTestSupport.h"
#include "tests/support/Translation.h"

namespace pellimore {
namespace {

using test_support::ReadBytes;
using test_support::ScopedEnv;
using test_support::ScratchFolder;
using test_support::WriteBytes;

// Both times are read as local time with TZ set to UTC, so the calendar dates hold whatever the
// machine's own zone.
constexpr std::time_t kThursdayDecember17 = 1797516300;  // 2026-12-17 14:05 UTC
constexpr std::time_t kMarch5 = 1804237200;              // 2027-03-05 09:00 UTC

const std::string kTableHeader =
    "<table class=\"keys\">\n<thead>\n<tr><th scope=\"col\">Key</th><th scope=\"col\">Strokes</th>"
    "<th scope=\"col\">Errors</th><th scope=\"col\">Precision</th>"
    "<th scope=\"col\">Time per press (ms)</th><th scope=\"col\">Words typed incorrectly</th>"
    "</tr>\n</thead>\n<tbody>\n";
const std::string kTableEnd = "</tbody>\n</table>\n";

// The classes of the errors cell, by how bad the key's score is.
constexpr const char* kGreen = "errors-none";
constexpr const char* kYellow = "errors-few";
constexpr const char* kRed = "errors-many";

// A key's record, and the cells of the row it comes out as (UTF-8).
struct KeyRowCase {
  const char* name;
  int code;
  int correct;
  int errors;
  int totalTime;
  const char* wordList;
  const char* key;
  int strokes;
  const char* colour;
  const char* precision;
  const char* timePerPress;
  const char* words;
  int untimed = 0;  // of the correct presses, those with no key before them to be timed from
};

// GoogleTest finds this through the argument's namespace and prints the case name in messages
// instead of the struct's raw bytes.
void PrintTo(const KeyRowCase& c, std::ostream* out) {
  *out << c.name;
}

const KeyRowCase kKeyRows[] = {
    {"ScoreFourIsYellow", 'a', 3, 3, 300, ",bad,", "a", 6, kYellow, "96%", "100", "bad"},
    {"ScoreAboveFourIsRed", 'b', 2, 3, 500, ",", "b", 5, kRed, "95.5%", "250", ""},
    {"FourErrorsRedWhateverTheCorrectPresses", 'c', 1000, 4, 0, ",", "c", 1004, kRed, "95.996%",
     "0", ""},
    {"NoErrorsIsGreen", 'd', 5, 0, 1000, ",", "d", 5, kGreen, "100%", "200", ""},
    {"TwoErrorsInFortyPresses", 'e', 40, 2, 4000, ",wrod,teh,", "e", 42, kYellow, "97.95%", "100",
     "wrod, teh"},
    {"NeverTypedRight", 'f', 0, 2, 0, ",of,", "f", 2, kRed, "-", "-", "of"},
    {"TimePerPressSixDigits", 'g', 3, 0, 1000, ",", "g", 3, kGreen, "100%", "333.333", ""},
    {"MarkupIsEscaped", '<', 1, 1, 0, ",a<b,\"q\"&,", "&lt;", 2, kYellow, "98%", "0",
     "a&lt;b, &quot;q&quot;&amp;"},
    {"AccentedKeyAndWordsInUtf8", 0xE9, 1, 2, 0, ",\xE9t\xE9,caf\xE9,", "\xC3\xA9", 3, kYellow,
     "96%", "0", "\xC3\xA9t\xC3\xA9, caf\xC3\xA9"},
    {"EuroSignFromItsCodePageByte", 0x80, 1, 0, 0, ",", "\xE2\x82\xAC", 1, kGreen, "100%", "0", ""},
    {"TabByItsName", '\t', 2, 0, 300, ",", "Tab", 2, kGreen, "100%", "150", ""},
    {"ControlCodeByItsName", 1, 1, 0, 0, ",", "Ctrl+A", 1, kGreen, "100%", "0", ""},
    {"DeleteByItsName", 0x7F, 1, 0, 0, ",", "Del", 1, kGreen, "100%", "0", ""},
    {"UndefinedByteAsReplacement", 0x81, 1, 0, 0, ",", "\xEF\xBF\xBD", 1, kGreen, "100%", "0", ""},
    // The time per press is the mean of the timed presses, as the report's keyboard gives
    // it: "aa" typed at 1000 and 1400 ms is one press of 400 ms, not two of 200.
    {"TheFirstPressHasNoTime", 'a', 2, 0, 400, ",", "a", 2, kGreen, "100%", "400", "", 1},
    {"OnlyAnUntimedPress", 'h', 1, 0, 0, ",", "h", 1, kGreen, "100%", "-", "", 1},
};

std::string Row(const KeyRowCase& c) {
  return std::string("<tr><th scope=\"row\">") + c.key + "</th><td>" + std::to_string(c.strokes) +
         "</td><td class=\"" + c.colour + "\">" + std::to_string(c.errors) + "</td><td>" +
         c.precision + "</td><td>" + c.timePerPress + "</td><td class=\"words\">" + c.words +
         "</td></tr>\n";
}

class KeyRowTest : public ::testing::TestWithParam<KeyRowCase> {};

TEST_P(KeyRowTest, WritesTheRow) {
  const KeyRowCase& c = GetParam();
  CKeyStatistics stats;
  KeyRecord& record = stats.m_records[c.code];
  record.m_correct = c.correct;
  record.m_errors = c.errors;
  record.m_totalTime = c.totalTime;
  record.m_untimed = c.untimed;
  record.m_wordList = c.wordList;

  std::string table;
  WriteKeyTable(stats, table);
  EXPECT_EQ(table, kTableHeader + Row(c) + kTableEnd);
}

// The case name becomes part of the test name, so it has to be unique and made of letters and
// digits, without spaces.
INSTANTIATE_TEST_SUITE_P(Report, KeyRowTest, ::testing::ValuesIn(kKeyRows),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(KeyTableTest, AscendingCodesAndNeverTheSpace) {
  CKeyStatistics stats;
  stats.m_records['z'].m_errors = 9;
  stats.m_records['a'].m_correct = 1;
  stats.m_records[' '].m_errors = 4;
  stats.m_records[' '].m_correct = 2;
  stats.m_records['M'].m_correct = 1;

  std::string table;
  WriteKeyTable(stats, table);
  const auto key = [&](const char* name) {
    return table.find(std::string("<th scope=\"row\">") + name + "</th>");
  };
  ASSERT_NE(key("z"), std::string::npos);
  EXPECT_LT(key("M"), key("a"));
  EXPECT_LT(key("a"), key("z"));
  EXPECT_EQ(key(" "), std::string::npos);
  EXPECT_EQ(key("b"), std::string::npos);
}

// Exponents are padded to three digits, so a million is 1e+006, while 1e+100 already has three.
// Values without an exponent are only rounded: 245.3333 becomes 245.333.
TEST(FormatRealTest, SixSignificantDigitsAndThreeExponentDigits) {
  const struct {
    double value;
    const char* text;
  } cases[] = {{98.0, "98"},
               {97.9612, "97.9612"},
               {245.3333, "245.333"},
               {-66.666666, "-66.6667"},
               {1e6, "1e+006"},
               {1234567.0, "1.23457e+006"},
               {0.0, "0"},
               {1e100, "1e+100"},
               {1.5e-7, "1.5e-007"}};
  for (const auto& c : cases) {
    EXPECT_EQ(FormatReal(c.value), c.text) << c.value;
  }
}

TEST(ReportDateTest, EnglishNamesTwoDigitDay) {
  std::tm t{};
  // tm_year counts from 1900 and tm_mon from 0, so month 2 is March.
  t.tm_year = 2027 - 1900;
  t.tm_mon = 2;
  t.tm_mday = 5;
  t.tm_wday = 5;
  t.tm_hour = 9;
  t.tm_min = 7;
  EXPECT_EQ(FormatReportDate(t), "Friday, March 05, 2027 09:07");
}

// Each language orders the date its own way, with its own names for the day and the month.
TEST(ReportDateTest, EachLanguageWritesItsOwnDate) {
  std::tm t{};
  t.tm_year = 2027 - 1900;
  t.tm_mon = 2;
  t.tm_mday = 5;
  t.tm_wday = 5;
  t.tm_hour = 9;
  t.tm_min = 7;
  const struct {
    const char* language;
    const char* expected;
  } cases[] = {
      {"en", "Friday, March 05, 2027 09:07"},
      {"de", "Freitag, 5. M\xC3\xA4rz 2027, 09:07"},
      {"fr", "vendredi 5 mars 2027, 09:07"},
      {"es", "viernes, 5 de marzo de 2027, 09:07"},
  };
  for (const auto& c : cases) {
    const test_support::Translated translated("C.UTF-8", c.language);
    EXPECT_EQ(FormatReportDate(t), c.expected) << c.language;
  }
}

class ReportPathTest : public test_support::HomeFolderTest {
 protected:
  ReportPathTest() : HomeFolderTest(kMarch5) {}
};

TEST_F(ReportPathTest, FolderAndNameFromSettings) {
  // default_report picks the folder and filename picks the name: fixed, the user's, or dated from
  // the clock. A slash in the user's name becomes an underscore, as it would otherwise start a
  // subfolder, and an empty name falls back to the fixed one. The path carries no extension yet.
  const struct {
    int defaultReport;
    int filename;
    const char* user;
    std::string expected;
  } cases[] = {
      {0, 0, "Ada", folder_.File("Documents/Report")},
      {2, 0, "Ada", folder_.File("Desktop/Report")},
      {3, 0, "Ada", "/srv/reports/Report"},
      {0, 1, "Ada King", folder_.File("Documents/Ada King")},
      {0, 1, "a/b", folder_.File("Documents/a_b")},
      {0, 1, "", folder_.File("Documents/Report")},
      {0, 2, "Ada", folder_.File("Documents/Report_2027_03_05")},
  };
  for (const auto& c : cases) {
    CSettings settings;
    settings.default_report = c.defaultReport;
    settings.filename = c.filename;
    settings.other_pathname = "/srv/reports";
    EXPECT_EQ(BuildReportPath(settings, c.user), c.expected)
        << c.defaultReport << " " << c.filename << " " << c.user;
  }
}

// A short exercise typed with a mistake left in, one taken back and one never set right.
class ScriptedReportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tzset();
    WriteBytes(folder_.File("exercise.txt"), "Short drill\n=====\nthe cat sat on a mat\n");
    ASSERT_TRUE(exercise_.LoadExercise(folder_.File("exercise.txt")));
    const struct {
      char key;
      Tick gap;
    } script[] = {{'t', 0},   {'h', 210}, {'r', 180}, {'\b', 400}, {'e', 250}, {' ', 190},
                  {'c', 300}, {'a', 170}, {'t', 160}, {' ', 150},  {'s', 260}, {'a', 140},
                  {'y', 130}, {' ', 200}, {'o', 240}, {'n', 150},  {' ', 120}, {'s', 310},
                  {' ', 150}, {'m', 280}, {'a', 160}, {'t', 170}};
    for (const auto& step : script) {
      clock_.Advance(step.gap);
      exercise_.ProcessChar(static_cast<unsigned char>(step.key));
    }
    if (!exercise_.finished()) {
      exercise_.Finish();
    }
  }

  ScratchFolder folder_;
  ScopedEnv tz_{"TZ", "UTC"};
  // Declared before exercise_, so the clock is in place when the exercise is constructed and
  // outlives it.
  ManualClock clock_{5000, kThursdayDecember17};
  CTypingExercise exercise_;
};

TEST_F(ScriptedReportTest, MatchesGoldenFile) {
  CSettings settings;
  // Without this the user's name is left out, as the next test shows, and the golden file would
  // not cover it.
  settings.bigname = true;
  const std::string path = folder_.File("report.html");
  const Status status =
      WriteReport(exercise_, path, settings, ReportInfo{"Short drill & <more>", "Ada \"A\" King"});
  ASSERT_TRUE(status) << status.reason();

  test_support::ExpectGolden(path, "results-report.html");
}

// A German desktop's locale (LC_NUMERIC included) with the language: setting at English:
// the file is the English one to the byte, its numbers with their decimal point.
TEST_F(ScriptedReportTest, MatchesGoldenFileUnderAGermanLocale) {
  const test_support::Translated translated(test_support::kGermanLocale, "en");
  CSettings settings;
  settings.bigname = true;
  const std::string path = folder_.File("report.html");
  ASSERT_TRUE(
      WriteReport(exercise_, path, settings, ReportInfo{"Short drill & <more>", "Ada \"A\" King"}));
  test_support::ExpectGolden(path, "results-report.html");
}

// In German the words change and nothing else: the document says its language, the words are
// UTF-8 like the rest of it, a key's tooltip spells its umlaut as the SVG's other characters
// are spelt, and the figures keep their decimal point.
TEST_F(ScriptedReportTest, InGermanOnlyTheWordsChange) {
  const test_support::Translated translated(test_support::kGermanLocale, "de");
  const std::string text = BuildReportText(exercise_, CSettings{}, ReportInfo{"x", "Ada"});
  for (const char* expected :
       {"<html lang=\"de\">", "<title>Tippbericht</title>", "<h1>Pellimore-Tippbericht</h1>",
        "<p><b>\xC3\x9C"
        "bung: x</b>",
        "<th scope=\"row\">Genauigkeit in Prozent:</th>", "<th scope=\"col\">Anschl\xC3\xA4ge</th>",
        "Die R\xC3\xBC"
        "cktaste wurde einmal gedr\xC3\xBC"
        "ckt.",
        "<th scope=\"col\">Taste</th>", "<td>4.32</td>"}) {
    EXPECT_NE(text.find(expected), std::string::npos) << expected;
  }
  EXPECT_EQ(text.find("Typing report"), std::string::npos);
}

TEST_F(ScriptedReportTest, WithoutBignameStartsWithTheHeading) {
  const std::string text = BuildReportText(exercise_, CSettings{}, ReportInfo{"x", "Ada"});
  EXPECT_EQ(text.rfind("<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
                       "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
                       "<title>Typing report</title>\n<style>\n",
                       0),
            0u);
  EXPECT_NE(text.find("</style>\n</head>\n<body>\n<main>\n<h1>Pellimore Typing Report</h1>\n"),
            std::string::npos);
  EXPECT_EQ(text.find("Ada"), std::string::npos);
}

TEST_F(ScriptedReportTest, OverwritesAnEarlierReport) {
  const std::string path = folder_.File("report.html");
  WriteBytes(path, std::string(100000, 'x'));
  ASSERT_TRUE(WriteReport(exercise_, path, CSettings{}, ReportInfo{"x", "Ada"}));
  const std::string written = ReadBytes(path);
  EXPECT_EQ(written.rfind("<!DOCTYPE html>\r\n", 0), 0u);
  EXPECT_TRUE(written.ends_with("</tbody>\r\n</table>\r\n</main>\r\n</body>\r\n</html>\r\n"));
  EXPECT_LT(written.size(), 100000u);
  EXPECT_EQ(folder_.Names().size(), 2u);  // the exercise and the report, no leftovers
}

// The report as it was written before it became a modern document (Windows-1252, tables
// without headers, colours in attributes) and as it is now hold the same words and figures:
// the new one only names the unit of the time per press, puts a space after each comma of a
// word list and drops the comma after its last word, and adds a line on how it went.
TEST(GoldenReportTest, NewMarkupHoldsTheOldCellsAndTexts) {
  using test_support::ReadHtml;
  const std::string fixtures = PELLIMORE_RESULTS_FIXTURES;
  const test_support::ReadDocument old =
      ReadHtml(ReadBytes(fixtures + "/results-report-old-markup.html"), false);
  const test_support::ReadDocument now =
      ReadHtml(ReadBytes(fixtures + "/results-report.html"), true);

  // The user's name stood in a table of its own, for its alignment; now it is a paragraph.
  ASSERT_EQ(old.tables.size(), 3u);
  ASSERT_EQ(now.tables.size(), 2u);
  const std::vector<std::vector<std::string>> name = {{"Ada \"A\" King"}};
  EXPECT_EQ(old.tables[0], name);

  EXPECT_EQ(now.tables[0], old.tables[1]);
  ASSERT_EQ(old.tables[1].size(), 8u);

  std::vector<std::vector<std::string>> keys = old.tables[2];
  ASSERT_EQ(keys.size(), 10u);
  ASSERT_EQ(keys[0][4], "Time per press");
  keys[0][4] = "Time per press (ms)";
  for (std::size_t row = 1; row < keys.size(); ++row) {
    std::string& words = keys[row][5];
    if (words.ends_with(",")) {
      words.pop_back();
    }
    for (std::size_t comma = words.find(','); comma != std::string::npos;
         comma = words.find(',', comma + 2)) {
      words.insert(comma + 1, " ");
    }
  }
  // A key's time per press is the mean of its timed presses now: e was typed right only as
  // the first key after a Backspace (no time at all), and one of t's three was.
  ASSERT_EQ(keys[3][0], "e");
  keys[3][4] = "-";
  ASSERT_EQ(keys[9][0], "t");
  keys[9][4] = "165";
  EXPECT_EQ(now.tables[1], keys);
  EXPECT_EQ(now.tables[1][1],
            (std::vector<std::string>{"a", "4", "1", "98.6667%", "156.667", "a"}));

  std::vector<std::string> blocks = old.blocks;
  ASSERT_EQ(blocks.size(), 4u);
  blocks.insert(blocks.begin(), "Ada \"A\" King");
  blocks.insert(blocks.begin() + 4, "Backspace was pressed once.");
  EXPECT_EQ(now.blocks, blocks);
}

TEST(HtmlTextTest, MarkupAsEntitiesAndTheCodePageAsUtf8) {
  const struct {
    std::string bytes;
    std::string html;
  } cases[] = {
      {"a<b>&\"c\"'", "a&lt;b&gt;&amp;&quot;c&quot;'"},
      {"caf\xE9 \x80 \x9C", "caf\xC3\xA9 \xE2\x82\xAC \xC5\x93"},
      {"tab\there", "tab here"},
      {std::string("nul\0bel\x07"
                   "del\x7F",
                   12),
       "nul\xEF\xBF\xBD"
       "bel\xEF\xBF\xBD"
       "del\xEF\xBF\xBD"},
      {"\x81\x8D\x8F\x90\x9D", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
      {"", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(HtmlText(c.bytes), c.html) << c.bytes;
  }
}

// How the exercise went, beyond its figures: the line after them.
TEST(HowItWentTest, StoppedEarlyAndBackspaces) {
  const struct {
    const char* name;
    const char* keys;  // '\x1b' is Escape
    const char* line;
  } cases[] = {
      {"TypedToTheEnd", "ab cd", "<p>Backspace was not pressed.</p>"},
      {"OneBackspace", "ax\bb cd", "<p>Backspace was pressed once.</p>"},
      {"BackspaceWithNothingToTakeBackCounts", "\b\b\bab cd",
       "<p>Backspace was pressed 3 times.</p>"},
      {"StoppedPartWay", "ab\x1b",
       "<p>The exercise was stopped before its end, after 2 of its 5 characters. "
       "Backspace was not pressed.</p>"},
      {"StoppedBeforeTheFirstKey", "\x1b",
       "<p>The exercise was stopped before its end, after 0 of its 5 characters. "
       "Backspace was not pressed.</p>"},
      {"StoppedAfterTakingBack", "ab c\b\b\x1b",
       "<p>The exercise was stopped before its end, after 2 of its 5 characters. "
       "Backspace was pressed 2 times.</p>"},
      {"StoppedOnTheLastKeyLeft", "ab c\x1b",
       "<p>The exercise was stopped before its end, after 4 of its 5 characters. "
       "Backspace was not pressed.</p>"},
  };
  for (const auto& c : cases) {
    ManualClock clock(1000);
    CTypingExercise exercise;
    test_support::SetLines(exercise, {"ab cd"}, {""}, 0, 0);
    for (const char* key = c.keys; *key != '\0'; ++key) {
      clock.Advance(100);
      exercise.ProcessChar(static_cast<unsigned char>(*key));
    }
    if (!exercise.finished()) {
      exercise.Finish();
    }
    const std::string text = BuildReportText(exercise, CSettings{}, ReportInfo{"x", "Ada"});
    EXPECT_NE(text.find("</table>\n" + std::string(c.line) + "\n<h2>Accuracy of Letters</h2>"),
              std::string::npos)
        << c.name << "\n"
        << text;
  }
}

}  // namespace
}  // namespace pellimore
