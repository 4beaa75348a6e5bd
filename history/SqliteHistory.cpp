#include "history/SqliteHistory.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>

#include "platform/Clock.h"
#include "platform/Paths.h"
#include "platform/Translate.h"
#include "settings/UserFiles.h"

namespace pellimore {

namespace {

constexpr mode_t kFileMode = 0600;    // the history is the learner's own business
constexpr mode_t kFolderMode = 0700;  // as the XDG base directories ask for new folders
constexpr const char* kFileName = "history.sqlite";

// One step per schema version: kMigrations[v] brings a file of version v to v + 1.
// Version 1 is the first schema; version 2 keeps the characters typed just before each
// miss, which the course drills need; version 3 the correct presses that had no time (the
// first key of an exercise, the first after a Backspace), so that they do not pass for
// presses of 0 ms. An older file's keys all of whose time is 0 had no timed press at all;
// for the others the untimed presses were not kept, and they stay counted as timed.
// Version 4 keeps the names of the exercises that waited in files of their own before they
// could be stored, so that none is stored twice. Version 5 marks the exercises typed faster
// than a person types (a paste); those of an older file count as typed by hand. Version 6
// keeps each exercise's kind, the presses of practice rounds in order (practice is rebuilt
// from them) and the results of timed tests; older exercises are all of the exercise kind.
// Version 7 keeps how much of each exercise was done (HistoryEntry::completion); for the
// exercises of an older file that is not known, and stays NULL: they count as finished, as
// they did, and the export leaves their cell empty.
constexpr const char* kMigrations[SqliteHistory::kSchemaVersion] = {
    "CREATE TABLE exercises ("
    " id INTEGER PRIMARY KEY,"
    " ended_at INTEGER NOT NULL,"
    " user_name TEXT NOT NULL,"
    " exercise_name TEXT NOT NULL,"
    " text_hash TEXT NOT NULL,"
    " layout_name TEXT NOT NULL,"
    " characters_typed INTEGER NOT NULL,"
    " words_typed INTEGER NOT NULL,"
    " errors_made INTEGER NOT NULL,"
    " errors_remaining INTEGER NOT NULL,"
    " accuracy REAL NOT NULL,"
    " elapsed_ms INTEGER NOT NULL,"
    " words_per_minute REAL NOT NULL,"
    " characters_per_minute REAL NOT NULL);"
    "CREATE TABLE key_figures ("
    " exercise_id INTEGER NOT NULL REFERENCES exercises (id) ON DELETE CASCADE,"
    " code INTEGER NOT NULL,"
    " correct INTEGER NOT NULL,"
    " errors INTEGER NOT NULL,"
    " total_time INTEGER NOT NULL,"
    " typed_instead BLOB NOT NULL,"
    " words BLOB NOT NULL,"
    " PRIMARY KEY (exercise_id, code)) WITHOUT ROWID;",

    "ALTER TABLE key_figures ADD COLUMN typed_before BLOB NOT NULL DEFAULT x'';"
    "CREATE INDEX exercises_by_exercise ON exercises (exercise_name, text_hash, id);",

    "ALTER TABLE key_figures ADD COLUMN untimed INTEGER NOT NULL DEFAULT 0;"
    "UPDATE key_figures SET untimed = correct WHERE total_time = 0;",

    "CREATE TABLE kept_exercises (name TEXT PRIMARY KEY) WITHOUT ROWID;",

    "ALTER TABLE exercises ADD COLUMN typed_by_hand INTEGER NOT NULL DEFAULT 1;",

    "ALTER TABLE exercises ADD COLUMN kind TEXT NOT NULL DEFAULT '';"
    "CREATE INDEX exercises_by_kind ON exercises (kind, id);"
    "CREATE TABLE practice_rounds ("
    " exercise_id INTEGER PRIMARY KEY REFERENCES exercises (id) ON DELETE CASCADE,"
    " language TEXT NOT NULL,"
    " layout TEXT NOT NULL,"
    " letters_in_play INTEGER NOT NULL,"
    " presses BLOB NOT NULL);"
    "CREATE INDEX practice_rounds_by_course ON practice_rounds (language, layout, exercise_id);"
    "CREATE TABLE test_results ("
    " exercise_id INTEGER PRIMARY KEY REFERENCES exercises (id) ON DELETE CASCADE,"
    " test TEXT NOT NULL,"
    " net_wpm REAL NOT NULL,"
    " raw_wpm REAL NOT NULL,"
    " accuracy REAL NOT NULL,"
    " consistency REAL NOT NULL);"
    "CREATE INDEX test_results_by_test ON test_results (test, net_wpm);",

    "ALTER TABLE exercises ADD COLUMN completion REAL;",
};

constexpr const char* kInsertEntry =
    "INSERT INTO exercises (ended_at, user_name, exercise_name, text_hash, layout_name,"
    " characters_typed, words_typed, errors_made, errors_remaining, accuracy, elapsed_ms,"
    " words_per_minute, characters_per_minute, typed_by_hand, kind, completion)"
    " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16)";

constexpr const char* kInsertKey =
    "INSERT INTO key_figures (exercise_id, code, correct, errors, total_time, typed_instead,"
    " typed_before, words, untimed) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)";

constexpr const char* kInsertKept = "INSERT OR IGNORE INTO kept_exercises (name) VALUES (?1)";

// Names are read back cut to 1024 characters, so that a file from elsewhere with a column
// of gigabytes costs no more than one of ours. The readings of the exercises a filter
// covers: "%where%" becomes its conditions, with the exercise's name and text hash as ?1 and
// ?2 and the kind as ?5 where it names them.
constexpr const char* kEntries =
    "SELECT id, ended_at, substr(user_name, 1, 1024), substr(exercise_name, 1, 1024),"
    " substr(text_hash, 1, 1024), substr(layout_name, 1, 1024), characters_typed, words_typed,"
    " errors_made, errors_remaining, accuracy, elapsed_ms, words_per_minute,"
    " characters_per_minute, typed_by_hand, substr(kind, 1, 64), completion FROM exercises"
    " %where% ORDER BY id";

constexpr const char* kPoints =
    "SELECT id, ended_at, words_per_minute, accuracy, typed_by_hand, completion FROM exercises"
    " %where% ORDER BY id";

// The exercises are picked newest first, and their figures handed on oldest first. IN
// rather than a join: it makes SQLite look each picked exercise up by the key of
// key_figures instead of walking the whole table. Exercises not typed by hand count in no
// key's figures.
// The tables of counts are read up to one pair for every code (1280 bytes), the words up to
// what kMaxKeyWords words of kMaxWordBytes take (12801 bytes; see KeyRecord::AddWord): the
// figures of a key never grow without bound, whatever the file holds.
static_assert(kRecordedCodes * 5 == 1280);
static_assert(kMaxKeyWords * (kMaxWordBytes + 1) + 1 == 12801);
constexpr const char* kRecentKeys =
    "SELECT exercise_id, code, correct, errors, total_time, substr(typed_instead, 1, 1280),"
    " substr(typed_before, 1, 1280), substr(words, 1, 12801), untimed FROM key_figures"
    " WHERE exercise_id IN (SELECT id FROM exercises WHERE typed_by_hand = 1%and%"
    " ORDER BY id DESC LIMIT ?3 OFFSET ?4)"
    " ORDER BY exercise_id, code";

constexpr const char* kInsertRound =
    "INSERT INTO practice_rounds (exercise_id, language, layout, letters_in_play, presses)"
    " VALUES (?1, ?2, ?3, ?4, ?5)";
constexpr const char* kRounds =
    "SELECT exercise_id, letters_in_play, presses FROM practice_rounds"
    " WHERE language = ?1 AND layout = ?2 ORDER BY exercise_id DESC";

constexpr const char* kInsertTest =
    "INSERT INTO test_results (exercise_id, test, net_wpm, raw_wpm, accuracy, consistency)"
    " VALUES (?1, ?2, ?3, ?4, ?5, ?6)";
constexpr const char* kBestTest =
    "SELECT test, net_wpm, raw_wpm, accuracy, consistency FROM test_results WHERE test = ?1"
    " ORDER BY net_wpm DESC, exercise_id LIMIT 1";

// The query with the filter's conditions in place of "%where%" ("WHERE a AND b") or of
// "%and%" (" AND a AND b", after conditions of the query's own).
std::string Filtered(std::string_view query, const ExerciseFilter& filter) {
  std::string conditions;
  if (filter.oneExercise()) {
    conditions = "exercise_name = ?1 AND text_hash = ?2";
  }
  if (filter.kind) {
    conditions += conditions.empty() ? "kind = ?5" : " AND kind = ?5";
  }
  std::string sql(query);
  for (const std::string_view placeholder :
       {std::string_view("%where%"), std::string_view("%and%")}) {
    if (const std::size_t at = sql.find(placeholder); at != std::string::npos) {
      const std::string joined = conditions.empty()
                                     ? std::string()
                                     : (placeholder == "%where%" ? "WHERE " : " AND ") + conditions;
      sql.replace(at, placeholder.size(), joined);
    }
  }
  return sql;
}

// A table of counts as a blob of (code, count) pairs for the codes counted at all: one
// byte of code, then the count as four bytes, little-endian.
constexpr std::size_t kPairBytes = 5;

std::string EncodeCounts(const CharCounts& counts) {
  std::string bytes;
  for (int code = 0; code < kRecordedCodes; ++code) {
    const auto count = static_cast<std::uint32_t>(counts.m_counts[static_cast<std::size_t>(code)]);
    if (count == 0) {
      continue;
    }
    bytes += static_cast<char>(code);
    for (int shift = 0; shift < 32; shift += 8) {
      bytes += static_cast<char>((count >> shift) & 0xFF);
    }
  }
  return bytes;
}

// The blob as written by EncodeCounts. A file may come from anywhere, so codes without a
// record, negative counts and a cut-off last pair are left out.
void DecodeCounts(std::string_view bytes, CharCounts& counts) {
  counts.m_counts.fill(0);
  for (std::size_t at = 0; at + kPairBytes <= bytes.size(); at += kPairBytes) {
    const int code = static_cast<unsigned char>(bytes[at]);
    std::uint32_t count = 0;
    for (int i = 0; i < 4; ++i) {
      count |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 1 + i])) << (8 * i);
    }
    const auto value = static_cast<std::int32_t>(count);
    if (code < kRecordedCodes && value > 0) {
      counts.m_counts[static_cast<std::size_t>(code)] = value;
    }
  }
}

// A count read back from the file, kept to what the statistics can hold.
std::int32_t CountColumn(const SqliteStatement& statement, int column) {
  const std::int64_t value = statement.ColumnInt(column);
  return static_cast<std::int32_t>(
      std::clamp<std::int64_t>(value, 0, std::numeric_limits<std::int32_t>::max()));
}

// A completion read back from the file: within 0 to 1, and none for NULL or a value that is
// no number at all, which a file from elsewhere may hold.
std::optional<double> CompletionColumn(const SqliteStatement& statement, int column) {
  const std::optional<double> value = statement.ColumnOptionalDouble(column);
  if (!value || std::isnan(*value)) {
    return std::nullopt;
  }
  return std::clamp(*value, 0.0, 1.0);
}

// `format` names the file with its first "%s" and the system's reason with its second.
std::string Describe(const char* format, const std::string& path, int error) {
  return FillIn(Translate(format), {path, std::strerror(error)});
}

// Makes the folder and those above it that are missing.
Status MakeFolders(const std::string& folder) {
  if (folder.empty() || PathIsDirectory(folder)) {
    return Status::Ok();
  }
  const std::string parent = PathRemoveFileSpec(folder);
  if (parent != folder) {
    if (Status status = MakeFolders(parent); !status) {
      return status;
    }
  }
  if (::mkdir(folder.c_str(), kFolderMode) != 0 && errno != EEXIST) {
    return Status::Failure(Describe(N_("cannot make the folder %s: %s"), folder, errno));
  }
  return Status::Ok();
}

// A folder of the user's that others may look into is made private; one of another user's
// is theirs to set (a shared folder is a choice), and the file's own checks still hold.
// Best effort: a read-only file system keeps its modes.
void MakeFolderPrivate(const std::string& folder) {
  struct stat info {};
  if (!folder.empty() && ::stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode) &&
      info.st_uid == ::geteuid() && (info.st_mode & 077) != 0) {
    ::chmod(folder.c_str(), kFolderMode);
  }
}

// What may stand at the path of the history or of the files SQLite keeps beside it: nothing,
// or a regular file of the user's, which is made private when others may read it (or given
// the mode `wanted`). A link is refused, so that no other file becomes a history or has its
// mode changed.
Status CheckOwnFile(const std::string& path, bool& exists, mode_t wanted = 0) {
  struct stat info {};
  exists = false;
  if (::lstat(path.c_str(), &info) != 0) {
    return errno == ENOENT ? Status::Ok()
                           : Status::Failure(Describe(N_("cannot open %s: %s"), path, errno));
  }
  exists = true;
  if (S_ISLNK(info.st_mode)) {
    return Status::Failure(FillIn(Translate("%s is a symbolic link, not a history file"), {path}));
  }
  if (S_ISDIR(info.st_mode)) {
    return Status::Failure(FillIn(Translate("%s is a folder, not a history file"), {path}));
  }
  if (!S_ISREG(info.st_mode)) {
    return Status::Failure(FillIn(Translate("%s is not a regular file"), {path}));
  }
  if (info.st_uid != ::geteuid()) {
    return Status::Failure(FillIn(Translate("%s belongs to another user"), {path}));
  }
  const mode_t mode = info.st_mode & 07777;
  if ((mode & 077) != 0 || (wanted != 0 && mode != wanted)) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd >= 0) {
      ::fchmod(fd, wanted != 0 ? wanted : mode & 0700);
      ::close(fd);
    }
  }
  return Status::Ok();
}

// Checks the history file and the WAL and shared-memory files beside it, and creates the
// history file with the history's own mode when it is missing: SQLite would make it with the
// umask's mode, and gives its WAL and shared-memory files the mode of the file.
Status CheckFiles(const std::string& path) {
  // The two files beside it are SQLite's, made with the mode the file had: one made while
  // the file could only be read would keep the history read-only once it may be written.
  for (const char* companion : {"-wal", "-shm"}) {
    bool exists = false;
    if (Status status = CheckOwnFile(path + companion, exists, kFileMode); !status) {
      return status;
    }
  }
  // Twice: a second Pellimore may make the file between the check and the creation.
  for (int attempt = 0; attempt < 2; ++attempt) {
    bool exists = false;
    if (Status status = CheckOwnFile(path, exists); !status || exists) {
      return status;
    }
    const int fd =
        ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, kFileMode);
    if (fd >= 0) {
      ::close(fd);
      return Status::Ok();
    }
    if (errno != EEXIST) {
      return Status::Failure(Describe(N_("cannot create %s: %s"), path, errno));
    }
  }
  return Status::Ok();
}

// After opening: the path still names a regular file and no link.
Status CheckStillTheFile(const std::string& path) {
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0) {
    return Status::Failure(Describe(N_("cannot open %s: %s"), path, errno));
  }
  if (S_ISLNK(info.st_mode)) {
    return Status::Failure(FillIn(Translate("%s is a symbolic link, not a history file"), {path}));
  }
  if (!S_ISREG(info.st_mode)) {
    return Status::Failure(FillIn(Translate("%s is not a regular file"), {path}));
  }
  return Status::Ok();
}

// Whether a statement can be prepared: the tables and columns it names are there. False
// with `failed` set when the schema could not be read at all.
bool Compiles(SqliteDatabase& db, const char* sql, Status& failed) {
  const int locks = db.lockFailures();
  SqliteStatement statement;
  Status status = statement.Prepare(db, sql);
  const bool compiles = status.ok();
  if (!compiles && db.lockFailures() != locks) {
    failed = std::move(status);
  }
  return compiles;
}

// What a file holds, told apart before anything is written to it.
struct Identity {
  enum class Kind { kEmpty, kOurs, kNewer, kForeign } kind = Kind::kEmpty;
  int version = 0;
};

// Files from before Pellimore marked its histories (schema versions 1 to 3) are told by
// their two tables, with the columns every version has.
Status Identify(SqliteDatabase& db, Identity& identity) {
  // One statement, so that all three come from the same moment: a second Pellimore may be
  // making the file right now.
  SqliteStatement statement;
  if (Status status = statement.Prepare(
          db,
          "SELECT a.application_id, v.user_version, (SELECT count(*) FROM sqlite_schema)"
          " FROM pragma_application_id AS a, pragma_user_version AS v");
      !status) {
    return status;
  }
  if (statement.Step() != SqliteStatement::StepResult::kRow) {
    return Status::Failure(statement.LastError());
  }
  const std::int64_t application = statement.ColumnInt(0);
  const std::int64_t version = statement.ColumnInt(1);
  const std::int64_t objects = statement.ColumnInt(2);
  statement.Finalize();
  identity.version = static_cast<int>(std::clamp<std::int64_t>(version, -1, 1'000'000));
  using Kind = Identity::Kind;
  if (application == SqliteHistory::kApplicationId) {
    identity.kind =
        version > SqliteHistory::kSchemaVersion || version < 0 ? Kind::kNewer : Kind::kOurs;
    return Status::Ok();
  }
  // A database with nothing in it at all (a file just made, by this program or a second
  // one) is taken: there is nothing of anyone's to change.
  if (application == 0 && version == 0 && objects == 0) {
    identity.kind = Kind::kEmpty;
    identity.version = 0;
    return Status::Ok();
  }
  constexpr int kLastUnmarkedVersion = 3;
  identity.kind = Kind::kForeign;
  if (application == 0 && version >= 1 && version <= kLastUnmarkedVersion) {
    Status failed = Status::Ok();
    const bool ours =
        Compiles(db,
                 "SELECT id, ended_at, user_name, exercise_name, text_hash, layout_name,"
                 " words_per_minute, accuracy FROM exercises",
                 failed) &&
        Compiles(db,
                 "SELECT exercise_id, code, correct, errors, total_time, typed_instead, words"
                 " FROM key_figures",
                 failed);
    if (!failed) {
      return failed;
    }
    if (ours) {
      identity.kind = Kind::kOurs;
    }
  }
  return Status::Ok();
}

// Why a file is refused as it is, or Ok for one that may be read and brought forward.
Status Refusal(const Identity& identity, const std::string& name) {
  switch (identity.kind) {
    case Identity::Kind::kNewer:
      return Status::Failure(
          FillIn(Translate("it was written by a newer Pellimore (schema version %s)"),
                 {std::to_string(identity.version)}));
    case Identity::Kind::kForeign:
      return Status::Failure(
          FillIn(Translate("%s is another program's database, not a Pellimore history"), {name}));
    case Identity::Kind::kEmpty:
    case Identity::Kind::kOurs:
      break;
  }
  return Status::Ok();
}

// Reads what the file holds into `identity`; a file that may not be read as it is fails with
// Refusal's reason and sets `refused`.
Status IdentifyAccepted(SqliteDatabase& db, const std::string& name, Identity& identity,
                        bool& refused) {
  if (Status status = Identify(db, identity); !status) {
    return status;
  }
  if (Status refusal = Refusal(identity, name); !refusal) {
    refused = true;
    return refusal;
  }
  return Status::Ok();
}

// Keeps the first kMaxKeyWords entries of a word list read from a file.
void CapWordList(std::string& list) {
  std::size_t at = 0;
  for (int word = 0; word < kMaxKeyWords; ++word) {
    at = list.find(',', at + 1);
    if (at == std::string::npos) {
      return;
    }
  }
  list.resize(at + 1);
}

Status VisitEntries(SqliteStatement& statement,
                    const std::function<void(const HistoryEntry&)>& visit) {
  HistoryEntry entry;
  return statement.ForEachRow([&] {
    entry.id = statement.ColumnInt(0);
    entry.endedAt = static_cast<std::time_t>(statement.ColumnInt(1));
    entry.userName = statement.ColumnBytes(2);
    entry.exerciseName = statement.ColumnBytes(3);
    entry.textHash = statement.ColumnBytes(4);
    entry.layoutName = statement.ColumnBytes(5);
    ExerciseFigures& figures = entry.figures;
    figures.charactersTyped = CountColumn(statement, 6);
    figures.wordsTyped = CountColumn(statement, 7);
    figures.errorsMade = CountColumn(statement, 8);
    figures.errorsRemaining = CountColumn(statement, 9);
    figures.accuracy = statement.ColumnDouble(10);
    figures.elapsedMilliseconds = static_cast<std::uint32_t>(std::clamp<std::int64_t>(
        statement.ColumnInt(11), 0, std::numeric_limits<std::uint32_t>::max()));
    figures.timeForExercise = figures.elapsedMilliseconds * 0.001;
    figures.wordsPerMinute = statement.ColumnDouble(12);
    figures.charactersPerMinute = statement.ColumnDouble(13);
    entry.typedByHand = statement.ColumnInt(14) != 0;
    entry.kind = statement.ColumnBytes(15);
    entry.completion = CompletionColumn(statement, 16);
    visit(entry);
  });
}

}  // namespace

std::string DefaultHistoryPath() {
  const std::string folder = UserFileFoldersFromEnvironment().data;
  return folder.empty() ? std::string() : PathAppend(folder, kFileName);
}

void SqliteHistory::Forget() {
  // Statements belong to the connection they were prepared on.
  m_insertEntry.Finalize();
  m_insertKey.Finalize();
  m_insertKept.Finalize();
  m_db = SqliteDatabase();
  m_writeFailure = Status::Ok();
}

void SqliteHistory::SetBusyTimeout(int milliseconds) {
  m_db.SetBusyTimeout(milliseconds);
}

Status SqliteHistory::OpenCopyOf(std::string_view bytes) {
  Forget();
  SqliteDatabase db;
  if (Status status = db.OpenCopyOf(bytes); !status) {
    return status;
  }
  m_db = std::move(db);
  // TRANSLATORS: a history read from memory, named in its messages where a path would be
  // ("the file is another program's database").
  m_name = TranslateIn("history without a path", "the file");
  if (Status status = Migrate(); !status) {
    m_db = SqliteDatabase();
    return status;
  }
  return Status::Ok();
}

Status SqliteHistory::Open(const std::string& path, int busyTimeoutMs) {
  // A lock can also fail a step at once, where waiting could deadlock (a second Pellimore
  // making the same new file, or switching it to WAL): then the whole opening is tried
  // again, with every lock let go, until the time is up.
  const Tick start = GetTickCount();
  for (int attempt = 0;; ++attempt) {
    bool locked = false;
    Status status = TryOpen(path, busyTimeoutMs, locked);
    if (status || !locked) {
      return status;
    }
    Forget();
    const int waited = static_cast<int>(static_cast<Tick>(GetTickCount() - start));
    if (waited >= busyTimeoutMs) {
      return status;
    }
    constexpr int kRetryWaitMs = 5;
    WaitMilliseconds(std::min(busyTimeoutMs - waited, kRetryWaitMs * std::min(attempt + 1, 4)));
  }
}

Status SqliteHistory::TryOpen(const std::string& path, int busyTimeoutMs, bool& locked) {
  Forget();
  m_name = path;
  const std::string folder = PathRemoveFileSpec(path);
  if (Status status = MakeFolders(folder); !status) {
    return status;
  }
  MakeFolderPrivate(folder);
  if (Status status = CheckFiles(path); !status) {
    return status;
  }
  SqliteDatabase db;
  if (Status status = db.Open(path, false); !status) {
    return status;
  }
  // A link put in the file's place between the check and the opening is refused too.
  if (Status status = CheckStillTheFile(path); !status) {
    return status;
  }
  db.SetBusyTimeout(busyTimeoutMs);
  m_db = std::move(db);
  if (m_db.readOnly()) {
    const int error = ::access(path.c_str(), W_OK) != 0 ? errno : EACCES;
    return OpenForReading(path, busyTimeoutMs,
                          Status::Failure(Describe(N_("cannot write %s: %s"), path, error)),
                          locked);
  }
  const int locks = m_db.lockFailures();
  Status status = Migrate();
  if (status) {
    return status;
  }
  locked = m_db.lockFailures() != locks;
  if (locked || m_refused) {
    return status;
  }
  return OpenForReading(path, busyTimeoutMs, std::move(status), locked);
}

Status SqliteHistory::OpenForReading(const std::string& path, int busyTimeoutMs,
                                     Status whyNotWritable, bool& locked) {
  Forget();
  m_name = path;
  // Without a shared-memory file, which a folder that may not be written cannot get, a file
  // is read as one that nothing changes: nothing can, since nothing can write beside it.
  Identity identity;
  Status status = Status::Ok();
  for (const auto access :
       {SqliteDatabase::Access::kReadOnly, SqliteDatabase::Access::kUnchanging}) {
    SqliteDatabase db;
    status = db.Open(path, false, access);
    if (!status) {
      continue;
    }
    db.SetBusyTimeout(busyTimeoutMs);
    const int locks = db.lockFailures();
    status = Identify(db, identity);
    if (status) {
      m_db = std::move(db);
      break;
    }
    if (db.lockFailures() != locks) {
      locked = true;
      return status;
    }
  }
  if (!status) {
    return whyNotWritable;
  }
  if (Status refused = Refusal(identity, path); !refused) {
    m_refused = true;
    m_db = SqliteDatabase();
    return refused;
  }
  // An older schema is brought forward in a copy in memory, for reading alone; a file with
  // nothing in it reads as an empty history.
  if (identity.kind != Identity::Kind::kOurs || identity.version != kSchemaVersion) {
    std::string bytes;
    if (identity.kind != Identity::Kind::kEmpty) {
      if (Status copied = m_db.Serialize(bytes); !copied) {
        m_db = SqliteDatabase();
        return copied;
      }
    }
    if (Status opened = OpenCopyOf(bytes); !opened) {
      return opened;
    }
  }
  m_writeFailure = std::move(whyNotWritable);
  return Status::Ok();
}

Status SqliteHistory::Migrate() {
  // What the file holds is read before anything is written, so that a file from a newer
  // Pellimore or from another program, or one that is not a database at all, is not changed
  // in the least.
  m_refused = false;
  Identity identity;
  if (Status status = IdentifyAccepted(m_db, m_name, identity, m_refused); !status) {
    return status;
  }
  if (identity.kind != Identity::Kind::kOurs || identity.version != kSchemaVersion) {
    SqliteTransaction transaction(m_db);
    if (Status status = transaction.Begin(); !status) {
      return status;
    }
    // A second Pellimore may have made the file or brought it forward while this one waited.
    if (Status status = IdentifyAccepted(m_db, m_name, identity, m_refused); !status) {
      return status;
    }
    if (identity.kind != Identity::Kind::kOurs || identity.version != kSchemaVersion) {
      for (int version = identity.version; version < kSchemaVersion; ++version) {
        if (Status status = m_db.Execute(kMigrations[version]); !status) {
          return status;
        }
      }
      // A pragma takes no parameters; the numbers are our own constants, not outside text.
      const std::string mark = "PRAGMA application_id = " + std::to_string(kApplicationId) +
                               "; PRAGMA user_version = " + std::to_string(kSchemaVersion);
      if (Status status = m_db.Execute(mark.c_str()); !status) {
        return status;
      }
    }
    if (Status status = transaction.Commit(); !status) {
      return status;
    }
  }
  // Only now, once the file is marked as Pellimore's: WAL lets readers and a writer work at
  // once, and with it NORMAL synchronisation still never corrupts the file and spares a
  // flush to disk on every exercise.
  if (Status status = m_db.Execute("PRAGMA journal_mode = WAL"); !status) {
    return status;
  }
  return m_db.Execute("PRAGMA synchronous = NORMAL");
}

Status SqliteHistory::Add(const HistoryEntry& entry, const CKeyStatistics& keys) {
  return AddAll({{.entry = &entry, .keys = &keys, .keptAs = {}}});
}

Status SqliteHistory::AddAll(const std::vector<Addition>& additions) {
  if (!m_db.isOpen()) {
    return Status::Failure(Translate("the history is not open"));
  }
  if (!m_writeFailure) {
    return m_writeFailure;
  }
  SqliteTransaction transaction(m_db);
  if (Status status = transaction.Begin(); !status) {
    return status;
  }
  for (const Addition& addition : additions) {
    if (!addition.keptAs.empty()) {
      if (!m_insertKept.isPrepared()) {
        if (Status status = m_insertKept.Prepare(m_db, kInsertKept); !status) {
          return status;
        }
      }
      m_insertKept.Reset();
      m_insertKept.BindText(1, addition.keptAs);
      if (Status status = m_insertKept.Run(); !status) {
        return status;
      }
      if (m_db.Changes() == 0) {
        continue;  // stored before
      }
    }
    if (Status status = AddInTransaction(*addition.entry, *addition.keys); !status) {
      return status;
    }
  }
  return transaction.Commit();
}

Status SqliteHistory::AddInTransaction(const HistoryEntry& entry, const CKeyStatistics& keys) {
  if (!m_insertEntry.isPrepared()) {
    if (Status status = m_insertEntry.Prepare(m_db, kInsertEntry); !status) {
      return status;
    }
  }
  if (!m_insertKey.isPrepared()) {
    if (Status status = m_insertKey.Prepare(m_db, kInsertKey); !status) {
      return status;
    }
  }
  const ExerciseFigures& figures = entry.figures;
  SqliteStatement& insertEntry = m_insertEntry;
  insertEntry.Reset();
  insertEntry.BindInt(1, static_cast<std::int64_t>(entry.endedAt));
  insertEntry.BindText(2, entry.userName);
  insertEntry.BindText(3, entry.exerciseName);
  insertEntry.BindText(4, entry.textHash);
  insertEntry.BindText(5, entry.layoutName);
  insertEntry.BindInt(6, figures.charactersTyped);
  insertEntry.BindInt(7, figures.wordsTyped);
  insertEntry.BindInt(8, figures.errorsMade);
  insertEntry.BindInt(9, figures.errorsRemaining);
  insertEntry.BindDouble(10, figures.accuracy);
  insertEntry.BindInt(11, figures.elapsedMilliseconds);
  insertEntry.BindDouble(12, figures.wordsPerMinute);
  insertEntry.BindDouble(13, figures.charactersPerMinute);
  insertEntry.BindInt(14, entry.typedByHand ? 1 : 0);
  insertEntry.BindText(15, entry.kind);
  insertEntry.BindOptionalDouble(16, entry.completion);
  if (Status status = insertEntry.Run(); !status) {
    return status;
  }
  const std::int64_t id = m_db.LastInsertRowId();
  if (Status status = AddRoundOrTest(id, entry); !status) {
    return status;
  }
  for (int code = 0; code < kRecordedCodes; ++code) {
    const KeyRecord& record = keys.m_records[static_cast<std::size_t>(code)];
    if (record.m_correct == 0 && record.m_errors == 0) {
      continue;
    }
    SqliteStatement& insertKey = m_insertKey;
    insertKey.Reset();
    insertKey.BindInt(1, id);
    insertKey.BindInt(2, code);
    insertKey.BindInt(3, record.m_correct);
    insertKey.BindInt(4, record.m_errors);
    insertKey.BindInt(5, record.m_totalTime);
    insertKey.BindBlob(6, EncodeCounts(record.m_typedInstead));
    insertKey.BindBlob(7, EncodeCounts(record.m_typedBefore));
    insertKey.BindBlob(8, record.m_wordList);
    insertKey.BindInt(9, record.m_untimed);
    if (Status status = insertKey.Run(); !status) {
      return status;
    }
  }
  return Status::Ok();
}

Status SqliteHistory::PrepareFiltered(SqliteStatement& statement, const ExerciseFilter& filter,
                                      const char* query) {
  if (!m_db.isOpen()) {
    return Status::Failure(Translate("the history is not open"));
  }
  if (Status status = statement.Prepare(m_db, Filtered(query, filter).c_str()); !status) {
    return status;
  }
  if (filter.oneExercise()) {
    statement.BindText(1, filter.exerciseName);
    statement.BindText(2, filter.textHash);
  }
  if (filter.kind) {
    statement.BindText(5, *filter.kind);
  }
  return Status::Ok();
}

Status SqliteHistory::AddRoundOrTest(std::int64_t id, const HistoryEntry& entry) {
  if (entry.practice) {
    SqliteStatement insert;
    if (Status status = insert.Prepare(m_db, kInsertRound); !status) {
      return status;
    }
    insert.BindInt(1, id);
    insert.BindText(2, entry.practice->language);
    insert.BindText(3, entry.layoutName);
    insert.BindInt(4, entry.practice->lettersInPlay);
    insert.BindBlob(5, EncodePresses(entry.practice->presses));
    if (Status status = insert.Run(); !status) {
      return status;
    }
  }
  if (entry.test) {
    SqliteStatement insert;
    if (Status status = insert.Prepare(m_db, kInsertTest); !status) {
      return status;
    }
    insert.BindInt(1, id);
    insert.BindText(2, entry.test->test);
    insert.BindDouble(3, entry.test->netWordsPerMinute);
    insert.BindDouble(4, entry.test->rawWordsPerMinute);
    insert.BindDouble(5, entry.test->accuracy);
    insert.BindDouble(6, entry.test->consistency);
    if (Status status = insert.Run(); !status) {
      return status;
    }
  }
  return Status::Ok();
}

Status SqliteHistory::ForEachPracticeRound(const std::string& language, const std::string& layout,
                                           const std::function<bool(const StoredRound&)>& visit) {
  if (!m_db.isOpen()) {
    return Status::Failure(Translate("the history is not open"));
  }
  SqliteStatement statement;
  if (Status status = statement.Prepare(m_db, kRounds); !status) {
    return status;
  }
  statement.BindText(1, language);
  statement.BindText(2, layout);
  StoredRound round;
  for (;;) {
    switch (statement.Step()) {
      case SqliteStatement::StepResult::kDone:
        return Status::Ok();
      case SqliteStatement::StepResult::kFailed:
        return Status::Failure(statement.LastError());
      case SqliteStatement::StepResult::kRow:
        break;
    }
    round.exerciseId = statement.ColumnInt(0);
    round.lettersInPlay = static_cast<int>(
        std::clamp<std::int64_t>(statement.ColumnInt(1), 0, std::numeric_limits<int>::max()));
    DecodePresses(statement.ColumnBytes(2), round.presses);
    // The visitor that has read enough leaves the older rounds unread.
    if (!visit(round)) {
      return Status::Ok();
    }
  }
}

Status SqliteHistory::BestTest(const std::string& test, std::optional<TestRecord>& best) {
  best.reset();
  if (!m_db.isOpen()) {
    return Status::Failure(Translate("the history is not open"));
  }
  SqliteStatement statement;
  if (Status status = statement.Prepare(m_db, kBestTest); !status) {
    return status;
  }
  statement.BindText(1, test);
  return statement.ForEachRow([&] {
    best = TestRecord{.test = std::string(statement.ColumnBytes(0)),
                      .netWordsPerMinute = statement.ColumnDouble(1),
                      .rawWordsPerMinute = statement.ColumnDouble(2),
                      .accuracy = statement.ColumnDouble(3),
                      .consistency = statement.ColumnDouble(4)};
  });
}

Status SqliteHistory::ForEachEntry(const ExerciseFilter& filter,
                                   const std::function<void(const HistoryEntry&)>& visit) {
  SqliteStatement statement;
  if (Status status = PrepareFiltered(statement, filter, kEntries); !status) {
    return status;
  }
  return VisitEntries(statement, visit);
}

Status SqliteHistory::ForEachPoint(const ExerciseFilter& filter,
                                   const std::function<void(const ProgressPoint&)>& visit) {
  SqliteStatement statement;
  if (Status status = PrepareFiltered(statement, filter, kPoints); !status) {
    return status;
  }
  return statement.ForEachRow([&] {
    visit({.id = statement.ColumnInt(0),
           .endedAt = static_cast<std::time_t>(statement.ColumnInt(1)),
           .wordsPerMinute = statement.ColumnDouble(2),
           .accuracy = statement.ColumnDouble(3),
           .typedByHand = statement.ColumnInt(4) != 0,
           .endedEarly = EndedEarly(CompletionColumn(statement, 5))});
  });
}

Status SqliteHistory::ForEachKeyRecord(const ExerciseFilter& filter, int skipNewest, int count,
                                       const KeyRecordVisitor& visit) {
  SqliteStatement statement;
  if (Status status = PrepareFiltered(statement, filter, kRecentKeys); !status) {
    return status;
  }
  statement.BindInt(3, std::max(count, 0));
  statement.BindInt(4, std::max(skipNewest, 0));
  // One record reused for every row: it is large (two tables of counts), and each row
  // overwrites every field.
  auto record = std::make_unique<KeyRecord>();
  return statement.ForEachRow([&] {
    const std::int64_t exerciseId = statement.ColumnInt(0);
    const std::int64_t code = statement.ColumnInt(1);
    if (code < 0 || code >= kRecordedCodes) {
      return;
    }
    record->m_correct = CountColumn(statement, 2);
    record->m_errors = CountColumn(statement, 3);
    record->m_totalTime = CountColumn(statement, 4);
    // No more presses without a time than there were correct ones, whatever the file says.
    record->m_untimed = std::min(CountColumn(statement, 8), record->m_correct);
    DecodeCounts(statement.ColumnBytes(5), record->m_typedInstead);
    DecodeCounts(statement.ColumnBytes(6), record->m_typedBefore);
    const std::string_view words = statement.ColumnBytes(7);
    // A list always starts with its comma; anything else is not one of ours.
    record->m_wordList = !words.empty() && words.front() == ',' ? std::string(words) : ",";
    if (record->m_wordList.back() != ',') {
      record->m_wordList += ',';
    }
    CapWordList(record->m_wordList);
    visit(exerciseId, static_cast<int>(code), *record);
  });
}

}  // namespace pellimore
