#pragma once

#include <string>
#include <string_view>

#include "history/HistoryStore.h"
#include "history/Sqlite.h"

namespace pellimore {

// The history in an SQLite file, in WAL mode so that reading the Progress page never
// blocks a second Pellimore storing its exercise. Each Add is one transaction. The schema
// carries its version in the file (PRAGMA user_version); an older file is brought forward
// step by step when opened, and a file from a newer Pellimore is left exactly as it is.
class SqliteHistory : public HistoryStore {
 public:
  // The version this program writes, and the number of its migrations.
  static constexpr int kSchemaVersion = 3;
  // Long enough for a second Pellimore to finish storing its exercise.
  static constexpr int kDefaultBusyTimeoutMs = 2000;

  SqliteHistory() = default;
  ~SqliteHistory() override = default;
  SqliteHistory(const SqliteHistory&) = delete;
  SqliteHistory& operator=(const SqliteHistory&) = delete;

  // Opens the file at `path`, making it (mode 0600) and its folder (mode 0700) when they are
  // missing, and brings its schema up to date. Fails, changing nothing, for a file that is
  // not a database or that a newer Pellimore wrote.
  Status Open(const std::string& path, int busyTimeoutMs = kDefaultBusyTimeoutMs);

  // Opens a history held in memory that starts as a copy of `bytes`, the contents of a
  // history file, as Open would read that file; nothing touches the disk.
  Status OpenCopyOf(std::string_view bytes);

  Status Add(const HistoryEntry& entry, const CKeyStatistics& keys) override;
  Status ForEachEntry(const ExerciseFilter& filter,
                      const std::function<void(const HistoryEntry&)>& visit) override;
  Status ForEachPoint(const ExerciseFilter& filter,
                      const std::function<void(const ProgressPoint&)>& visit) override;
  Status ForEachKeyRecord(const ExerciseFilter& filter, int skipNewest, int count,
                          const KeyRecordVisitor& visit) override;

 private:
  void Forget();
  // Prepares the statement for the filter: `all` for every exercise, else `ofExercise` with
  // the exercise's name and text hash bound as ?1 and ?2.
  Status PrepareFiltered(SqliteStatement& statement, const ExerciseFilter& filter, const char* all,
                         const char* ofExercise);
  Status Migrate();
  Status AddInTransaction(const HistoryEntry& entry, const CKeyStatistics& keys);

  SqliteDatabase m_db;
  SqliteStatement m_insertEntry;
  SqliteStatement m_insertKey;
};

// Where the history is kept: history.sqlite in the user's data folder of the program,
// $XDG_DATA_HOME/pellimore with ~/.local/share as the default data folder (also when
// XDG_DATA_HOME is not absolute). Empty when no home folder is known.
std::string DefaultHistoryPath();

}  // namespace pellimore
