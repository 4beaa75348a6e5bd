#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/Status.h"

struct sqlite3;
struct sqlite3_stmt;

namespace pellimore {

// One connection to an SQLite database file, closed with the object. Every failure carries
// SQLite's own wording of the reason ("database is locked", "file is not a database").
class SqliteDatabase {
 public:
  SqliteDatabase() = default;
  ~SqliteDatabase();
  SqliteDatabase(const SqliteDatabase&) = delete;
  SqliteDatabase& operator=(const SqliteDatabase&) = delete;
  SqliteDatabase(SqliteDatabase&& other) noexcept;
  SqliteDatabase& operator=(SqliteDatabase&& other) noexcept;

  // How a file is opened: for reading and writing (made when `create` is set), for reading
  // alone, or for reading a file that nothing changes while it is open (one in a folder
  // that may not be written), which needs no shared-memory file beside it.
  enum class Access { kReadWrite, kReadOnly, kUnchanging };

  // Opens the file, creating it when `create` is set (read and write access only). Links
  // are followed, as anywhere in a path: the caller refuses a link in the file's own place
  // (SQLite's own refusal takes links anywhere in the path, such as a linked home folder,
  // for one). Extensions stay off, and the schema is not trusted:
  // a file from elsewhere cannot make a statement of ours call functions through its
  // triggers or views.
  Status Open(const std::string& path, bool create, Access access = Access::kReadWrite);

  // Opens a database in memory that starts as a copy of `bytes`, the contents of a database
  // file; nothing is read from or written to disk.
  Status OpenCopyOf(std::string_view bytes);

  bool isOpen() const { return m_db != nullptr; }

  // How long a statement waits for another connection's lock before it fails as busy. The
  // wait is WaitMilliseconds, timed by GetTickCount (platform/Clock.h).
  void SetBusyTimeout(int milliseconds);

  // How many failures so far were another connection's lock (SQLite's busy or locked):
  // comparing the count before and after an operation tells whether it failed for a lock,
  // which goes away, rather than for a reason that stays.
  int lockFailures() const { return m_lockFailures; }
  // Counts a failure with SQLite's result code `code` (see lockFailures).
  void NoteFailure(int code);

  // The whole database, as the bytes of a file that holds it (what OpenCopyOf reads).
  Status Serialize(std::string& bytes);

  // Runs statements that take no parameters and return nothing of interest.
  Status Execute(const char* sql);

  // The reason of the connection's last failure, as SQLite words it.
  std::string LastError() const;

  std::int64_t LastInsertRowId() const;
  // The rows the last statement inserted, changed or deleted.
  int Changes() const;
  // True when the connection may not write to the file, however it was opened.
  bool readOnly() const;

  sqlite3* handle() const { return m_db; }

 private:
  void Close();
  // Settings every connection gets, whatever it was opened on.
  void Configure();

  // What the busy handler needs, at an address that stays when the connection moves.
  struct BusyWait {
    int timeoutMs = 0;
    std::uint32_t start = 0;
  };
  static int OnBusy(void* wait, int count);

  sqlite3* m_db = nullptr;
  std::unique_ptr<BusyWait> m_busyWait;
  int m_lockFailures = 0;
};

// A prepared statement, finalised with the object. Parameters are bound by their index
// from 1; columns are read by their index from 0.
class SqliteStatement {
 public:
  SqliteStatement() = default;
  ~SqliteStatement();
  SqliteStatement(const SqliteStatement&) = delete;
  SqliteStatement& operator=(const SqliteStatement&) = delete;

  Status Prepare(SqliteDatabase& db, const char* sql);
  bool isPrepared() const { return m_statement != nullptr; }
  // Finalises the statement, as before it was prepared.
  void Finalize();

  void BindInt(int index, std::int64_t value);
  void BindDouble(int index, double value);
  // Text and blobs are copied by SQLite, so the argument need not outlive the call.
  void BindText(int index, std::string_view text);
  void BindBlob(int index, std::string_view bytes);
  // A number, or NULL for none.
  void BindOptionalDouble(int index, const std::optional<double>& value);

  // The outcome of one step: a row to read, the end, or a failure with its reason.
  enum class StepResult { kRow, kDone, kFailed };
  StepResult Step();
  // Steps through every row, calling `row` with the statement standing on it; the status
  // says whether the rows ran out or a step failed.
  template <typename Row>
  Status ForEachRow(Row&& row) {
    for (;;) {
      switch (Step()) {
        case StepResult::kDone:
          return Status::Ok();
        case StepResult::kFailed:
          return Status::Failure(LastError());
        case StepResult::kRow:
          row();
          break;
      }
    }
  }
  // Steps a statement that returns no rows; a row is taken as success too.
  Status Run();
  // The reason of the last failed step or bind.
  std::string LastError() const;

  // Resets the statement for another run with new parameters.
  void Reset();

  std::int64_t ColumnInt(int index) const;
  double ColumnDouble(int index) const;
  // None for NULL.
  std::optional<double> ColumnOptionalDouble(int index) const;
  // The column's bytes, valid until the next step; NULL reads as empty.
  std::string_view ColumnBytes(int index) const;

 private:
  sqlite3_stmt* m_statement = nullptr;
  SqliteDatabase* m_owner = nullptr;
};

// A transaction that rolls back unless committed, so that a failure at any step leaves
// nothing half-written.
class SqliteTransaction {
 public:
  explicit SqliteTransaction(SqliteDatabase& db) : m_db(db) {}
  ~SqliteTransaction();
  SqliteTransaction(const SqliteTransaction&) = delete;
  SqliteTransaction& operator=(const SqliteTransaction&) = delete;

  // BEGIN IMMEDIATE: the write lock is taken at once, so that a second writer waits in the
  // busy handler instead of failing when it would upgrade a read lock.
  Status Begin();
  Status Commit();

 private:
  SqliteDatabase& m_db;
  bool m_open = false;
};

}  // namespace pellimore
