/*
 * Tests how errors and correct keystrokes are added up per expected character. The first and last
 * tests drive a single KeyRecord directly; the others go through CKeyStatistics, which picks the
 * record by character code, and then read the record's fields. Each case starts from fresh
 * statistics, so the expected counts are exact totals.
 */
#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "exercise/KeyStatistics.h"

namespace pellimore {
namespace {

struct WordCase {
  const char* name;
  std::vector<std::string> words;
  const char* expected;
};

// The list opens with a comma and closes each word with one, so a word can be matched whole. In
// "there" then "the", a bare substring search would find "the" inside "there" and drop it. The
// empty word adds nothing, which leaves the opening comma alone.
const WordCase kWords[] = {
    {"one word twice", {"the", "the"}, ",the,"},
    {"empty word", {"", ""}, ","},
    {"case matters", {"The", "the"}, ",The,the,"},
    {"prefix of an entry", {"there", "the"}, ",there,the,"},
    {"suffix of an entry", {"other", "her"}, ",other,her,"},
    {"later repeat", {"a", "b", "a"}, ",a,b,"},
};

TEST(KeyRecord, WordListHoldsEachWholeWordOnce) {
  for (const WordCase& c : kWords) {
    KeyRecord record;
    for (const std::string& word : c.words) {
      record.AddError('x', 'y', word);
    }
    EXPECT_EQ(record.m_wordList, c.expected) << c.name;
    // A repeated or empty word still counts as an error; only the word list leaves it out.
    EXPECT_EQ(record.m_errors, static_cast<int>(c.words.size())) << c.name;
  }
}

TEST(KeyStatistics, ErrorIsRecordedOnTheExpectedCharacter) {
  CKeyStatistics stats;
  stats.RecordError('e', 'h', 'r', "the");
  // A previous character of 0 is counted too, in slot 0 of m_typedBefore.
  stats.RecordError('e', 0, 'w', "the");
  const KeyRecord& e = stats.m_records['e'];
  EXPECT_EQ(e.m_errors, 2);
  EXPECT_EQ(e.m_typedInstead.m_counts['r'], 1);
  EXPECT_EQ(e.m_typedInstead.m_counts['w'], 1);
  EXPECT_EQ(e.m_typedBefore.m_counts['h'], 1);
  EXPECT_EQ(e.m_typedBefore.m_counts[0], 1);
  EXPECT_EQ(e.m_wordList, ",the,");
  EXPECT_EQ(stats.m_records['r'].m_errors, 0);
}

TEST(KeyStatistics, AccentedLettersHaveRecordsLikeAnyOther) {
  CKeyStatistics stats;
  stats.RecordError(0xE9, 'a', 0xE8, "caf\xE9");
  stats.RecordCorrect(0xE9, 100);
  stats.RecordError('a', 0xE9, 0xE0, "a");
  stats.RecordCorrect(0xFF, 50);  // the last code has its record too

  const KeyRecord& e = stats.m_records[0xE9];
  EXPECT_EQ(e.m_errors, 1);
  EXPECT_EQ(e.m_correct, 1);
  EXPECT_EQ(e.m_totalTime, 100);
  EXPECT_EQ(e.m_typedInstead.m_counts[0xE8], 1);
  EXPECT_EQ(e.m_typedBefore.m_counts['a'], 1);
  EXPECT_EQ(e.m_wordList, ",caf\xE9,");
  const KeyRecord& a = stats.m_records['a'];
  EXPECT_EQ(a.m_typedInstead.m_counts[0xE0], 1);
  EXPECT_EQ(a.m_typedBefore.m_counts[0xE9], 1);
  EXPECT_EQ(stats.m_records[0xFF].m_correct, 1);
  // RecordError leaves the overall count alone, so code that calls it must raise m_errorCount
  // itself.
  EXPECT_EQ(stats.m_errorCount, 0) << "the caller raises the error count";
}

TEST(KeyStatistics, CodesOutsideTheByteChangeNoRecord) {
  CKeyStatistics stats;
  // The values just below and just above the valid range, and one far outside it.
  for (const int code : {-1, kRecordedCodes, 1000}) {
    stats.RecordError(code, 'a', 'b', "word");
    stats.RecordCorrect(code, 100);
    // Here the expected character is valid and the other two codes are not: the error counts on
    // 'a', once per round, but no slot is raised for the bad codes.
    stats.RecordError('a', code, code, "");
  }
  int errors = 0;
  int correct = 0;
  int instead = 0;
  int before = 0;
  for (const KeyRecord& record : stats.m_records) {
    errors += record.m_errors;
    correct += record.m_correct;
    for (int code = 0; code < kRecordedCodes; ++code) {
      instead += record.m_typedInstead.m_counts[code];
      before += record.m_typedBefore.m_counts[code];
    }
  }
  // Only the three errors on 'a' left a trace, and none of the bad codes was counted in them.
  EXPECT_EQ(errors, 3);
  EXPECT_EQ(stats.m_records['a'].m_errors, 3);
  EXPECT_EQ(correct, 0);
  EXPECT_EQ(instead, 0);
  EXPECT_EQ(before, 0);
}

// A keystroke with no interval is correct but untimed; one of 0 ms is timed.
TEST(KeyStatistics, CorrectKeystrokesAddTheirIntervals) {
  CKeyStatistics stats;
  stats.RecordCorrect('a', std::nullopt);
  stats.RecordCorrect('a', 400);
  // An interval of 0 adds nothing to the total, yet must not raise m_untimed, which stays at 1
  // from the keystroke without an interval.
  stats.RecordCorrect('a', 0);
  EXPECT_EQ(stats.m_records['a'].m_correct, 3);
  EXPECT_EQ(stats.m_records['a'].m_untimed, 1);
  EXPECT_EQ(stats.m_records['a'].m_totalTime, 400);
}

TEST(KeyStatistics, TotalTimeStopsAtTheLargestValue) {
  KeyRecord record;
  record.AddCorrect(std::numeric_limits<std::int32_t>::max());
  // The sum would overflow 32 bits; the total stays at the maximum while the keystroke itself is
  // still counted.
  record.AddCorrect(1000);
  EXPECT_EQ(record.m_totalTime, std::numeric_limits<std::int32_t>::max());
  EXPECT_EQ(record.m_correct, 2);
}

}  // namespace
}  // namespace pellimore
