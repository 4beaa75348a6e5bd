/*
 * Wraps SQLite's C handles in objects that release them and turns its result codes into a Status
 * with a reason. A database is opened first, statements are prepared on it, then bound, stepped
 * and read, and reset before another run. A statement keeps the raw connection handle to fetch
 * error texts, so it relies on that connection staying open while in use. A transaction brackets
 * the work through Execute and undoes it on destruction unless the commit succeeded.
 */
#include "history/Sqlite.h"

#include <sqlite3.h>

#include <cstring>
#include <utility>

namespace pellimore {

namespace {

// The write and read format versions in the header of a database file: 1 for a
// rollback journal, 2 for WAL.
constexpr std::size_t kFormatBytes[2] = {18, 19};
constexpr unsigned char kLegacyFormat = 1;
constexpr unsigned char kWalFormat = 2;

}  // namespace

SqliteDatabase::~SqliteDatabase() {
  Close();
}

SqliteDatabase::SqliteDatabase(SqliteDatabase&& other) noexcept
    : m_db(std::exchange(other.m_db, nullptr)) {}

SqliteDatabase& SqliteDatabase::operator=(SqliteDatabase&& other) noexcept {
  // Without this test a self-move would close the very connection it is meant to keep.
  if (this != &other) {
    Close();
    m_db = std::exchange(other.m_db, nullptr);
  }
  return *this;
}

void SqliteDatabase::Close() {
  if (m_db != nullptr) {
    // This form of close tolerates statements not yet finalised: SQLite keeps the connection until
    // the last of them is gone, so the order of destruction does not matter.
    sqlite3_close_v2(m_db);
    m_db = nullptr;
  }
}

Status SqliteDatabase::Open(const std::string& path, bool create) {
  Close();
  // SQLite does no locking of its own on this connection, so two threads must not use it at the
  // same time.
  int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX;
  if (create) {
    flags |= SQLITE_OPEN_CREATE;
  }
  sqlite3* db = nullptr;
  const int rc = sqlite3_open_v2(path.c_str(), &db, flags, nullptr);
  if (rc != SQLITE_OK) {
    // A failed open usually still hands back a connection, which holds the message and must be
    // closed. The text is copied before the close frees it; the handle is null only when SQLite
    // could not allocate one.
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
  // No bytes means a new, blank database, which the open above has already made.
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
  // The buffer must come from SQLite's allocator, because these flags let SQLite enlarge it and
  // free it. It is freed on failure too, so the error path below must not free it again.
  if (sqlite3_deserialize(m_db, "main", copy, size, size,
                          SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_RESIZEABLE) !=
      SQLITE_OK) {
    std::string reason = LastError();
    Close();
    return Status::Failure(std::move(reason));
  }
  return Status::Ok();
}

void SqliteDatabase::Configure() {
  // These settings belong to the connection and are not stored in the file, so each open has to
  // make them again.
  sqlite3_extended_result_codes(m_db, 1);
  sqlite3_db_config(m_db, SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 0, nullptr);
  sqlite3_db_config(m_db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
  sqlite3_db_config(m_db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
}

void SqliteDatabase::SetBusyTimeout(int milliseconds) {
  sqlite3_busy_timeout(m_db, milliseconds);
}

Status SqliteDatabase::Execute(const char* sql) {
  char* message = nullptr;
  if (sqlite3_exec(m_db, sql, nullptr, nullptr, &message) != SQLITE_OK) {
    // The message is SQLite's allocation, so it is copied and then freed; freeing null does
    // nothing. Where the text holds several statements, those before the failing one have already
    // run.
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

SqliteStatement::~SqliteStatement() {
  sqlite3_finalize(m_statement);
}

void SqliteStatement::Finalize() {
  sqlite3_finalize(m_statement);
  m_statement = nullptr;
}

Status SqliteStatement::Prepare(SqliteDatabase& db, const char* sql) {
  // Releases any earlier statement, so one object can be prepared again and again without leaking.
  Finalize();
  m_db = db.handle();
  // The length of -1 reads up to the terminating zero. Only the first statement in the text is
  // compiled, and a failure leaves m_statement null.
  if (sqlite3_prepare_v2(m_db, sql, -1, &m_statement, nullptr) != SQLITE_OK) {
    return Status::Failure(db.LastError());
  }
  return Status::Ok();
}

void SqliteStatement::BindInt(int index, std::int64_t value) {
  sqlite3_bind_int64(m_statement, index, value);
}

void SqliteStatement::BindDouble(int index, double value) {
  sqlite3_bind_double(m_statement, index, value);
}

void SqliteStatement::BindText(int index, std::string_view text) {
  sqlite3_bind_text64(m_statement, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}

void SqliteStatement::BindBlob(int index, std::string_view bytes) {
  // An empty blob is still a blob, not NULL: a zero-length pointer is bound as such.
  sqlite3_bind_blob64(m_statement, index, bytes.empty() ? "" : bytes.data(), bytes.size(),
                      SQLITE_TRANSIENT);
}

SqliteStatement::StepResult SqliteStatement::Step() {
  switch (sqlite3_step(m_statement)) {
    case SQLITE_ROW:
      return StepResult::kRow;
    case SQLITE_DONE:
      return StepResult::kDone;
    // Busy, constraint and all other errors end here. LastError tells them apart, and must be read
    // before another call on the connection replaces the message.
    default:
      return StepResult::kFailed;
  }
}

Status SqliteStatement::Run() {
  // One step is enough for a statement that returns no rows, as SQLite carries out its whole work
  // in that step.
  if (Step() == StepResult::kFailed) {
    return Status::Failure(LastError());
  }
  return Status::Ok();
}

std::string SqliteStatement::LastError() const {
  return m_db != nullptr ? sqlite3_errmsg(m_db) : "the statement is not prepared";
}

void SqliteStatement::Reset() {
  sqlite3_reset(m_statement);
  // A reset alone keeps the old parameters; clearing them makes any that is not bound again NULL
  // rather than a value from the previous run.
  sqlite3_clear_bindings(m_statement);
}

std::int64_t SqliteStatement::ColumnInt(int index) const {
  return sqlite3_column_int64(m_statement, index);
}

double SqliteStatement::ColumnDouble(int index) const {
  return sqlite3_column_double(m_statement, index);
}

std::string_view SqliteStatement::ColumnBytes(int index) const {
  // The bytes are asked for before their size, since fetching them may convert the value and
  // change its length. A zero-length blob gives a null pointer, which becomes an empty view.
  const void* bytes = sqlite3_column_blob(m_statement, index);
  const int size = sqlite3_column_bytes(m_statement, index);
  if (bytes == nullptr || size <= 0) {
    return {};
  }
  return {static_cast<const char*>(bytes), static_cast<std::size_t>(size)};
}

SqliteTransaction::~SqliteTransaction() {
  if (m_open) {
    m_db.Execute("ROLLBACK");
  }
}

Status SqliteTransaction::Begin() {
  Status status = m_db.Execute("BEGIN IMMEDIATE");
  // Set only when BEGIN worked, so that the destructor does not roll back a transaction this
  // object did not start.
  m_open = status.ok();
  return status;
}

Status SqliteTransaction::Commit() {
  Status status = m_db.Execute("COMMIT");
  // A failed commit, such as one that found the database busy, leaves m_open set, and the
  // destructor then rolls back.
  if (status.ok()) {
    m_open = false;
  }
  return status;
}

}  // namespace pellimore
