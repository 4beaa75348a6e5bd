// The history file on a real SQLite database in a scratch folder: what is stored comes back
// whole, the file is private and in WAL mode, older files are brought forward and newer or
// foreign ones left alone, and every failure has its reason and leaves nothing half-written.

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <latch>
#include <string>
#include <thread>
#include <vector>

#include "exercise/TypingExercise.h"
#include "history/History.h"
#include "history/SqliteHistory.h"
#include "platform/MessageBox.h"
#include "tests/history/HistoryTestSupport.h"
#include "tests/reliability/PrivateMounts.h"
#include "tests/results/ResultsTestSupport.h"
#include "tests/support/TypingExerciseEdit.h"
#include "tests/support/Unprivileged.h"

namespace pellimore::test_support {
namespace {

// A flat copy of one key record with only the counts the tests look at: r and y typed instead of
// the key, s and a typed before it. Keys fills it by position, so the order of the fields here has
// to match the order there.
struct StoredKey {
  std::int64_t exerciseId;
  int code;
  std::int32_t correct, errors, totalTime;
  std::int32_t insteadR, insteadY, beforeS, beforeA;
  std::string words;
  std::int32_t untimed;
};

// skip and count are in exercises, counted from the newest, not in key records: one exercise with
// two typed keys gives two elements for a count of 1. The records themselves come oldest exercise
// first, and by key code within an exercise.
std::vector<StoredKey> Keys(HistoryStore& store, int skip = 0, int count = 100) {
  std::vector<StoredKey> keys;
  const Status status = store.ForEachKeyRecord(
      ExerciseFilter::All(), skip, count, [&](std::int64_t id, int code, const KeyRecord& r) {
        keys.push_back({id, code, r.m_correct, r.m_errors, r.m_totalTime,
                        r.m_typedInstead.m_counts['r'], r.m_typedInstead.m_counts['y'],
                        r.m_typedBefore.m_counts['s'], r.m_typedBefore.m_counts['a'], r.m_wordList,
                        r.m_untimed});
      });
  EXPECT_TRUE(status.ok()) << status.reason();
  return keys;
}

using HistoryStoreTest = HistoryFileTest;

TEST_F(HistoryStoreTest, GivesBackEveryFieldOfAnEntryAndTheKeysThatWereTyped) {
  SqliteHistory store;
  OpenStore(store);
  HistoryEntry entry = Entry("34 Prose, \"The ferry\"", 41.5, 97.25);
  // Only the milliseconds are changed; the 61.234 seconds expected below must therefore come from
  // them when the entry is read back.
  entry.figures.elapsedMilliseconds = 61'234;
  Add(store, entry, kMissedT);

  const std::vector<HistoryEntry> entries = Entries(store);
  ASSERT_EQ(entries.size(), 1u);
  const HistoryEntry& back = entries[0];
  EXPECT_EQ(back.id, 1);
  EXPECT_EQ(back.endedAt, entry.endedAt);
  EXPECT_EQ(back.userName, entry.userName);
  EXPECT_EQ(back.exerciseName, entry.exerciseName);
  EXPECT_EQ(back.textHash, entry.textHash);
  EXPECT_EQ(back.layoutName, entry.layoutName);
  EXPECT_EQ(back.figures.charactersTyped, 250);
  EXPECT_EQ(back.figures.wordsTyped, 50);
  EXPECT_EQ(back.figures.errorsMade, 5);
  EXPECT_EQ(back.figures.errorsRemaining, 1);
  EXPECT_DOUBLE_EQ(back.figures.accuracy, 97.25);
  EXPECT_EQ(back.figures.elapsedMilliseconds, 61'234u);
  EXPECT_DOUBLE_EQ(back.figures.timeForExercise, 61.234);
  EXPECT_DOUBLE_EQ(back.figures.wordsPerMinute, 41.5);
  EXPECT_DOUBLE_EQ(back.figures.charactersPerMinute, 207.5);

  const std::vector<StoredKey> keys = Keys(store);
  ASSERT_EQ(keys.size(), 2u) << "only the keys asked for are stored";
  // h is 104 and t is 116, so h comes first although kMissedT lists t first.
  EXPECT_EQ(keys[0].code, 'h');
  EXPECT_EQ(keys[0].correct, 12);
  EXPECT_EQ(keys[0].errors, 0);
  // A word list opens and closes with a comma, and an empty one is a single comma.
  EXPECT_EQ(keys[0].words, ",");
  EXPECT_EQ(keys[0].untimed, 1);
  EXPECT_EQ(keys[1].code, 't');
  EXPECT_EQ(keys[1].correct, 20);
  EXPECT_EQ(keys[1].errors, 3);
  EXPECT_EQ(keys[1].totalTime, 4000);
  EXPECT_EQ(keys[1].insteadR, 2);
  EXPECT_EQ(keys[1].insteadY, 1);
  EXPECT_EQ(keys[1].beforeS, 2);
  EXPECT_EQ(keys[1].beforeA, 1);
  EXPECT_EQ(keys[1].words, ",first,best,");
}

TEST_F(HistoryStoreTest, KeepsATypedExerciseWithItsFiguresAndTheHashOfItsText) {
  ManualClock clock(5000, 1'800'000'000);
  CTypingExercise exercise;
  SetLines(exercise, {"the cat", "sat"}, {}, 0, 0);
  Edit(exercise).m_typedLines.EnsureLines(2);
  EXPECT_FALSE(HasTypedKeys(exercise)) << "nothing typed yet";
  for (const char key : std::string("thw cat")) {
    clock.Advance(200);
    exercise.ProcessChar(static_cast<unsigned char>(key));
  }
  exercise.Finish();
  ASSERT_TRUE(HasTypedKeys(exercise));

  const HistoryEntry entry =
      MakeHistoryEntry(exercise, CurrentTime(), "Ada", "01 Cats", "English (UK)");
  SqliteHistory store;
  OpenStore(store);
  ASSERT_TRUE(store.Add(entry, exercise.keyStats()).ok());
  const std::vector<HistoryEntry> entries = Entries(store);
  ASSERT_EQ(entries.size(), 1u);
  const ExerciseFigures expected = ComputeFigures(exercise);
  EXPECT_EQ(entries[0].endedAt, 1'800'000'000);
  EXPECT_EQ(entries[0].figures.charactersTyped, expected.charactersTyped);
  EXPECT_EQ(entries[0].figures.errorsMade, 1);
  EXPECT_EQ(entries[0].figures.elapsedMilliseconds, expected.elapsedMilliseconds);
  EXPECT_DOUBLE_EQ(entries[0].figures.wordsPerMinute, expected.wordsPerMinute);
  const std::vector<StoredKey> keys = Keys(store);
  ASSERT_FALSE(keys.empty());
  bool missedE = false;
  for (const StoredKey& key : keys) {
    missedE = missedE || (key.code == 'e' && key.errors == 1 && key.words == ",the,");
  }
  EXPECT_TRUE(missedE) << "the e of \"the\" was typed as w";

  CTypingExercise same;
  SetLines(same, {"the cat", "sat"}, {}, 0, 0);
  CTypingExercise changed;
  SetLines(changed, {"the cat", "sit"}, {}, 0, 0);
  CTypingExercise joined;
  SetLines(joined, {"the catsat"}, {}, 0, 0);
  EXPECT_EQ(TextHash(same.sourceLines()), entry.textHash);
  EXPECT_NE(TextHash(changed.sourceLines()), entry.textHash);
  EXPECT_NE(TextHash(joined.sourceLines()), entry.textHash) << "line ends are part of the text";
}

TEST_F(HistoryStoreTest, PicksTheRecentExercisesNewestFirstAndHandsThemOnOldestFirst) {
  SqliteHistory store;
  OpenStore(store);
  for (int i = 1; i <= 5; ++i) {
    // The number serves as both speed and count of right presses, so the count alone tells which
    // exercise a key record came from.
    Add(store, Entry("e" + std::to_string(i), i, 100), {KeyLine('a').Right(i)});
  }
  std::vector<std::int32_t> correct;
  // Of five exercises the newest, 5, is skipped and the next three, 4, 3 and 2, are picked; they
  // are handed on as 2, 3, 4.
  for (const StoredKey& key : Keys(store, 1, 3)) {
    correct.push_back(key.correct);
  }
  EXPECT_EQ(correct, (std::vector<std::int32_t>{2, 3, 4}));
}

TEST_F(HistoryStoreTest, ReadsACopyOfAHistoryFileInMemory) {
  {
    // The store is closed before the bytes are read. In WAL mode new rows can still be in the -wal
    // file, and closing the last connection moves them into the main file; without that the copy
    // could lack both exercises.
    SqliteHistory store;
    OpenStore(store);
    Add(store, Entry("One", 30, 99), kMissedT);
    Add(store, Entry("Two", 35, 98), kMissedT);
  }
  const std::string bytes = ReadBytes(path_);
  ASSERT_FALSE(bytes.empty());
  SqliteHistory copy;
  const Status status = copy.OpenCopyOf(bytes);
  ASSERT_TRUE(status.ok()) << status.reason();
  const std::vector<HistoryEntry> entries = Entries(copy);
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[1].exerciseName, "Two");
  EXPECT_EQ(Keys(copy).size(), 4u);
  EXPECT_EQ(ReadBytes(path_), bytes) << "the file itself is not touched";

  SqliteHistory garbage;
  EXPECT_FALSE(garbage.OpenCopyOf(std::string(4096, 'x')).ok());
}

TEST_F(HistoryStoreTest, MakesAPrivateFileInWalModeInAFolderOfItsOwn) {
  SqliteHistory store;
  OpenStore(store);
  struct stat file {};
  struct stat folder {};
  ASSERT_EQ(::stat(path_.c_str(), &file), 0);
  ASSERT_EQ(::stat(folder_.File("data/pellimore").c_str(), &folder), 0);
  EXPECT_EQ(file.st_mode & 0777, 0600u);
  EXPECT_EQ(folder.st_mode & 0777, 0700u);
  Add(store, Entry("One", 30, 99), kMissedT);
  struct stat wal {};
  ASSERT_EQ(::stat((path_ + "-wal").c_str(), &wal), 0) << "the WAL file is there while open";
  EXPECT_EQ(wal.st_mode & 0777, 0600u);

  RawDatabase raw(path_);
  EXPECT_EQ(raw.Text("PRAGMA journal_mode"), "wal");
  EXPECT_EQ(raw.Text("PRAGMA user_version"), std::to_string(SqliteHistory::kSchemaVersion));
  EXPECT_EQ(raw.Text("PRAGMA application_id"), std::to_string(SqliteHistory::kApplicationId))
      << "marked as Pellimore's";
}

TEST_F(HistoryStoreTest, BringsAFileOfTheFirstSchemaForwardKeepingWhatItHeld) {
  folder_.MakeFolder("data/pellimore");
  {
    RawDatabase raw(path_);
    raw.Execute(kFirstSchema);
  }
  SqliteHistory store;
  OpenStore(store);
  const std::vector<HistoryEntry> entries = Entries(store);
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].exerciseName, "01 Home row");
  EXPECT_EQ(entries[0].kind, kExerciseKind) << "every exercise before the kinds was a file's";
  EXPECT_DOUBLE_EQ(entries[0].figures.wordsPerMinute, 16.0);
  const std::vector<StoredKey> keys = Keys(store);
  ASSERT_EQ(keys.size(), 2u);
  // A key all of whose time was 0 had no timed press; the others keep theirs as timed.
  EXPECT_EQ(keys[0].code, 'h');
  EXPECT_EQ(keys[0].correct, 1);
  EXPECT_EQ(keys[0].untimed, 1);
  EXPECT_EQ(keys[1].code, 't');
  EXPECT_EQ(keys[1].errors, 2);
  EXPECT_EQ(keys[1].totalTime, 1800);
  EXPECT_EQ(keys[1].untimed, 0);
  EXPECT_EQ(keys[1].insteadR, 1);
  EXPECT_EQ(keys[1].insteadY, 1);
  EXPECT_EQ(keys[1].beforeS + keys[1].beforeA, 0) << "the first schema kept no preceding keys";
  EXPECT_EQ(keys[1].words, ",the,");

  Add(store, Entry("Two", 20, 90), kMissedT);
  EXPECT_EQ(Entries(store).size(), 2u);
  EXPECT_EQ(Keys(store, 0, 1).at(1).beforeS, 2);
  EXPECT_EQ(Keys(store, 0, 1).at(0).untimed, 1);
  RawDatabase raw(path_);
  EXPECT_EQ(raw.Text("PRAGMA user_version"), std::to_string(SqliteHistory::kSchemaVersion));
  EXPECT_EQ(raw.Text("PRAGMA application_id"), std::to_string(SqliteHistory::kApplicationId))
      << "a history from before the mark gets it";
}

// Each schema after the first, as the Pellimore of that version brought a file to it: the
// statement that makes version v + 1 of version v is kSchemaSteps[v - 1].
const char* const kSchemaSteps[] = {
    "ALTER TABLE key_figures ADD COLUMN typed_before BLOB NOT NULL DEFAULT x'';"
    "CREATE INDEX exercises_by_exercise ON exercises (exercise_name, text_hash, id);",
    "ALTER TABLE key_figures ADD COLUMN untimed INTEGER NOT NULL DEFAULT 0;"
    "UPDATE key_figures SET untimed = correct WHERE total_time = 0;",
    "CREATE TABLE kept_exercises (name TEXT PRIMARY KEY) WITHOUT ROWID;",
    "ALTER TABLE exercises ADD COLUMN typed_by_hand INTEGER NOT NULL DEFAULT 1;",
    "ALTER TABLE exercises ADD COLUMN kind TEXT NOT NULL DEFAULT '';"
    "CREATE INDEX exercises_by_kind ON exercises (kind, id);"
    "CREATE TABLE practice_rounds (exercise_id INTEGER PRIMARY KEY REFERENCES exercises (id)"
    " ON DELETE CASCADE, language TEXT NOT NULL, layout TEXT NOT NULL,"
    " letters_in_play INTEGER NOT NULL, presses BLOB NOT NULL);"
    "CREATE INDEX practice_rounds_by_course ON practice_rounds (language, layout, exercise_id);"
    "CREATE TABLE test_results (exercise_id INTEGER PRIMARY KEY REFERENCES exercises (id)"
    " ON DELETE CASCADE, test TEXT NOT NULL, net_wpm REAL NOT NULL, raw_wpm REAL NOT NULL,"
    " accuracy REAL NOT NULL, consistency REAL NOT NULL);"
    "CREATE INDEX test_results_by_test ON test_results (test, net_wpm);",
};

// A file of every earlier schema keeps its exercise, whose completion is not known (it counts
// as finished and exports as an empty cell), and takes new exercises with theirs.
TEST_F(HistoryStoreTest, BringsAFileOfEveryEarlierSchemaForwardWithItsCompletionUnknown) {
  for (int version = 1; version < SqliteHistory::kSchemaVersion; ++version) {
    SCOPED_TRACE("schema version " + std::to_string(version));
    ::unlink(path_.c_str());
    ::unlink((path_ + "-wal").c_str());
    ::unlink((path_ + "-shm").c_str());
    folder_.MakeFolder("data/pellimore");
    {
      RawDatabase raw(path_);
      raw.Execute(kFirstSchema);
      for (int step = 1; step < version; ++step) {
        raw.Execute(kSchemaSteps[step - 1]);
      }
      // Versions from 4 on were marked as Pellimore's.
      const std::string mark =
          std::string(version >= 4 ? "PRAGMA application_id = 1349283186;" : "") +
          "PRAGMA user_version = " + std::to_string(version) + ";";
      raw.Execute(mark.c_str());
    }
    SqliteHistory store;
    OpenStore(store);
    HistoryEntry stopped = Entry("02 Top row", 20, 90);
    stopped.completion = 150.0 / 954.0;
    HistoryEntry finished = Entry("03 Bottom row", 25, 95);
    finished.completion = 1.0;
    Add(store, stopped, kMissedT);
    Add(store, finished, kMissedT);

    const std::vector<HistoryEntry> entries = Entries(store);
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].exerciseName, "01 Home row");
    EXPECT_DOUBLE_EQ(entries[0].figures.wordsPerMinute, 16.0);
    EXPECT_FALSE(entries[0].completion.has_value());
    ASSERT_TRUE(entries[1].completion.has_value());
    EXPECT_DOUBLE_EQ(*entries[1].completion, 150.0 / 954.0);
    EXPECT_EQ(entries[2].completion, std::optional<double>(1.0));

    std::vector<bool> early;
    ASSERT_TRUE(store
                    .ForEachPoint(ExerciseFilter::All(),
                                  [&](const ProgressPoint& p) { early.push_back(p.endedEarly); })
                    .ok());
    EXPECT_EQ(early, (std::vector<bool>{false, true, false}));
    RawDatabase raw(path_);
    EXPECT_EQ(raw.Text("PRAGMA user_version"), std::to_string(SqliteHistory::kSchemaVersion));
  }
}

// A completion from a file of elsewhere is kept within 0 and 1.
TEST_F(HistoryStoreTest, ReadsACompletionOutsideItsRangeWithinIt) {
  SqliteHistory store;
  OpenStore(store);
  Add(store, Entry("One", 30, 99), kMissedT);
  {
    RawDatabase raw(path_);
    raw.Execute(
        "INSERT INTO exercises SELECT NULL, ended_at, user_name, exercise_name, text_hash,"
        " layout_name, characters_typed, words_typed, errors_made, errors_remaining, accuracy,"
        " elapsed_ms, words_per_minute, characters_per_minute, typed_by_hand, kind, 7.5"
        " FROM exercises;"
        "INSERT INTO exercises SELECT NULL, ended_at, user_name, exercise_name, text_hash,"
        " layout_name, characters_typed, words_typed, errors_made, errors_remaining, accuracy,"
        " elapsed_ms, words_per_minute, characters_per_minute, typed_by_hand, kind, -2"
        " FROM exercises WHERE id = 1;");
  }
  const std::vector<HistoryEntry> entries = Entries(store);
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[1].completion, std::optional<double>(1.0));
  EXPECT_EQ(entries[2].completion, std::optional<double>(0.0));
}

// Files the store must refuse without changing a byte of them.
struct ForeignFile {
  const char* name;
  std::function<void(const std::string& path)> make;
  const char* reason;
};

const ForeignFile kForeignFiles[] = {
    {.name = "NewerSchema",
     .make =
         [](const std::string& path) {
           RawDatabase raw(path);
           raw.Execute(
               "CREATE TABLE exercises (id INTEGER PRIMARY KEY, future BLOB);"
               "PRAGMA application_id = 1349283186; PRAGMA user_version = 8;");
         },
     .reason = "written by a newer Pellimore (schema version 8)"},
    {.name = "Garbage",
     .make = [](const std::string& path) { WriteBytes(path, std::string(8192, 'x')); },
     .reason = "file is not a database"},
    {.name = "OtherTablesAtVersionZero",
     .make =
         [](const std::string& path) {
           RawDatabase raw(path);
           raw.Execute("CREATE TABLE contacts (name TEXT); INSERT INTO contacts VALUES ('Ada');");
         },
     .reason = "is another program's database, not a Pellimore history"},
    {.name = "ItsOwnExercisesTable",
     .make =
         [](const std::string& path) {
           RawDatabase raw(path);
           raw.Execute("CREATE TABLE exercises (reps INTEGER, weight REAL);");
         },
     .reason = "is another program's database, not a Pellimore history"},
    {.name = "VersionTwoWithoutOurTables",
     .make =
         [](const std::string& path) {
           RawDatabase raw(path);
           raw.Execute("CREATE TABLE notes (body TEXT); PRAGMA user_version = 2;");
         },
     .reason = "is another program's database, not a Pellimore history"},
    {.name = "OurTablesMarkedByAnotherProgram",
     .make =
         [](const std::string& path) {
           RawDatabase raw(path);
           raw.Execute(kFirstSchema);
           raw.Execute("PRAGMA application_id = 1234;");
         },
     .reason = "is another program's database, not a Pellimore history"},
};

// HistoryFileTest is already a test fixture, so only the parameter interface is added;
// TestWithParam would bring in a second Test base class.
class ForeignFileTest : public HistoryFileTest,
                        public ::testing::WithParamInterface<ForeignFile> {};

TEST_P(ForeignFileTest, IsRefusedWithItsReasonLeftExactlyAsItWasAndTheExerciseWaits) {
  folder_.MakeFolder("data/pellimore");
  GetParam().make(path_);
  const std::string before = ReadBytes(path_);

  MessageBoxCatcher messages;
  History history(path_, true);
  const Status status = history.Record(Entry("One", 30, 99), *Statistics(kMissedT));
  EXPECT_FALSE(status.ok());
  EXPECT_NE(status.reason().find(GetParam().reason), std::string::npos) << status.reason();
  EXPECT_EQ(ReadBytes(path_), before);
  EXPECT_FALSE(::access((path_ + "-wal").c_str(), F_OK) == 0) << "no WAL file was made";
  Status why = Status::Ok();
  EXPECT_EQ(history.Store(why), nullptr) << "not even read";
  EXPECT_EQ(ReadBytes(path_), before);
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0].second,
            PendingExercisesText(1, status.reason(), history.pendingFolder()));

  // Once the file is out of the way, the exercise that waited is stored.
  ASSERT_EQ(::rename(path_.c_str(), (path_ + ".theirs").c_str()), 0);
  EXPECT_TRUE(history.StorePending().ok());
  EXPECT_EQ(history.pendingCount(), 0);
  EXPECT_EQ(EntryCount(path_), 1u);
  EXPECT_EQ(ReadBytes(path_ + ".theirs"), before);
}

INSTANTIATE_TEST_SUITE_P(Files, ForeignFileTest, ::testing::ValuesIn(kForeignFiles),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HistoryStoreTest, ALockHeldByASecondConnectionFailsTheAddAndLeavesNothingOfIt) {
  SqliteHistory store;
  OpenStore(store, 0);
  RawDatabase other(path_);
  // In WAL mode an exclusive transaction keeps out other writers but not readers, so what fails
  // here is the write of Add.
  other.Execute("BEGIN EXCLUSIVE");
  const Status locked = store.Add(Entry("One", 30, 99), *Statistics(kMissedT));
  EXPECT_FALSE(locked.ok());
  EXPECT_NE(locked.reason().find("locked"), std::string::npos) << locked.reason();
  other.Execute("ROLLBACK");

  Add(store, Entry("Two", 30, 99), kMissedT);
  const std::vector<HistoryEntry> entries = Entries(store);
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].exerciseName, "Two");
  // Both records belong to the second exercise; a half-stored first one would have left two more.
  EXPECT_EQ(Keys(store).size(), 2u);
}

TEST_F(HistoryStoreTest, TwoProgramsStoringAtTheSameMomentBothGetEveryExerciseStored) {
  constexpr int kEach = 25;
  {
    // The file is made and closed first, so that the two writers compete over adding exercises and
    // not over creating the tables.
    SqliteHistory made;
    OpenStore(made);
  }
  // Both threads open the file before either stores anything, which makes their writes overlap.
  std::latch start(2);
  // Each thread writes only to its own list, and the lists are read after both joins, so no lock
  // is needed.
  std::vector<Status> failures[2];
  auto writer = [&](int which) {
    SqliteHistory store;
    Status status = store.Open(path_);
    // Reached even if the open failed: a thread that left early would keep the other waiting at
    // the latch for ever.
    start.arrive_and_wait();
    for (int i = 0; i < kEach && status.ok(); ++i) {
      status = store.Add(Entry("writer" + std::to_string(which), i, 100), *Statistics(kMissedT));
    }
    if (!status.ok()) {
      failures[which].push_back(status);
    }
  };
  std::thread first(writer, 0);
  std::thread second(writer, 1);
  first.join();
  second.join();
  for (const auto& list : failures) {
    for (const Status& failure : list) {
      ADD_FAILURE() << failure.reason();
    }
  }
  EXPECT_EQ(EntryCount(path_), 2u * kEach);
}

TEST_F(HistoryStoreTest, AFolderThatMayNotBeWrittenGivesItsReason) {
  const std::string locked = folder_.MakeFolder("locked");
  ASSERT_TRUE(GiveToUnprivilegedUser(folder_.path()));
  ASSERT_TRUE(GiveToUnprivilegedUser(locked));
  // Mode 0500 lets the owner list and enter the folder but not create anything in it. Root is not
  // bound by these bits, so the check runs as an unprivileged user, to whom the parent folder is
  // given as well so that the path can be reached.
  ASSERT_EQ(::chmod(locked.c_str(), 0500), 0);
  const std::string why = RunUnprivileged([&] {
    SqliteHistory store;
    const Status status = store.Open(locked + "/pellimore/history.sqlite");
    EXPECT_FALSE(status.ok());
    EXPECT_NE(status.reason().find("Permission denied"), std::string::npos) << status.reason();
  });
  if (!why.empty()) {
    GTEST_SKIP() << why;
  }
}

TEST_F(HistoryStoreTest, AFullDiskFailsTheAddWholeAndKeepsTheExercisesBefore) {
  std::string why;
  if (!EnterPrivateMountNamespace(why)) {
    GTEST_SKIP() << why;
  }
  const std::string disk = folder_.MakeFolder("data/pellimore");
  constexpr long kDiskBytes = 160 * 1024;
  ASSERT_EQ(MountSmallTmpfs(disk, kDiskBytes), "");
  // Every printable key with a few words: some kilobytes an exercise.
  std::vector<KeyLine> heavy;
  for (char key = '!'; key <= '~'; ++key) {
    heavy.push_back(KeyLine(key).Right(3, 600).Missed(
        "abc", "def", {std::string(30, key) + "1", std::string(30, key) + "2"}));
  }
  Status status = Status::Ok();
  std::size_t stored = 0;
  {
    SqliteHistory store;
    OpenStore(store);
    constexpr int kEnoughToFill = 200;
    for (int i = 0; i < kEnoughToFill && status.ok(); ++i) {
      status = store.Add(Entry("Fill", i, 100), *Statistics(heavy));
      stored += status.ok() ? 1 : 0;
    }
    EXPECT_FALSE(status.ok()) << "the disk never filled";
    EXPECT_NE(status.reason().find("full"), std::string::npos) << status.reason();
    EXPECT_EQ(Entries(store).size(), stored);
    EXPECT_EQ(Keys(store, 0, kEnoughToFill).size(), stored * heavy.size());
  }
  EXPECT_GT(stored, 0u);
  EXPECT_EQ(EntryCount(path_), stored);
  Unmount(disk);
}

HistoryEntry Round(const std::string& layout, const std::string& language, int lettersInPlay,
                   std::vector<Press> presses) {
  HistoryEntry entry = Entry("Practice", 30, 95);
  entry.kind = kPracticeKind;
  entry.layoutName = layout;
  entry.practice = PracticeRoundRecord{
      .language = language, .lettersInPlay = lettersInPlay, .presses = std::move(presses)};
  return entry;
}

struct PressCase {
  const char* name;
  Press stored;
  Press read;
};

TEST_F(HistoryStoreTest, KeepsTheRoundsPressesInOrderAndReadsThemNewestRoundFirst) {
  const PressCase kPresses[] = {
      {"timed", {.interval = 250, .expected = 'a'}, {.interval = 250, .expected = 'a'}},
      {"untimed", {.expected = 'b'}, {.expected = 'b'}},
      {"wrong", {.expected = 'c', .wrong = true}, {.expected = 'c', .wrong = true}},
      {"a byte above 127", {.interval = 0, .expected = 0xE9}, {.interval = 0, .expected = 0xE9}},
      {"longer than kept, cut but still far over 12 s",
       {.interval = 90'000, .expected = 'd'},
       {.interval = 0x7FFE, .expected = 'd'}},
      {"a wrong press with a time keeps both",
       {.interval = 100, .expected = 'e', .wrong = true},
       {.interval = 100, .expected = 'e', .wrong = true}},
  };
  std::vector<Press> presses;
  for (const PressCase& c : kPresses) {
    presses.push_back(c.stored);
  }
  SqliteHistory store;
  OpenStore(store);
  Add(store, Round("US QWERTY", "en", 6, presses), kMissedT);
  Add(store, Entry("An exercise", 30, 95), kMissedT);
  Add(store, Round("US QWERTY", "fr", 8, {}), kMissedT);
  Add(store, Round("Colemak", "en", 9, {}), kMissedT);
  Add(store, Round("US QWERTY", "en", 7, {{.interval = 300, .expected = 'z'}}), kMissedT);

  std::vector<StoredRound> rounds;
  const auto read = [&](int most) {
    rounds.clear();
    const Status status =
        store.ForEachPracticeRound("en", "US QWERTY", [&](const StoredRound& round) {
          rounds.push_back(round);
          return static_cast<int>(rounds.size()) < most;
        });
    EXPECT_TRUE(status.ok()) << status.reason();
  };
  read(10);
  ASSERT_EQ(rounds.size(), 2u);
  EXPECT_EQ(rounds[0].lettersInPlay, 7);
  EXPECT_EQ(rounds[1].lettersInPlay, 6);
  ASSERT_EQ(rounds[1].presses.size(), std::size(kPresses));
  for (std::size_t i = 0; i < std::size(kPresses); ++i) {
    SCOPED_TRACE(kPresses[i].name);
    const Press& got = rounds[1].presses[i];
    EXPECT_EQ(got.expected, kPresses[i].read.expected);
    EXPECT_EQ(got.interval, kPresses[i].read.interval);
    EXPECT_EQ(got.wrong, kPresses[i].read.wrong);
  }
  // A visitor that has enough stops the reading.
  read(1);
  EXPECT_EQ(rounds.size(), 1u);
}

TEST_F(HistoryStoreTest, FiltersByKindAndKeepsTheBestTestOfEachKind) {
  SqliteHistory store;
  OpenStore(store);
  const auto test = [](const std::string& kind, double net) {
    HistoryEntry entry = Entry("Test", net, 97);
    entry.kind = kTestKind;
    entry.test = TestRecord{.test = kind,
                            .netWordsPerMinute = net,
                            .rawWordsPerMinute = net + 2,
                            .accuracy = 97,
                            .consistency = 80};
    return entry;
  };
  Add(store, Entry("An exercise", 30, 95), kMissedT);
  Add(store, test("60s-200-en", 41), kMissedT);
  Add(store, test("60s-200-en", 47), kMissedT);
  Add(store, test("15s-200-en", 60), kMissedT);
  Add(store, test("60s-200-en", 44), kMissedT);
  Add(store, Round("US QWERTY", "en", 6, {}), kMissedT);

  struct KindCase {
    std::optional<std::string> kind;
    std::vector<double> speeds;
  };
  const KindCase kKinds[] = {
      {std::nullopt, {30, 41, 47, 60, 44, 30}},
      {kExerciseKind, {30}},
      {kTestKind, {41, 47, 60, 44}},
      {kPracticeKind, {30}},
  };
  for (const KindCase& c : kKinds) {
    SCOPED_TRACE(c.kind.value_or("any"));
    std::vector<double> speeds;
    ExerciseFilter filter;
    filter.kind = c.kind;
    EXPECT_TRUE(store
                    .ForEachPoint(
                        filter, [&](const ProgressPoint& p) { speeds.push_back(p.wordsPerMinute); })
                    .ok());
    EXPECT_EQ(speeds, c.speeds);
  }
  std::size_t testKeys = 0;
  EXPECT_TRUE(store
                  .ForEachKeyRecord(ExerciseFilter::OfKind(kTestKind), 0, 2,
                                    [&](std::int64_t, int, const KeyRecord&) { ++testKeys; })
                  .ok());
  EXPECT_EQ(testKeys, 2 * kMissedT.size()) << "the two newest tests";

  std::optional<TestRecord> best;
  ASSERT_TRUE(store.BestTest("60s-200-en", best).ok());
  ASSERT_TRUE(best.has_value());
  EXPECT_EQ(best->netWordsPerMinute, 47);
  EXPECT_EQ(best->rawWordsPerMinute, 49);
  ASSERT_TRUE(store.BestTest("120s-prose-en", best).ok());
  EXPECT_FALSE(best.has_value());
}

TEST_F(HistoryStoreTest, SwitchedOffItKeepsNothingAndMakesNoFile) {
  History history(path_, false);
  // With the history switched off, Record reports success though nothing is kept, since there is
  // no failure to tell the typist. Asking for the store gives null together with a reason.
  EXPECT_TRUE(history.Record(Entry("One", 30, 99), *Statistics(kMissedT)).ok());
  Status why = Status::Ok();
  EXPECT_EQ(history.Store(why), nullptr);
  EXPECT_FALSE(why.ok());
  EXPECT_NE(::access(path_.c_str(), F_OK), 0);
}

TEST_F(HistoryStoreTest, OpensTheFileOnlyWhenFirstNeededAndTellsOnceThatExercisesWait) {
  folder_.MakeFolder("data/pellimore");
  WriteBytes(path_, std::string(8192, 'x'));
  MessageBoxCatcher messages;
  History history(path_, true);
  EXPECT_TRUE(history.StorePending().ok()) << "nothing waits, so nothing is opened";
  EXPECT_TRUE(messages.shown.empty());
  EXPECT_FALSE(history.Record(Entry("One", 30, 99), *Statistics(kMissedT)).ok());
  EXPECT_FALSE(history.Record(Entry("Two", 30, 99), *Statistics(kMissedT)).ok());
  EXPECT_EQ(history.pendingCount(), 2);
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0].first, kAppTitle);
  EXPECT_EQ(messages.shown[0].second,
            "1 exercise waits to be saved in the history: file is not a database. It is kept in " +
                path_ + "-pending and saved as soon as the history can be written.");

  // Once the file is sound again, the next exercise is stored, after those that waited.
  ASSERT_EQ(::unlink(path_.c_str()), 0);
  EXPECT_TRUE(history.Record(Entry("Three", 30, 99), *Statistics(kMissedT)).ok());
  EXPECT_EQ(history.pendingCount(), 0);
  SqliteHistory store;
  OpenStore(store);
  std::vector<std::string> names;
  for (const HistoryEntry& entry : Entries(store)) {
    names.push_back(entry.exerciseName);
  }
  EXPECT_EQ(names, (std::vector<std::string>{"One", "Two", "Three"}));
  EXPECT_EQ(messages.shown.size(), 1u);
}

}  // namespace
}  // namespace pellimore::test_support
