#pragma once

// A history file of many exercises for the benchmarks, made once in a folder of its own.

#include <sqlite3.h>

#include <algorithm>
#include <memory>
#include <string>

#include "bench/ScratchFolder.h"
#include "history/SqliteHistory.h"

namespace pellimore::bench {

// Exercises stored one by one; a longer history repeats them by copying rows.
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

// Stores `count` exercises through the store, then repeats them by copying their rows
// until `total` are stored: storing 100,000 one by one would take the benchmark minutes.
inline bool FillHistory(const std::string& path, int count, int total) {
  {
    SqliteHistory store;
    if (!store.Open(path)) {
      return false;
    }
    for (int i = 0; i < count; ++i) {
      if (!store.Add(TypicalEntry(i), *TypicalKeys(i))) {
        return false;
      }
    }
  }
  sqlite3* db = nullptr;
  bool ok = sqlite3_open(path.c_str(), &db) == SQLITE_OK &&
            sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK;
  sqlite3_stmt* copyEntries = nullptr;
  sqlite3_stmt* copyKeys = nullptr;
  ok = ok &&
       sqlite3_prepare_v2(
           db,
           "INSERT INTO exercises SELECT id + ?1, ended_at + ?1 * 600, user_name, exercise_name,"
           " text_hash, layout_name, characters_typed, words_typed, errors_made,"
           " errors_remaining, accuracy, elapsed_ms, words_per_minute, characters_per_minute"
           " FROM exercises WHERE id <= ?2",
           -1, &copyEntries, nullptr) == SQLITE_OK &&
       sqlite3_prepare_v2(db,
                          "INSERT INTO key_figures SELECT exercise_id + ?1, code, correct, errors,"
                          " total_time, typed_instead, words, typed_before FROM key_figures"
                          " WHERE exercise_id <= ?2",
                          -1, &copyKeys, nullptr) == SQLITE_OK;
  for (int offset = count; ok && offset < total; offset += count) {
    for (sqlite3_stmt* copy : {copyEntries, copyKeys}) {
      sqlite3_bind_int64(copy, 1, offset);
      sqlite3_bind_int64(copy, 2, std::min(count, total - offset));
      ok = ok && sqlite3_step(copy) == SQLITE_DONE;
      sqlite3_reset(copy);
    }
  }
  sqlite3_finalize(copyEntries);
  sqlite3_finalize(copyKeys);
  ok = ok && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
  sqlite3_close(db);
  return ok;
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
