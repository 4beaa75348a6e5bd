/*
 * Tests the list of text lines: what it answers for lines that do not exist, how edits treat
 * positions outside the text, and whether the character counts stay right. The edit tests run
 * tables of cases, each on a newly filled list, and compare all the lines afterwards, so a change
 * to a neighbouring line shows up too.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "exercise/LineList.h"

namespace pellimore {
namespace {

void Fill(CLineList& list, const std::vector<std::string>& lines) {
  for (const std::string& line : lines) {
    list.AppendLine(line);
  }
}

std::vector<std::string> Lines(const CLineList& list) {
  std::vector<std::string> lines;
  for (int i = 0; i < list.GetLineCount(); ++i) {
    lines.push_back(list.GetLine(i));
  }
  return lines;
}

TEST(LineList, MissingLinesAreAnswered) {
  CLineList list;
  Fill(list, {"ab", ""});
  // With two lines, 2 is the first missing index. The length -1 tells a missing line from an empty
  // one, whose length is 0.
  for (int i : {-1, 2, 3}) {
    EXPECT_EQ(list.GetLineLength(i), -1) << i;
    EXPECT_EQ(list.GetLine(i), "!") << i;
    EXPECT_EQ(list.LineView(i), "!") << i;
  }
  EXPECT_EQ(list.GetLineLength(1), 0);
  EXPECT_EQ(list.GetLine(1), "");
}

// An edit at (line, column) and the lines it leaves.
struct EditCase {
  const char* name;
  int line;
  int column;
  std::vector<std::string> expected;
};

const EditCase kInserts[] = {
    {"middle of a line", 0, 1, {"axb", "cd"}},
    {"negative column goes first", 1, -5, {"ab", "xcd"}},
    {"column beyond the end goes last", 1, 9, {"ab", "cdx"}},
    {"line just past the last is created", 2, 3, {"ab", "cd", "x"}},
    {"line two past the last is ignored", 3, 0, {"ab", "cd"}},
    {"negative line is ignored", -1, 0, {"ab", "cd"}},
};

TEST(LineList, InsertChar) {
  for (const EditCase& c : kInserts) {
    CLineList list;
    Fill(list, {"ab", "cd"});
    list.InsertChar('x', c.line, c.column);
    EXPECT_EQ(Lines(list), c.expected) << c.name;
  }
}

// Unlike inserting, deleting does not clamp: a column of -1, or one equal to the length, leaves
// the line as it was.
const EditCase kDeletes[] = {
    {"last character", 0, 2, {"ab", "cd"}},    {"first character", 0, 0, {"bc", "cd"}},
    {"negative column", 0, -1, {"abc", "cd"}}, {"column at the length", 1, 2, {"abc", "cd"}},
    {"missing line", 2, 0, {"abc", "cd"}},
};

TEST(LineList, DeleteChar) {
  for (const EditCase& c : kDeletes) {
    CLineList list;
    Fill(list, {"abc", "cd"});
    list.DeleteChar(c.line, c.column);
    EXPECT_EQ(Lines(list), c.expected) << c.name;
  }
}

TEST(LineList, EnsureLinesOnlyGrows) {
  CLineList list;
  Fill(list, {"a", "b", "c"});
  list.EnsureLines(2);
  EXPECT_EQ(Lines(list), (std::vector<std::string>{"a", "b", "c"}));
  list.EnsureLines(5);
  EXPECT_EQ(Lines(list), (std::vector<std::string>{"a", "b", "c", "", ""}));
}

TEST(LineList, CharsBeforeFollowsEveryChange) {
  CLineList list;
  Fill(list, {"abc", "", "de"});
  EXPECT_EQ(list.CharsBefore(0), 0);
  EXPECT_EQ(list.CharsBefore(2), 3);
  EXPECT_EQ(list.TotalChars(), 5);
  // An index beyond the last line gives the total.
  EXPECT_EQ(list.CharsBefore(99), 5);

  list.InsertChar('x', 1, 0);
  EXPECT_EQ(list.CharsBefore(2), 4);
  list.DeleteChar(0, 0);
  EXPECT_EQ(list.CharsBefore(2), 3);
  list.AppendLine("fgh");
  EXPECT_EQ(list.TotalChars(), 8);
  list.Clear();
  EXPECT_EQ(list.TotalChars(), 0);
  EXPECT_EQ(list.GetLineCount(), 0);
}

}  // namespace
}  // namespace pellimore
