#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "history/HistoryStore.h"
#include "history/Sqlite.h"

namespace pellimore {

// The history in an SQLite file, in WAL mode so that reading the Progress page never
// blocks a second Pellimore storing its exercise. Each Add is one transaction. The file is
// marked as Pellimore's (PRAGMA application_id) and carries its schema version (PRAGMA
// user_version); an older file is brought forward step by step when opened, and a file from
// a newer Pellimore or from another program is left exactly as it is.
//
// A history that may be read but not written (a read-only file or folder, a full disk) is
// opened for reading alone: everything can be read, and Add fails with the reason.
class SqliteHistory : public HistoryStore {
 public:
  // The version this program writes, and the number of its migrations.
  static constexpr int kSchemaVersion = 7;
  // What marks a file as a history of Pellimore's: "Plmr".
  static constexpr std::int32_t kApplicationId = 0x506C6D72;
  // Long enough for a second Pellimore to finish storing its exercise.
  static constexpr int kDefaultBusyTimeoutMs = 2000;

  SqliteHistory() = default;
  ~SqliteHistory() override = default;
  SqliteHistory(const SqliteHistory&) = delete;
  SqliteHistory& operator=(const SqliteHistory&) = delete;

  // Opens the file at `path`, making it (mode 0600) and its folder (mode 0700) when they are
  // missing, and brings its schema up to date. Another program's lock is waited for, and the
  // whole opening tried again, for up to `busyTimeoutMs`. Fails, changing nothing, for a path
  // that is a symbolic link, a folder or another user's file, and for a file that is not a
  // database, that another program wrote or that a newer Pellimore wrote. A file or folder
  // of the user's that others may read is made private first.
  Status Open(const std::string& path, int busyTimeoutMs = kDefaultBusyTimeoutMs);

  // Opens a history held in memory that starts as a copy of `bytes`, the contents of a
  // history file, as Open would read that file; nothing touches the disk.
  Status OpenCopyOf(std::string_view bytes);

  // False when the file could be opened for reading only; writeFailure() then says why.
  bool writable() const { return m_writeFailure.ok(); }
  const Status& writeFailure() const { return m_writeFailure; }

  // How long each later statement waits for another connection's lock.
  void SetBusyTimeout(int milliseconds);

  Status Add(const HistoryEntry& entry, const CKeyStatistics& keys) override;

  // One exercise for AddAll: an entry and its keys, and the name it was kept under while it
  // waited to be stored (empty for none).
  struct Addition {
    const HistoryEntry* entry = nullptr;
    const CKeyStatistics* keys = nullptr;
    std::string keptAs;
  };
  // Stores every addition in one transaction, all or nothing, oldest first. An addition
  // whose `keptAs` name was stored before (by this program or a second one) is left out,
  // so that an exercise that waited is never stored twice.
  Status AddAll(const std::vector<Addition>& additions);

  Status ForEachEntry(const ExerciseFilter& filter,
                      const std::function<void(const HistoryEntry&)>& visit) override;
  Status ForEachPoint(const ExerciseFilter& filter,
                      const std::function<void(const ProgressPoint&)>& visit) override;
  Status ForEachKeyRecord(const ExerciseFilter& filter, int skipNewest, int count,
                          const KeyRecordVisitor& visit) override;
  Status ForEachPracticeRound(const std::string& language, const std::string& layout,
                              const std::function<bool(const StoredRound&)>& visit) override;
  Status BestTest(const std::string& test, std::optional<TestRecord>& best) override;

 private:
  void Forget();
  // One try at Open; a failure for another connection's lock sets `locked`.
  Status TryOpen(const std::string& path, int busyTimeoutMs, bool& locked);
  // Opens the file for reading alone after writing failed for `whyNotWritable`.
  Status OpenForReading(const std::string& path, int busyTimeoutMs, Status whyNotWritable,
                        bool& locked);
  // Prepares the query with the filter's conditions in place of its "%where%", their
  // values bound.
  Status PrepareFiltered(SqliteStatement& statement, const ExerciseFilter& filter,
                         const char* query);
  // Keeps what a practice round or a timed test adds to the exercise stored as `id`.
  Status AddRoundOrTest(std::int64_t id, const HistoryEntry& entry);
  Status Migrate();
  Status AddInTransaction(const HistoryEntry& entry, const CKeyStatistics& keys);

  SqliteDatabase m_db;
  SqliteStatement m_insertEntry;
  SqliteStatement m_insertKey;
  SqliteStatement m_insertKept;
  Status m_writeFailure = Status::Ok();
  // What messages call the file: its path.
  std::string m_name;
  // Set when the last Migrate refused the file as it is (another program's, a newer one).
  bool m_refused = false;
};

// Where the history is kept: history.sqlite in the user's data folder of the program,
// $XDG_DATA_HOME/pellimore with ~/.local/share as the default data folder (also when
// XDG_DATA_HOME is not absolute). Empty when no home folder is known.
std::string DefaultHistoryPath();

}  // namespace pellimore
