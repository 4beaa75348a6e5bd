#include "results/Report.h"

#include <gtest/gtest.h>

#include <ctime>
#include <ostream>
#include <string>

#include "platform/ManualClock.h"
#include "tests/results/ResultsTestSupport.h"

namespace pellimore {
namespace {

using test_support::ReadBytes;
using test_support::ScopedEnv;
using test_support::ScratchFolder;
using test_support::WriteBytes;

constexpr std::time_t kThursdayDecember17 = 1797516300;  // 2026-12-17 14:05 UTC
constexpr std::time_t kMarch5 = 1804237200;              // 2027-03-05 09:00 UTC

const std::string kTableHeader =
    "<table border>\n<tr><td><b>Key</b></td><td><b>Strokes</b></td><td><b>Errors</b></td>"
    "<td><b>Precision</b></td><td><b>Time per press</b></td>"
    "<td><b>Words typed incorrectly</b></td></tr>\n";

// The colours of the errors cell, by how bad the key's score is.
constexpr const char* kGreen = "77ff77";
constexpr const char* kYellow = "ffff77";
constexpr const char* kRed = "ff7777";

// A key's record, and the cells of the row it comes out as.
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
};

void PrintTo(const KeyRowCase& c, std::ostream* out) {
  *out << c.name;
}

const KeyRowCase kKeyRows[] = {
    {"ScoreFourIsYellow", 'a', 3, 3, 300, ",bad,", "a", 6, kYellow, "96%", "100", "bad,"},
    {"ScoreAboveFourIsRed", 'b', 2, 3, 500, ",", "b", 5, kRed, "95.5%", "250", ""},
    {"FourErrorsRedWhateverTheCorrectPresses", 'c', 1000, 4, 0, ",", "c", 1004, kRed, "95.996%",
     "0", ""},
    {"NoErrorsIsGreen", 'd', 5, 0, 1000, ",", "d", 5, kGreen, "100%", "200", ""},
    {"TwoErrorsInFortyPresses", 'e', 40, 2, 4000, ",wrod,teh,", "e", 42, kYellow, "97.95%", "100",
     "wrod,teh,"},
    {"NeverTypedRight", 'f', 0, 2, 0, ",of,", "f", 2, kRed, "-", "-", "of,"},
    {"TimePerPressSixDigits", 'g', 3, 0, 1000, ",", "g", 3, kGreen, "100%", "333.333", ""},
    {"MarkupIsEscaped", '<', 1, 1, 0, ",a<b,\"q\"&,", "&lt;", 2, kYellow, "98%", "0",
     "a&lt;b,&quot;q&quot;&amp;,"},
};

std::string Row(const KeyRowCase& c) {
  return std::string("<tr><td><b>") + c.key + "</b></td><td>" + std::to_string(c.strokes) +
         "</td><td bgcolor=\"#" + c.colour + "\">" + std::to_string(c.errors) + "</td><td>" +
         c.precision + "</td><td>" + c.timePerPress + "</td><td><small>" + c.words +
         "</small></td></tr>";
}

class KeyRowTest : public ::testing::TestWithParam<KeyRowCase> {};

TEST_P(KeyRowTest, WritesTheRow) {
  const KeyRowCase& c = GetParam();
  CKeyStatistics stats;
  KeyRecord& record = stats.m_records[c.code];
  record.m_correct = c.correct;
  record.m_errors = c.errors;
  record.m_totalTime = c.totalTime;
  record.m_wordList = c.wordList;

  std::string table;
  WriteKeyTable(stats, table);
  EXPECT_EQ(table, kTableHeader + Row(c) + "</table>");
}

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
  const auto m = table.find("<b>M</b>");
  const auto a = table.find("<b>a</b>");
  const auto z = table.find("<b>z</b>");
  ASSERT_NE(z, std::string::npos);
  EXPECT_LT(m, a);
  EXPECT_LT(a, z);
  EXPECT_EQ(table.find("<b> </b>"), std::string::npos);
  EXPECT_EQ(table.find("<b>b</b>"), std::string::npos);
}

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
  t.tm_year = 2027 - 1900;
  t.tm_mon = 2;
  t.tm_mday = 5;
  t.tm_wday = 5;
  t.tm_hour = 9;
  t.tm_min = 7;
  EXPECT_EQ(FormatReportDate(t), "Friday, March 05, 2027 09:07");
}

class ReportPathTest : public test_support::HomeFolderTest {
 protected:
  ReportPathTest() : HomeFolderTest(kMarch5) {}
};

TEST_F(ReportPathTest, FolderAndNameFromSettings) {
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
  ManualClock clock_{5000, kThursdayDecember17};
  CTypingExercise exercise_;
};

TEST_F(ScriptedReportTest, MatchesGoldenFile) {
  CSettings settings;
  settings.bigname = true;
  const std::string path = folder_.File("report.html");
  const Status status =
      WriteReport(exercise_, path, settings, ReportInfo{"Short drill & <more>", "Ada \"A\" King"});
  ASSERT_TRUE(status) << status.reason();

  test_support::ExpectGolden(path, "results-report.html");
}

TEST_F(ScriptedReportTest, WithoutBignameStartsWithTheHeading) {
  const std::string text = BuildReportText(exercise_, CSettings{}, ReportInfo{"x", "Ada"});
  EXPECT_EQ(text.rfind("<html><head><meta charset=\"windows-1252\"><title>Typing report</title>"
                       "</head><body>\n"
                       "<h1>Pellimore Typing Report</h1>\n",
                       0),
            0u);
  EXPECT_EQ(text.find("Ada"), std::string::npos);
}

TEST_F(ScriptedReportTest, OverwritesAnEarlierReport) {
  const std::string path = folder_.File("report.html");
  WriteBytes(path, std::string(100000, 'x'));
  ASSERT_TRUE(WriteReport(exercise_, path, CSettings{}, ReportInfo{"x", "Ada"}));
  const std::string written = ReadBytes(path);
  EXPECT_EQ(written.rfind("<html>", 0), 0u);
  EXPECT_TRUE(written.ends_with("</table></body></html>\r\n"));
  EXPECT_LT(written.size(), 100000u);
  EXPECT_EQ(folder_.Names().size(), 2u);  // the exercise and the report, no leftovers
}

}  // namespace
}  // namespace pellimore
