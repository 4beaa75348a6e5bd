#pragma once

// A history file of many exercises for the benchmarks, made once in a folder of its own.

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "bench/ScratchFolder.h"
#include "history/SqliteHistory.h"

namespace pellimore::bench {

// The distinct exercises of a history; a longer one repeats them.
inline constexpr int kDistinctExercises = 1'000;

// The figures of a typical exercise: some forty keys typed, a few of them missed in words.
inline std::unique_ptr<CKeyStatistics> TypicalKeys(int variant) {
  auto keys = std::make_unique<CKeyStatistics>();
  const std::string typed = "abcdefghijklmnopqrstuvwxyz ,.'ABCDEFGHIJT";
  for (std::size_t i = 0; i < typed.size(); ++i) {
    KeyRecord& record = keys->m_records[static_cast<unsigned char>(typed[i])];
    record.m_correct = 20 + static_cast<int>((i * 7 + variant) % 30);
    record.m_totalTime = record.m_correct * (150 + static_cast<int>(i * 13 % 90));
    if ((i + variant) % 6 == 0) {
      record.AddError('s', typed[(i + 1) % typed.size()], "word" + std::to_string(variant % 50));
      record.AddError('e', typed[(i + 2) % typed.size()], "other" + std::to_string(i));
      keys->m_errorCount += 2;
    }
  }
  return keys;
}

inline HistoryEntry TypicalEntry(int variant) {
  HistoryEntry entry;
  entry.endedAt = 1'800'000'000 + variant * 600;
  entry.userName = "Ada Tester";
  entry.exerciseName = "Exercise " + std::to_string(variant % 40);
  entry.textHash = "hash" + std::to_string(variant % 40);
  entry.layoutName = "English (UK)";
  entry.figures.charactersTyped = 600;
  entry.figures.wordsTyped = 110;
  entry.figures.wordsPerMinute = 30 + variant % 25;
  entry.figures.accuracy = 90 + variant % 10;
  return entry;
}

// Stores `total` exercises through the store's own code, so that the file is what the
// program writes whatever its schema: `count` distinct ones, repeated with later times and
// ids, in transactions of kPerTransaction (one each would take the benchmark minutes).
inline bool FillHistory(const std::string& path, int count, int total) {
  constexpr int kPerTransaction = 2'000;
  SqliteHistory store;
  if (!store.Open(path)) {
    return false;
  }
  std::vector<HistoryEntry> entries;
  std::vector<std::unique_ptr<CKeyStatistics>> keys;
  for (int i = 0; i < count; ++i) {
    entries.push_back(TypicalEntry(i));
    keys.push_back(TypicalKeys(i));
  }
  std::vector<SqliteHistory::Addition> batch;
  for (int stored = 0; stored < total;) {
    batch.clear();
    std::vector<HistoryEntry> later;
    later.reserve(kPerTransaction);
    for (; stored < total && static_cast<int>(batch.size()) < kPerTransaction; ++stored) {
      const int distinct = stored % count;
      later.push_back(entries[static_cast<std::size_t>(distinct)]);
      later.back().endedAt += (stored / count) * count * 600;
      batch.push_back({.entry = &later.back(),
                       .keys = keys[static_cast<std::size_t>(distinct)].get(),
                       .keptAs = {}});
    }
    if (!store.AddAll(batch)) {
      return false;
    }
  }
  return true;
}

// A history of `total` exercises, made once into a folder of its own.
class FilledHistory {
 public:
  explicit FilledHistory(int total) {
    path_ = folder_.File("history.sqlite");
    ok_ = folder_.ok() && FillHistory(path_, std::min(total, kDistinctExercises), total);
  }
  bool ok() const { return ok_; }
  const std::string& path() const { return path_; }

 private:
  ScratchFolder folder_;
  std::string path_;
  bool ok_ = false;
};

}  // namespace pellimore::bench
