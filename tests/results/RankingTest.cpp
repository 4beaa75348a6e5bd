#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "results/Course.h"
#include "tests/results/ResultsTestSupport.h"

namespace pellimore {
namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInfinity = std::numeric_limits<float>::infinity();

std::string Keys(const RankedKeyList& list) {
  std::string keys;
  list.GetKeyString(keys);
  return keys;
}

TEST(RankedKeyListTest, OrdersByScoreThenSecondLaterEqualFirst) {
  RankedKeyList list;
  list.Insert('a', 1.0f, 5.0f);
  list.Insert('b', 2.0f, 1.0f);
  list.Insert('c', 1.0f, 7.0f);
  list.Insert('d', 1.0f, 5.0f);  // equal to a in both: goes before it
  list.Insert('e', 0.0f, 9.0f);
  list.Insert('f', 0.0f, 3.0f);
  std::string keys;
  EXPECT_EQ(list.GetKeyString(keys), 4);
  EXPECT_EQ(keys, "bcdaef");
}

TEST(RankedKeyListTest, NaNSecondScoreGoesAfterEqualScores) {
  RankedKeyList list;
  list.Insert('x', kInfinity, kNaN);
  list.Insert('y', kInfinity, kNaN);
  list.Insert('z', kInfinity, 4.0f);  // a number against NaN compares false as well
  list.Insert('a', 3.0f, 1.0f);
  EXPECT_EQ(Keys(list), "xyza");
}

TEST(RankedKeyListTest, FullListIgnoresInsertions) {
  RankedKeyList list;
  for (int i = 0; i < RankedKeyList::kCapacity; ++i) {
    list.Insert(static_cast<unsigned char>(i), 1.0f, 0.0f);
  }
  list.Insert('!', 9.0f, 0.0f);
  std::string keys;
  EXPECT_EQ(list.GetKeyString(keys), RankedKeyList::kCapacity);
  EXPECT_EQ(list.size(), RankedKeyList::kCapacity);
  EXPECT_EQ(keys.find('!'), RankedKeyList::kCapacity - 1 - '!');  // only its first insertion
}

void SetRecord(CKeyStatistics& stats, int code, int correct, int errors, int totalTime) {
  stats.m_records[code].m_correct = correct;
  stats.m_records[code].m_errors = errors;
  stats.m_records[code].m_totalTime = totalTime;
}

TEST(RankProblemKeysTest, NeverRightThenScoreThenSlownessThenCode) {
  CKeyStatistics stats;
  SetRecord(stats, 'q', 0, 1, 0);      // never right
  SetRecord(stats, 'k', 0, 3, 0);      // never right, lower code: first
  SetRecord(stats, 'a', 10, 2, 1000);  // score 2.2, 100 ms
  SetRecord(stats, 'b', 10, 2, 2000);  // score 2.2, 200 ms: slower, before a
  SetRecord(stats, 'c', 10, 2, 2000);  // equal to b in both: higher code first
  SetRecord(stats, 'd', 1, 3, 10);     // score 6
  SetRecord(stats, 'e', 4, 0, 400);    // no errors, 100 ms
  SetRecord(stats, 'f', 4, 0, 4000);   // no errors, 1000 ms
  SetRecord(stats, 'g', 4, 0, 400);    // equal to e: higher code first

  std::string keys;
  EXPECT_EQ(RankProblemKeys(stats, keys), 6);
  EXPECT_EQ(keys, "kqdcbafge");
}

TEST(RankProblemKeysTest, EveryCodeAskedForIsRankedAccentedLettersToo) {
  CKeyStatistics stats;
  for (int code = 0; code < kRecordedCodes; ++code) {
    SetRecord(stats, code, 1, code % 2, 100);
  }
  std::string keys;
  EXPECT_EQ(RankProblemKeys(stats, keys), kRecordedCodes / 2);
  ASSERT_EQ(keys.size(), static_cast<std::size_t>(kRecordedCodes));
  // Equal scores and times: higher codes first, so the last code leads each half.
  EXPECT_EQ(static_cast<unsigned char>(keys.front()), 0xFF);
  EXPECT_EQ(static_cast<unsigned char>(keys[kRecordedCodes / 2]), 0xFE);
  EXPECT_EQ(keys.back(), '\0');
}

TEST(RankProblemKeysTest, KeysNeverAskedForAreLeftOut) {
  CKeyStatistics stats;
  stats.m_records['m'].m_typedInstead.m_counts['n'] = 3;  // counts alone ask for nothing
  std::string keys;
  EXPECT_EQ(RankProblemKeys(stats, keys), 0);
  EXPECT_EQ(keys, "");
}

TEST(RankCharactersTest, MostFrequentFirstTiesByHigherCode) {
  CharCounts counts;
  counts.m_counts['a'] = 2;
  counts.m_counts['b'] = 5;
  counts.m_counts['c'] = 2;
  counts.m_counts[' '] = 9;   // the space is never drilled
  counts.m_counts['\t'] = 9;  // nor a control code
  counts.m_counts['!'] = 1;   // 33, the first code ranked
  counts.m_counts[127] = 1;
  counts.m_counts[0xE9] = 2;  // accented letters rank like any other
  counts.m_counts[0xFF] = 1;  // up to the last code
  EXPECT_EQ(RankCharacters(counts), std::string("b\xE9"
                                                "ca\xFF\x7F!"));
}

TEST(WordArrayTest, OutOfRangeIsReportedAndHarmless) {
  test_support::MessageBoxCatcher boxes;
  WordArray words(2);
  words.Set(0, "one");
  words.Set(1, "two");
  words.Swap(0, 1);
  EXPECT_EQ(words.Get(0), "two");
  EXPECT_TRUE(boxes.shown.empty());

  EXPECT_EQ(words.Get(2), "bad string");
  words.Set(-1, "three");
  words.Swap(0, 5);
  EXPECT_EQ(words.Get(0), "two");
  ASSERT_EQ(boxes.shown.size(), 3u);
  EXPECT_EQ(boxes.shown[0].second, "STRING OUT OF RANGE!!!");
}

}  // namespace
}  // namespace pellimore
