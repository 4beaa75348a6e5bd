/*
 * Wraps SQLite connections, prepared statements and transactions in objects that release them in
 * their destructors: a connection is closed, a statement finalized, a transaction left open rolled
 * back. Opening a database also applies the connection's settings, and a copy of a database can be
 * loaded from bytes or saved to them. A statement keeps a pointer to the SqliteDatabase it was
 * prepared on, through which it reads error texts and counts failures caused by locks, so that
 * object must outlive the statement's use and stay where it is.
 */
#include "history/Sqlite.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstring>
#include <utility>

#include "platform/Clock.h"

namespace pellimore {

namespace {

// The write and read format versions in the header of a database file: 1 for a
// rollback journal, 2 for WAL.
constexpr std::size_t kFormatBytes[2] = {18, 19};
constexpr unsigned char kLegacyFormat = 1;
constexpr unsigned char kWalFormat = 2;

// The waits between two tries for a lock: short at first, since most locks are an exercise
// being stored, which takes a few milliseconds.
constexpr int kBusyWaitsMs[] = {1, 2, 5, 10, 15, 20, 25};

// The path as an SQLite file URI: every byte but the plainest percent-encoded, so that no
// '?', '#' or '%' of a file name is read as part of the URI.
std::string FileUri(const std::string& path) {
  constexpr char kHex[] = "0123456789ABCDEF";
  std::string uri = "file:";
  for (const char c : path) {
    // Unsigned, so that the shift below gives an index from 0 to 15 for bytes above 0x7F too. "/a
    // b?.db" becomes "file:/a%20b%3F.db".
    const auto byte = static_cast<unsigned char>(c);
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/' ||
        c == '.' || c == '_' || c == '-') {
      uri += c;
    } else {
      uri += '%';
      uri += kHex[byte >> 4];
      uri += kHex[byte & 0xF];
    }
  }
  return uri;
}

// An extended result code keeps its primary code in the low byte: SQLITE_BUSY_SNAPSHOT is 517, and
// 517 & 0xFF is 5, SQLITE_BUSY.
bool IsLockCode(int code) {
  const int primary = code & 0xFF;
  return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

}  // namespace

SqliteDatabase::~SqliteDatabase() {
  Close();
}

// SQLite holds the address of the BusyWait as the handler's data. It lives on the heap and only
// its owner changes here, so the address stays good after the move.
SqliteDatabase::SqliteDatabase(SqliteDatabase&& other) noexcept
    : m_db(std::exchange(other.m_db, nullptr)),
      m_busyWait(std::move(other.m_busyWait)),
      m_lockFailures(std::exchange(other.m_lockFailures, 0)) {}

SqliteDatabase& SqliteDatabase::operator=(SqliteDatabase&& other) noexcept {
  if (this != &other) {
    // The old connection is closed before m_busyWait is replaced, since its busy handler still
    // points there.
    Close();
    m_db = std::exchange(other.m_db, nullptr);
    m_busyWait = std::move(other.m_busyWait);
    m_lockFailures = std::exchange(other.m_lockFailures, 0);
  }
  return *this;
}

void SqliteDatabase::Close() {
  if (m_db != nullptr) {
    // The v2 call accepts a connection that still has statements: SQLite then puts off the real
    // closing until the last of them is finalized.
    sqlite3_close_v2(m_db);
    m_db = nullptr;
  }
}

Status SqliteDatabase::Open(const std::string& path, bool create, Access access) {
  Close();
  // Without SQLite's own mutex, a connection and its statements must not be used by two threads at
  // the same time.
  int flags = SQLITE_OPEN_NOMUTEX;
  std::string name = path;
  switch (access) {
    case Access::kReadWrite:
      flags |= SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0);
      break;
    case Access::kReadOnly:
      flags |= SQLITE_OPEN_READONLY;
      break;
    case Access::kUnchanging:
      flags |= SQLITE_OPEN_READONLY | SQLITE_OPEN_URI;
      // Immutable makes SQLite read without locks and without looking for changes, so the file
      // must really stay unchanged while it is open. FileUri has encoded any '?' of the path,
      // which leaves this one as the start of the parameters.
      name = FileUri(path) + "?immutable=1";
      break;
  }
  sqlite3* db = nullptr;
  const int rc = sqlite3_open_v2(name.c_str(), &db, flags, nullptr);
  if (rc != SQLITE_OK) {
    // A failed open usually still gives a handle, which holds the message and has to be closed.
    // The text is copied first because it goes with the handle. m_db is not set, so the object
    // stays closed.
    std::string reason = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    sqlite3_close_v2(db);
    return Status::Failure(std::move(reason));
  }
  m_db = db;
  Configure();
  return Status::Ok();
}

Status SqliteDatabase::OpenCopyOf(std::string_view bytes) {
  if (Status status = Open(":memory:", true); !status) {
    return status;
  }
  // The new database in memory is already empty, so there is nothing to load.
  if (bytes.empty()) {
    return Status::Ok();
  }
  // SQLite takes the copy over and frees it with the connection.
  auto* copy = static_cast<unsigned char*>(sqlite3_malloc64(bytes.size()));
  if (copy == nullptr) {
    Close();
    return Status::Failure(sqlite3_errstr(SQLITE_NOMEM));
  }
  std::memcpy(copy, bytes.data(), bytes.size());
  // A file in WAL mode says so in the header's two format bytes; a database in memory has
  // no WAL, and reads such a file only as the rollback-journal file it is once closed.
  if (bytes.size() > kFormatBytes[1] && copy[kFormatBytes[0]] == kWalFormat &&
      copy[kFormatBytes[1]] == kWalFormat) {
    copy[kFormatBytes[0]] = kLegacyFormat;
    copy[kFormatBytes[1]] = kLegacyFormat;
  }
  const auto size = static_cast<sqlite3_int64>(bytes.size());
  // The buffer must come from sqlite3_malloc64, as SQLite frees it and, being resizeable, may
  // reallocate it when the database grows. With FREEONCLOSE it is freed even when this call fails,
  // so freeing it below would be a double free.
  if (sqlite3_deserialize(m_db, "main", copy, size, size,
                          SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_RESIZEABLE) !=
      SQLITE_OK) {
    std::string reason = LastError();
    Close();
    return Status::Failure(std::move(reason));
  }
  return Status::Ok();
}

// These settings belong to the connection and not to the file, so Open applies them each time.
// They turn on extended result codes, switch off the loading of extensions, keep the schema from
// calling functions not marked as harmless, and block SQL that could damage the file on purpose,
// such as direct writes to the schema table.
void SqliteDatabase::Configure() {
  sqlite3_extended_result_codes(m_db, 1);
  sqlite3_db_config(m_db, SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 0, nullptr);
  sqlite3_db_config(m_db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
  sqlite3_db_config(m_db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
}

// Needs an open database, and has to be called again after each Open, as a new connection starts
// without a handler. Calling it again on the same connection changes the time in the existing
// BusyWait.
void SqliteDatabase::SetBusyTimeout(int milliseconds) {
  if (m_db == nullptr) {
    return;
  }
  if (m_busyWait == nullptr) {
    m_busyWait = std::make_unique<BusyWait>();
  }
  m_busyWait->timeoutMs = std::max(milliseconds, 0);
  sqlite3_busy_handler(m_db, &SqliteDatabase::OnBusy, m_busyWait.get());
}

// SQLite calls this while a lock is held elsewhere, with the number of earlier calls for the same
// wait; 0 therefore starts the clock. Returning 0 gives up and the statement fails as busy; 1
// tries again.
int SqliteDatabase::OnBusy(void* data, int count) {
  auto* wait = static_cast<BusyWait*>(data);
  const Tick now = GetTickCount();
  if (count == 0) {
    wait->start = now;
  }
  const int waited = static_cast<int>(static_cast<Tick>(now - wait->start));
  const int left = wait->timeoutMs - waited;
  if (left <= 0) {
    return 0;
  }
  constexpr int kSteps = static_cast<int>(std::size(kBusyWaitsMs));
  // The last step repeats once the table is used up, and a wait is never longer than the time
  // left. With a limit of 50 ms, the waits 1, 2, 5, 10 and 15 add up to 33, so the next one is cut
  // from 20 to 17 if each took exactly its time.
  WaitMilliseconds(std::min(left, kBusyWaitsMs[std::min(count, kSteps - 1)]));
  return 1;
}

void SqliteDatabase::NoteFailure(int code) {
  if (IsLockCode(code)) {
    ++m_lockFailures;
  }
}

Status SqliteDatabase::Serialize(std::string& bytes) {
  bytes.clear();
  sqlite3_int64 size = 0;
  // With no flags SQLite returns a copy in memory of its own, which has to be released with
  // sqlite3_free once the bytes are taken over.
  unsigned char* data = sqlite3_serialize(m_db, "main", &size, 0);
  if (data == nullptr) {
    return Status::Failure(m_db != nullptr ? LastError() : "the database is not open");
  }
  bytes.assign(reinterpret_cast<const char*>(data), static_cast<std::size_t>(size));
  sqlite3_free(data);
  return Status::Ok();
}

Status SqliteDatabase::Execute(const char* sql) {
  char* message = nullptr;
  if (const int rc = sqlite3_exec(m_db, sql, nullptr, nullptr, &message); rc != SQLITE_OK) {
    NoteFailure(rc);
    // The message belongs to SQLite, so it is copied before it is freed; freeing a null one does
    // nothing.
    std::string reason = message != nullptr ? message : LastError();
    sqlite3_free(message);
    return Status::Failure(std::move(reason));
  }
  return Status::Ok();
}

std::string SqliteDatabase::LastError() const {
  return m_db != nullptr ? sqlite3_errmsg(m_db) : "the database is not open";
}

std::int64_t SqliteDatabase::LastInsertRowId() const {
  return sqlite3_last_insert_rowid(m_db);
}

int SqliteDatabase::Changes() const {
  return sqlite3_changes(m_db);
}

bool SqliteDatabase::readOnly() const {
  // A closed database counts as read-only, so that a caller asking before it writes is told no.
  return m_db == nullptr || sqlite3_db_readonly(m_db, "main") == 1;
}

SqliteStatement::~SqliteStatement() {
  sqlite3_finalize(m_statement);
}

void SqliteStatement::Finalize() {
  sqlite3_finalize(m_statement);
  m_statement = nullptr;
}

Status SqliteStatement::Prepare(SqliteDatabase& db, const char* sql) {
  // The former statement is released before its pointer is overwritten. Only the first statement
  // in `sql` is compiled; anything after it is ignored, as no tail pointer is passed.
  Finalize();
  m_owner = &db;
  if (const int rc = sqlite3_prepare_v2(db.handle(), sql, -1, &m_statement, nullptr);
      rc != SQLITE_OK) {
    db.NoteFailure(rc);
    return Status::Failure(db.LastError());
  }
  return Status::Ok();
}

void SqliteStatement::BindInt(int index, std::int64_t value) {
  // Parameters are numbered from 1, while the columns read below are numbered from 0.
  sqlite3_bind_int64(m_statement, index, value);
}

void SqliteStatement::BindDouble(int index, double value) {
  sqlite3_bind_double(m_statement, index, value);
}

void SqliteStatement::BindOptionalDouble(int index, const std::optional<double>& value) {
  if (value) {
    sqlite3_bind_double(m_statement, index, *value);
  } else {
    sqlite3_bind_null(m_statement, index);
  }
}

void SqliteStatement::BindText(int index, std::string_view text) {
  // SQLITE_TRANSIENT makes SQLite copy the text during the call, so the view need not outlive it.
  sqlite3_bind_text64(m_statement, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}

void SqliteStatement::BindBlob(int index, std::string_view bytes) {
  // An empty blob is still a blob, not NULL: a zero-length pointer is bound as such.
  sqlite3_bind_blob64(m_statement, index, bytes.empty() ? "" : bytes.data(), bytes.size(),
                      SQLITE_TRANSIENT);
}

SqliteStatement::StepResult SqliteStatement::Step() {
  const int rc = sqlite3_step(m_statement);
  switch (rc) {
    case SQLITE_ROW:
      return StepResult::kRow;
    case SQLITE_DONE:
      return StepResult::kDone;
    default:
      if (m_owner != nullptr) {
        m_owner->NoteFailure(rc);
      }
      return StepResult::kFailed;
  }
}

Status SqliteStatement::Run() {
  // Takes a single step, which completes a statement that returns no rows. A row also counts as
  // success, and its values are not looked at.
  if (Step() == StepResult::kFailed) {
    return Status::Failure(LastError());
  }
  return Status::Ok();
}

std::string SqliteStatement::LastError() const {
  return m_owner != nullptr ? m_owner->LastError() : "the statement is not prepared";
}

void SqliteStatement::Reset() {
  sqlite3_reset(m_statement);
  // A reset alone keeps the bound values. Clearing them makes a parameter that is not bound again
  // NULL instead of the value of the run before.
  sqlite3_clear_bindings(m_statement);
}

std::int64_t SqliteStatement::ColumnInt(int index) const {
  return sqlite3_column_int64(m_statement, index);
}

double SqliteStatement::ColumnDouble(int index) const {
  return sqlite3_column_double(m_statement, index);
}

std::optional<double> SqliteStatement::ColumnOptionalDouble(int index) const {
  // Asked first because sqlite3_column_double turns NULL into 0.0, which could not be told from a
  // stored zero.
  if (sqlite3_column_type(m_statement, index) == SQLITE_NULL) {
    return std::nullopt;
  }
  return sqlite3_column_double(m_statement, index);
}

std::string_view SqliteStatement::ColumnBytes(int index) const {
  // The view points into SQLite's memory and ends with the next Step, Reset or Finalize, so bytes
  // needed longer must be copied. The blob is asked for before its size, so that the size fits the
  // form returned. NULL and an empty value both give an empty view.
  const void* bytes = sqlite3_column_blob(m_statement, index);
  const int size = sqlite3_column_bytes(m_statement, index);
  if (bytes == nullptr || size <= 0) {
    return {};
  }
  return {static_cast<const char*>(bytes), static_cast<std::size_t>(size)};
}

SqliteTransaction::~SqliteTransaction() {
  // Covers each way out without a successful Commit, early returns included. The result is
  // dropped, as a destructor has no one to give it to.
  if (m_open) {
    m_db.Execute("ROLLBACK");
  }
}

Status SqliteTransaction::Begin() {
  // IMMEDIATE takes the write lock at once, so waiting for another writer happens here and not
  // halfway, when a transaction that began by reading tries its first write.
  Status status = m_db.Execute("BEGIN IMMEDIATE");
  m_open = status.ok();
  return status;
}

Status SqliteTransaction::Commit() {
  Status status = m_db.Execute("COMMIT");
  // A COMMIT that fails because of a lock leaves the transaction open, so m_open stays set: Commit
  // can be tried again, or the destructor rolls back.
  if (status.ok()) {
    m_open = false;
  }
  return status;
}

}  // namespace pellimore
