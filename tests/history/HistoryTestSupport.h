#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <functional>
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

// The first schema, as the first Pellimore with a history wrote it.
inline constexpr const char* kFirstSchema =
    "CREATE TABLE exercises (id INTEGER PRIMARY KEY, ended_at INTEGER NOT NULL,"
    " user_name TEXT NOT NULL, exercise_name TEXT NOT NULL, text_hash TEXT NOT NULL,"
    " layout_name TEXT NOT NULL, characters_typed INTEGER NOT NULL,"
    " words_typed INTEGER NOT NULL, errors_made INTEGER NOT NULL,"
    " errors_remaining INTEGER NOT NULL, accuracy REAL NOT NULL, elapsed_ms INTEGER NOT NULL,"
    " words_per_minute REAL NOT NULL, characters_per_minute REAL NOT NULL);"
    "CREATE TABLE key_figures (exercise_id INTEGER NOT NULL REFERENCES exercises (id)"
    " ON DELETE CASCADE, code INTEGER NOT NULL, correct INTEGER NOT NULL,"
    " errors INTEGER NOT NULL, total_time INTEGER NOT NULL, typed_instead BLOB NOT NULL,"
    " words BLOB NOT NULL, PRIMARY KEY (exercise_id, code)) WITHOUT ROWID;"
    "INSERT INTO exercises VALUES (1, 1700000000, 'Ada', '01 Home row', 'abc', 'UK',"
    " 40, 8, 2, 0, 95.0, 30000, 16.0, 80.0);"
    // t typed right 9 times in 1800 ms, wrong twice (r, then y) in the word "the".
    "INSERT INTO key_figures VALUES (1, 116, 9, 2, 1800,"
    " x'72010000007901000000', ',the,');"
    // h typed right once, as the first key: no time, which this schema kept as 0 ms.
    "INSERT INTO key_figures VALUES (1, 104, 1, 0, 0, x'', ',');"
    "PRAGMA user_version = 1;";

// A connection of the test's own, beside the store's, for what the store must not hide.
class RawDatabase {
 public:
  explicit RawDatabase(const std::string& path) {
    EXPECT_EQ(sqlite3_open(path.c_str(), &db_), SQLITE_OK);
  }
  ~RawDatabase() { sqlite3_close(db_); }
  RawDatabase(const RawDatabase&) = delete;
  RawDatabase& operator=(const RawDatabase&) = delete;

  void Execute(const char* sql) {
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db_, sql, nullptr, nullptr, &error), SQLITE_OK)
        << (error != nullptr ? error : "");
    sqlite3_free(error);
  }
  std::string Text(const char* sql) {
    sqlite3_stmt* statement = nullptr;
    std::string value;
    if (sqlite3_prepare_v2(db_, sql, -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW) {
      value = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    }
    sqlite3_finalize(statement);
    return value;
  }

 private:
  sqlite3* db_ = nullptr;
};

inline std::vector<HistoryEntry> Entries(HistoryStore& store) {
  std::vector<HistoryEntry> entries;
  const Status status = store.ForEachEntry(ExerciseFilter::All(),
                                           [&](const HistoryEntry& e) { entries.push_back(e); });
  EXPECT_TRUE(status.ok()) << status.reason();
  return entries;
}

// The exercises of the file at `path`, read through a store of the test's own.
inline std::size_t EntryCount(const std::string& path) {
  SqliteHistory store;
  const Status status = store.Open(path);
  EXPECT_TRUE(status.ok()) << status.reason();
  return status.ok() ? Entries(store).size() : 0;
}

// An exercise in which t was missed three times in two words.
inline const std::vector<KeyLine> kMissedT = {
    KeyLine('t').Right(20, 4000).Missed("rry", "ssa", {"first", "best", "first"}),
    KeyLine('h').Right(12, 3000).Untimed(1),
};

}  // namespace pellimore::test_support
