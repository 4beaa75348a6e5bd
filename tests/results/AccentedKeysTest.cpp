// A French exercise typed with its "é" missed: the accented key shows in the report and
// the course like any other key.

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "platform/CodePage.h"
#include "results/Course.h"
#include "results/Report.h"
#include "tests/results/ResultsTestSupport.h"

namespace pellimore {
namespace {

using test_support::ScratchFolder;
using test_support::WriteBytes;

// Test text is written in UTF-8 here and compared as the Windows-1252 bytes the program
// holds.
std::string Bytes(std::string_view utf8) {
  return Utf8ToCp1252(utf8);
}

class AccentedKeysTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Saved as UTF-8, read as Windows-1252: "é" is the one byte 0xE9.
    WriteBytes(folder_.File("French.txt"), "Un été\n=====\nl'été au café\n");
    ASSERT_TRUE(exercise_.LoadExercise(folder_.File("French.txt")));
    // "e" for the first "é", "è" for the second, the third typed right.
    const std::string typed = Bytes("l'etè au café");
    for (std::size_t i = 0; i < typed.size(); ++i) {
      clock_.Advance(static_cast<Tick>(150 + 10 * i));
      exercise_.ProcessChar(static_cast<unsigned char>(typed[i]));
    }
    ASSERT_TRUE(exercise_.finished());
    ASSERT_EQ(exercise_.keyStats().m_errorCount, 2);
  }

  ScratchFolder folder_;
  ManualClock clock_{5000};
  CTypingExercise exercise_;
};

TEST_F(AccentedKeysTest, TheReportHasARowForTheAccentedKeyInCodeOrder) {
  std::string table;
  WriteKeyTable(exercise_.keyStats(), table);
  // Two errors and one correct press score 4: yellow, precision 96. The report is UTF-8, as
  // this file is.
  const std::string row =
      "<tr><th scope=\"row\">é</th><td>3</td><td class=\"errors-few\">2</td><td>96%</td>";
  const std::size_t at = table.find(row);
  ASSERT_NE(at, std::string::npos) << table;
  EXPECT_NE(table.find("<td class=\"words\">l'été</td>", at), std::string::npos) << table;
  // 0xE9 is the highest code typed, so its row comes after every ASCII one.
  EXPECT_LT(table.find("<th scope=\"row\">u</th>"), at);
  EXPECT_EQ(table.find("<tr>", at + 1), std::string::npos) << table;
}

TEST_F(AccentedKeysTest, TheCourseDrillsTheAccentedKeyFirst) {
  // "é" on the finger whose home key is d.
  CKeyboardLayouts layouts;
  KeyboardLayout layout;
  layout.m_name = "French";
  layout.m_fingers = {"aqz", Bytes("deéè"), "frt", "jhu", "kic", "lo", "p'", "", ""};
  layouts.m_entries.push_back(layout);
  layouts.m_count = 1;
  layouts.m_current = 0;
  std::mt19937 shuffle(1);
  const std::string course = BuildCourseText(exercise_.keyStats(), layouts, shuffle);

  // Typed instead: è and e once each (equal counts, higher code first); typed before the
  // misses: t and the apostrophe. The one word, l'été, makes no word line.
  const std::string block = Bytes(
      "\té\n"
      "é é é dé déd éd déd\n"
      "èé eée éèé eée éèéè eéeé èé\n"
      "té 'é té 'é té 'é té 'é\n"
      "\t");
  EXPECT_EQ(course.rfind(block, 0), 0u) << course;
}

}  // namespace
}  // namespace pellimore
