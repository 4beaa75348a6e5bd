#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "exercise/KeyStatistics.h"
#include "history/HistoryEntry.h"
#include "history/SqliteHistory.h"
#include "tests/support/ScratchFolder.h"

namespace pellimore::test_support {

// How one key went in an exercise: presses right and the time they took, and the misses,
// one character typed instead for each, with the character typed just before it and the
// word it fell in (a shorter list leaves those out).
struct KeyLine {
  explicit KeyLine(char which) : key(which) {}
  KeyLine& Right(int count, int milliseconds = 0) {
    correct = count;
    totalTime = milliseconds;
    return *this;
  }
  // Of the presses right, `count` had no time before them (the first key of an exercise).
  KeyLine& Untimed(int count) {
    untimed = count;
    return *this;
  }
  KeyLine& Missed(std::string typedInstead, std::string typedBefore = "",
                  std::vector<std::string> inWords = {}) {
    instead = std::move(typedInstead);
    before = std::move(typedBefore);
    words = std::move(inWords);
    return *this;
  }

  char key;
  int correct = 0;
  int totalTime = 0;
  int untimed = 0;
  std::string instead;
  std::string before;
  std::vector<std::string> words;
};

// The statistics of an exercise in which exactly these keys were typed.
inline std::unique_ptr<CKeyStatistics> Statistics(const std::vector<KeyLine>& lines) {
  auto stats = std::make_unique<CKeyStatistics>();
  for (const KeyLine& line : lines) {
    KeyRecord& record = stats->m_records[static_cast<unsigned char>(line.key)];
    record.m_correct = line.correct;
    record.m_totalTime = line.totalTime;
    record.m_untimed = line.untimed;
    for (std::size_t miss = 0; miss < line.instead.size(); ++miss) {
      const int before =
          miss < line.before.size() ? static_cast<unsigned char>(line.before[miss]) : 0;
      record.AddError(before, static_cast<unsigned char>(line.instead[miss]),
                      miss < line.words.size() ? line.words[miss] : "");
      ++stats->m_errorCount;
    }
  }
  return stats;
}

// An entry of the exercise `name` with the given speed and accuracy, ended at `endedAt`.
inline HistoryEntry Entry(const std::string& name, double wordsPerMinute, double accuracy,
                          std::time_t endedAt = 1'800'000'000) {
  HistoryEntry entry;
  entry.endedAt = endedAt;
  entry.userName = "Ada Tester";
  entry.exerciseName = name;
  entry.textHash = "hash-of-" + name;
  entry.layoutName = "English (UK)";
  entry.figures.charactersTyped = 250;
  entry.figures.wordsTyped = 50;
  entry.figures.errorsMade = 5;
  entry.figures.errorsRemaining = 1;
  entry.figures.accuracy = accuracy;
  entry.figures.elapsedMilliseconds = 60'000;
  entry.figures.timeForExercise = 60.0;
  entry.figures.wordsPerMinute = wordsPerMinute;
  entry.figures.charactersPerMinute = wordsPerMinute * 5;
  return entry;
}

// A history file of the test's own, in a data folder that does not exist yet.
class HistoryFileTest : public ::testing::Test {
 protected:
  // Opens the store on the test's file, failing the test when it cannot.
  void OpenStore(SqliteHistory& store, int busyTimeoutMs = SqliteHistory::kDefaultBusyTimeoutMs) {
    const Status status = store.Open(path_, busyTimeoutMs);
    ASSERT_TRUE(status.ok()) << status.reason();
  }

  void Add(SqliteHistory& store, const HistoryEntry& entry, const std::vector<KeyLine>& keys) {
    const Status status = store.Add(entry, *Statistics(keys));
    ASSERT_TRUE(status.ok()) << status.reason();
  }

  ScratchFolder folder_;
  std::string path_ = folder_.File("data/pellimore/history.sqlite");
};

}  // namespace pellimore::test_support
