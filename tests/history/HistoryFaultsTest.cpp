// Nothing the learner typed is lost, nothing of anyone else's is touched, nothing freezes:
// the history when several programs make it at once, when it is locked, full, read-only or
// foreign, when links stand in its place, and when a file holds far more than a history
// would. Real files in a scratch folder; the clock seam stands in for waiting.

#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "history/History.h"
#include "history/PendingExercises.h"
#include "history/Progress.h"
#include "history/SqliteHistory.h"
#include "platform/ManualClock.h"
#include "platform/MessageBox.h"
#include "tests/history/HistoryTestSupport.h"
#include "tests/reliability/PrivateMounts.h"
#include "tests/results/ResultsTestSupport.h"
#include "tests/support/Unprivileged.h"

namespace pellimore::test_support {
namespace {

using HistoryFaultsTest = HistoryFileTest;

// Puts a history through locks, full disks, missing permissions, links and oversized rows, and
// checks what becomes of the exercises. The path under test is mostly History::Record: it stores
// the exercise, or on failure keeps it as a file in the pending folder and tells the learner; a
// later Record or StorePending moves the waiting ones into the store. File modes are tested as an
// unprivileged user, full and read-only disks as mounts in a private namespace, and these tests
// are skipped where the machine allows neither. The PendingExercises tests check the text of the
// waiting files without a store.
std::vector<std::string> Names(HistoryStore& store) {
  std::vector<std::string> names;
  for (const HistoryEntry& entry : Entries(store)) {
    names.push_back(entry.exerciseName);
  }
  return names;
}

// A folder that cannot be opened gives the same empty list as an empty one. The order is whatever
// readdir returns, so compare the number of names, not their sequence.
std::vector<std::string> FilesIn(const std::string& folder) {
  std::vector<std::string> names;
  if (DIR* dir = ::opendir(folder.c_str())) {
    while (const dirent* entry = ::readdir(dir)) {
      if (std::string(entry->d_name) != "." && std::string(entry->d_name) != "..") {
        names.emplace_back(entry->d_name);
      }
    }
    ::closedir(dir);
  }
  return names;
}

// The mode is that of the path itself: lstat does not follow a link. The mask drops the file type
// and keeps the permission bits, so 0100600 is returned as 0600.
mode_t ModeOf(const std::string& path) {
  struct stat info {};
  EXPECT_EQ(::lstat(path.c_str(), &info), 0) << path;
  return info.st_mode & 07777;
}

// Every key that can be typed, each missed in two long words: some kilobytes an exercise.
std::vector<KeyLine> HeavyKeys() {
  std::vector<KeyLine> heavy;
  // From '!' (33) to '~' (126) there are 94 keys, and two words of 31 bytes each make 5,828 bytes
  // of words alone. The digit at the end keeps the two words of a key distinct, as a key keeps a
  // word only once.
  for (char key = '!'; key <= '~'; ++key) {
    heavy.push_back(KeyLine(key).Right(3, 600).Missed(
        "abc", "def", {std::string(30, key) + "1", std::string(30, key) + "2"}));
  }
  return heavy;
}

// --- Several programs at once

TEST_F(HistoryFaultsTest, EightProgramsEndingTheirFirstExercisesIntoAMissingHistoryStoreAll) {
  constexpr int kRounds = 50;
  constexpr int kPrograms = 8;
  for (int round = 0; round < kRounds; ++round) {
    // Each round has a path of its own, and its folders are missing too. The programs therefore
    // race to make the folders, the file and its tables, not only to add a row.
    const std::string path =
        folder_.File("round" + std::to_string(round) + "/pellimore/history.sqlite");
    // The programs wait on a pipe and all start when it closes.
    int start[2];
    ASSERT_EQ(::pipe(start), 0);
    // Buffered output is written out before the fork, or each child would hold a copy that it
    // could write again.
    std::fflush(nullptr);
    std::vector<pid_t> programs;
    for (int i = 0; i < kPrograms; ++i) {
      const pid_t pid = ::fork();
      ASSERT_GE(pid, 0);
      if (pid == 0) {
        ::close(start[1]);
        char byte = 0;
        // The read returns 0 only when no process holds the writing end any more. That is why each
        // child closes its own copy first, and why none starts before all eight are forked and the
        // parent has closed its end. A failed read, such as an interrupted one, is tried again.
        while (::read(start[0], &byte, 1) < 0) {
        }
        SqliteHistory store;
        Status status = store.Open(path);
        if (status) {
          status = store.Add(Entry("Program " + std::to_string(i), 30, 99), *Statistics(kMissedT));
        }
        // An expectation that fails in a child would not reach the parent's test, so the reason
        // goes to stderr and the result into the exit code. The child leaves by _exit, which runs
        // no exit handlers and flushes none of the parent's streams.
        if (!status) {
          std::fprintf(stderr, "round %d, program %d: %s\n", round, i, status.reason().c_str());
        }
        ::_exit(status ? 0 : 1);
      }
      programs.push_back(pid);
    }
    ::close(start[0]);
    ::close(start[1]);
    int failed = 0;
    for (const pid_t pid : programs) {
      int status = 0;
      ASSERT_EQ(::waitpid(pid, &status, 0), pid);
      // The exit code means something only after a normal exit, so WIFEXITED is asked first; a
      // program ended by a signal counts as failed.
      failed += WIFEXITED(status) && WEXITSTATUS(status) == 0 ? 0 : 1;
    }
    EXPECT_EQ(failed, 0) << "round " << round;
    // Eight rows exactly: fewer would be an exercise lost, more one stored twice.
    EXPECT_EQ(EntryCount(path), static_cast<std::size_t>(kPrograms)) << "round " << round;
    // One failing round is enough to read; the other rounds would only repeat its messages.
    if (HasFailure()) {
      return;
    }
  }
}

// --- A history that cannot be written for a while

TEST_F(HistoryFaultsTest, AHistoryLockedForTenSecondsNeverHoldsUpTheEndOfAnExercise) {
  {
    // The file is made and closed first, so that the lock below meets a finished history and not
    // one still being created.
    SqliteHistory made;
    OpenStore(made);
  }
  ManualClock clock;
  MessageBoxCatcher messages;
  History history(path_, true);
  RawDatabase other(path_);
  // The second connection holds the write lock until its COMMIT, so each attempt to store in
  // between is refused as locked.
  other.Execute("BEGIN EXCLUSIVE");
  // Three exercises end while the lock is held, ten seconds in all.
  for (int i = 0; i < 3; ++i) {
    // Time is read from the manual clock, so this measures the waiting that Record asks for and
    // not how fast the machine is.
    const Tick before = clock.now();
    const Status status =
        history.Record(Entry("Locked " + std::to_string(i), 30, 99), *Statistics(kMissedT));
    EXPECT_LE(clock.now() - before, 100u) << "the program answers within 100 ms";
    EXPECT_FALSE(status.ok());
    EXPECT_NE(status.reason().find("locked"), std::string::npos) << status.reason();
    // Three steps of 3,300 make 9,900 ms; with up to 100 ms of waiting in each Record that is
    // about ten seconds.
    clock.Advance(3'300);
  }
  EXPECT_EQ(history.pendingCount(), 3);
  ASSERT_EQ(messages.shown.size(), 1u) << "told once";
  // The message speaks of one exercise although three wait by now: it was shown at the first
  // failure and not again.
  EXPECT_EQ(messages.shown[0].second,
            PendingExercisesText(1, "database is locked", history.pendingFolder()));

  other.Execute("COMMIT");
  // One successful Record also clears the backlog, and the waiting exercises go in before the new
  // one. The names below therefore stand in the order in which the exercises ended.
  ASSERT_TRUE(history.Record(Entry("Free", 30, 99), *Statistics(kMissedT)).ok());
  EXPECT_EQ(history.pendingCount(), 0);
  Status why = Status::Ok();
  HistoryStore* store = history.Store(why);
  ASSERT_NE(store, nullptr) << why.reason();
  EXPECT_EQ(Names(*store), (std::vector<std::string>{"Locked 0", "Locked 1", "Locked 2", "Free"}));
  std::size_t keys = 0;
  ASSERT_TRUE(store
                  ->ForEachKeyRecord(ExerciseFilter::All(), 0, 10,
                                     [&](std::int64_t, int, const KeyRecord&) { ++keys; })
                  .ok());
  // Four exercises of two keys each. Had the waiting ones come back without their keys, only 2
  // would be counted.
  EXPECT_EQ(keys, 8u) << "every exercise with its keys";
  EXPECT_EQ(messages.shown.size(), 1u);
}

TEST_F(HistoryFaultsTest, ExercisesThatWaitedAreStoredAtTheNextStart) {
  {
    SqliteHistory made;
    OpenStore(made);
  }
  ManualClock clock;
  {
    MessageBoxCatcher messages;
    History first(path_, true);
    RawDatabase other(path_);
    other.Execute("BEGIN EXCLUSIVE");
    EXPECT_FALSE(first.Record(Entry("One", 30, 99), *Statistics(kMissedT)).ok());
    EXPECT_FALSE(first.Record(Entry("Two", 30, 99), *Statistics(kMissedT)).ok());
    // The lock goes, but nothing is recorded after it. The two exercises thus remain files when
    // this history is closed, and only the next start can store them.
    other.Execute("COMMIT");
  }
  History next(path_, true);
  // A new History finds the waiting exercises by looking in the folder; nothing is carried over
  // from the first one.
  EXPECT_EQ(next.pendingCount(), 2);
  EXPECT_TRUE(next.StorePending().ok());
  EXPECT_EQ(next.pendingCount(), 0);
  EXPECT_EQ(EntryCount(path_), 2u);
}

TEST_F(HistoryFaultsTest, AnExerciseThatMetAReadOnlyHistoryIsStoredOnceItMayBeWritten) {
  {
    SqliteHistory store;
    OpenStore(store);
    Add(store, Entry("One", 30, 99), kMissedT);
  }
  // The whole chain of folders and the file change hands. Otherwise the attempt could fail on a
  // folder that may not be entered, or because the history belongs to another user, and not on the
  // mode set below.
  for (const std::string& own :
       {folder_.path(), folder_.File("data"), folder_.File("data/pellimore"), path_}) {
    ASSERT_TRUE(GiveToUnprivilegedUser(own)) << own;
  }
  ASSERT_EQ(::chmod(path_.c_str(), 0400), 0);
  // Root may write a file whatever its mode says, so the body runs as an ordinary user. A reason
  // comes back when that is not possible here, and the test is then skipped.
  const std::string why = RunUnprivileged([&] {
    MessageBoxCatcher messages;
    History history(path_, true);
    const Status status = history.Record(Entry("Two", 30, 99), *Statistics(kMissedT));
    EXPECT_FALSE(status.ok());
    EXPECT_NE(status.reason().find("Permission denied"), std::string::npos) << status.reason();
    EXPECT_EQ(history.pendingCount(), 1);
    EXPECT_EQ(messages.shown.size(), 1u);
    Status readable = Status::Ok();
    HistoryStore* store = history.Store(readable);
    ASSERT_NE(store, nullptr) << readable.reason();
    // The second exercise is not in this list: it waits in the pending folder while the history
    // can only be read.
    EXPECT_EQ(Names(*store), std::vector<std::string>{"One"}) << "still read";

    // The unprivileged user owns the file by now and so may change its mode without root.
    ASSERT_EQ(::chmod(path_.c_str(), 0600), 0);
    const Status stored = history.Record(Entry("Three", 30, 99), *Statistics(kMissedT));
    EXPECT_TRUE(stored.ok()) << stored.reason();
    EXPECT_EQ(history.pendingCount(), 0);
    store = history.Store(readable);
    ASSERT_NE(store, nullptr) << readable.reason();
    EXPECT_EQ(Names(*store), (std::vector<std::string>{"One", "Two", "Three"}));
  });
  if (!why.empty()) {
    GTEST_SKIP() << why;
  }
}

TEST_F(HistoryFaultsTest, AnExerciseThatMetAFullDiskIsStoredOnceThereIsRoomAgain) {
  std::string why;
  if (!EnterPrivateMountNamespace(why)) {
    GTEST_SKIP() << why;
  }
  const std::string disk = folder_.MakeFolder("data/pellimore");
  ASSERT_EQ(MountSmallTmpfs(disk, 256 * 1024), "");
  // The pending folder on a disk of its own, so that only the history's disk is full.
  const std::string pending = PendingFolderOf(path_);
  // The folder is made after the small disk is mounted; made before, it would be hidden beneath
  // the mount.
  ASSERT_EQ(::mkdir(pending.c_str(), 0700), 0);
  ASSERT_EQ(MountSmallTmpfs(pending, 1024 * 1024), "");
  const std::vector<KeyLine> heavy = HeavyKeys();
  {
    History history(path_, true);
    // The history is created while there is still room, so the failure below is that of adding an
    // exercise and not of making the file.
    ASSERT_TRUE(history.Record(Entry("Before", 30, 99), *Statistics(heavy)).ok());
    const std::string ballast = disk + "/ballast";
    const int fd = ::open(ballast.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(fd, 0);
    const std::string block(4096, 'b');
    // Writes blocks of 4 KiB until one fails, which leaves the disk without room for the history
    // to grow.
    while (::write(fd, block.data(), block.size()) > 0) {
    }
    ::close(fd);

    MessageBoxCatcher messages;
    // The heavy keys matter here: a small exercise could fit into pages that the file already has,
    // and would be stored in spite of the full disk.
    const Status full = history.Record(Entry("Full", 30, 99), *Statistics(heavy));
    EXPECT_FALSE(full.ok());
    EXPECT_NE(full.reason().find("full"), std::string::npos) << full.reason();
    EXPECT_EQ(history.pendingCount(), 1);
    EXPECT_EQ(messages.shown.size(), 1u);

    // The ballast is closed already, so removing its name gives its room back at once.
    ASSERT_EQ(::unlink(ballast.c_str()), 0);
    const Status after = history.Record(Entry("After", 30, 99), *Statistics(heavy));
    EXPECT_TRUE(after.ok()) << after.reason();
    EXPECT_EQ(history.pendingCount(), 0);
  }
  SqliteHistory store;
  OpenStore(store);
  EXPECT_EQ(Names(store), (std::vector<std::string>{"Before", "Full", "After"}));
  // The inner disk goes first, as a disk with another mounted on it is busy.
  Unmount(pending);
  Unmount(disk);
}

// --- A history that may be read but not written

// What a history that cannot be written holds.
enum class Held { kOneExercise, kFirstSchema, kNothing };

struct ReadOnlyCase {
  const char* name;
  // Makes the history unwritable.
  std::function<void(const std::string& path, const std::string& folder)> lock;
  // Such a case runs in this process and not as the unprivileged user, since a disk mounted
  // read-only refuses writes from root as well.
  bool needsPrivateMounts;
  // Decides what is written before the lock is put on, and so which names must be read back.
  Held held;
};

const auto kReadOnlyFile = [](const std::string& path, const std::string&) {
  ::chmod(path.c_str(), 0400);
};

// In a folder of mode 0500 the history file itself could still be written, but nothing can be
// created beside it, and SQLite keeps its journal there. The case with a mount stands last, so the
// others run before the private namespace is entered.
const ReadOnlyCase kReadOnlyCases[] = {
    {"ReadOnlyFile", kReadOnlyFile, false, Held::kOneExercise},
    {"ReadOnlyFolder",
     [](const std::string&, const std::string& folder) { ::chmod(folder.c_str(), 0500); }, false,
     Held::kOneExercise},
    {"ReadOnlyFileOfTheFirstSchema", kReadOnlyFile, false, Held::kFirstSchema},
    {"ReadOnlyEmptyFile", kReadOnlyFile, false, Held::kNothing},
    {"ReadOnlyDisk",
     [](const std::string&, const std::string& folder) { EXPECT_EQ(MountReadOnly(folder), ""); },
     true, Held::kOneExercise},
};

TEST_F(HistoryFaultsTest, AHistoryThatCannotBeWrittenIsStillReadAndLeftAsItWas) {
  for (const ReadOnlyCase& c : kReadOnlyCases) {
    SCOPED_TRACE(c.name);
    ScratchFolder scratch;
    const std::string folder = scratch.MakeFolder("pellimore");
    const std::string path = folder + "/history.sqlite";
    std::vector<std::string> expected;
    if (c.held == Held::kFirstSchema) {
      // Written past SqliteHistory, which would bring the tables up to date on opening. The one
      // row comes from the schema text itself.
      RawDatabase raw(path);
      raw.Execute(kFirstSchema);
      expected = {"01 Home row"};
    } else if (c.held == Held::kOneExercise) {
      SqliteHistory store;
      ASSERT_TRUE(store.Open(path).ok());
      Add(store, Entry("One", 30, 99), kMissedT);
      expected = {"One"};
    } else {
      // SQLite takes a file of no bytes for an empty database, so this history has to read as one
      // without exercises, not as a broken one.
      WriteBytes(path, "");
    }
    std::string why;
    // Only this case is left out when mounts are not allowed; the results of the earlier ones
    // stand.
    if (c.needsPrivateMounts && !EnterPrivateMountNamespace(why)) {
      continue;
    }
    for (const std::string& own : {scratch.path(), folder, path}) {
      ASSERT_TRUE(c.needsPrivateMounts || GiveToUnprivilegedUser(own)) << own;
    }
    // Taken before the lock, so that the comparison at the end covers opening, reading and the
    // refused write.
    const std::string before = ReadBytes(path);
    c.lock(path, folder);
    // A lambda, because the same steps run either here or as the unprivileged user. A failed
    // ASSERT leaves only the lambda, so the unmount and the comparison still follow.
    const auto attempt = [&] {
      History history(path, true);
      Status readable = Status::Ok();
      HistoryStore* store = history.Store(readable);
      ASSERT_NE(store, nullptr) << readable.reason();
      EXPECT_EQ(Names(*store), expected);
      ProgressData progress;
      EXPECT_TRUE(ReadProgress(*store, ExerciseFilter::All(), progress).ok());
      EXPECT_EQ(progress.points.size(), expected.size());
      // Weak keys are there exactly when an exercise is, as each exercise held here has a missed
      // key. The empty file must give neither.
      EXPECT_EQ(progress.weakKeys.empty(), expected.empty());
      // The store is called directly, not through History, so the refusal leaves no pending file
      // behind.
      EXPECT_FALSE(store->Add(Entry("Two", 30, 99), *Statistics(kMissedT)).ok());
    };
    if (c.needsPrivateMounts) {
      attempt();
      Unmount(folder);
    } else {
      why = RunUnprivileged(attempt);
      if (!why.empty()) {
        continue;
      }
    }
    EXPECT_EQ(ReadBytes(path), before) << "not a byte changed";
    ::chmod(folder.c_str(), 0700);
  }
}

TEST_F(HistoryFaultsTest, AnOlderHistoryOnAFullDiskIsReadWithoutBeingBroughtForward) {
  std::string why;
  if (!EnterPrivateMountNamespace(why)) {
    GTEST_SKIP() << why;
  }
  const std::string disk = folder_.MakeFolder("data/pellimore");
  // The old tables have to fit into 128 KiB, and the ballast then takes what is left. Bringing the
  // history forward would need room that is not there.
  ASSERT_EQ(MountSmallTmpfs(disk, 128 * 1024), "");
  {
    RawDatabase raw(path_);
    raw.Execute(kFirstSchema);
  }
  const std::string ballast = disk + "/ballast";
  const int fd = ::open(ballast.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
  ASSERT_GE(fd, 0);
  const std::string block(4096, 'b');
  while (::write(fd, block.data(), block.size()) > 0) {
  }
  ::close(fd);
  // Read after the ballast is in place and the raw connection closed, so a later difference can
  // come only from opening the history.
  const std::string before = ReadBytes(path_);
  {
    History history(path_, true);
    Status readable = Status::Ok();
    HistoryStore* store = history.Store(readable);
    ASSERT_NE(store, nullptr) << readable.reason();
    EXPECT_EQ(Names(*store), std::vector<std::string>{"01 Home row"});
  }
  EXPECT_EQ(ReadBytes(path_), before);
  Unmount(disk);
}

// --- What stands in the history's place

TEST_F(HistoryFaultsTest, ALinkInPlaceOfTheHistoryIsRefusedAndWhatItNamesIsLeftAlone) {
  struct LinkCase {
    const char* name;
    std::function<void(const std::string& target)> make;
  };
  // Two targets that a link could harm in different ways: an empty file could pass for a history
  // not yet begun, and a database of another kind could be given tables it never had.
  const LinkCase cases[] = {
      {"ToAnEmptyFile", [](const std::string& target) { WriteBytes(target, ""); }},
      {"ToAnotherDatabase",
       [](const std::string& target) {
         RawDatabase raw(target);
         raw.Execute("CREATE TABLE contacts (name TEXT);");
       }},
  };
  for (const LinkCase& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchFolder scratch;
    const std::string target = scratch.File("elsewhere.db");
    c.make(target);
    // A mode that a history would not keep: if the link were followed, the change to 0600 would
    // show on the target.
    ASSERT_EQ(::chmod(target.c_str(), 0644), 0);
    const std::string before = ReadBytes(target);
    const std::string path = scratch.MakeFolder("pellimore") + "/history.sqlite";
    ASSERT_EQ(::symlink(target.c_str(), path.c_str()), 0);

    SqliteHistory store;
    const Status status = store.Open(path);
    EXPECT_FALSE(status.ok());
    EXPECT_EQ(status.reason(), path + " is a symbolic link, not a history file");
    EXPECT_EQ(ReadBytes(target), before);
    EXPECT_EQ(ModeOf(target), 0644u);
    // SQLite puts its write-ahead log beside the database under this ending, so a log here would
    // mean that the target had been opened after all.
    EXPECT_NE(::access((target + "-wal").c_str(), F_OK), 0);
  }
}

TEST_F(HistoryFaultsTest, AHistoryOrFolderOthersMayReadIsMadePrivate) {
  const std::string elsewhere = folder_.MakeFolder("elsewhere");
  ASSERT_EQ(::chmod(elsewhere.c_str(), 0755), 0);
  folder_.MakeFolder("data");
  // A link may stand for the folder, unlike for the history file itself: it is followed, and the
  // modes are set on the folder it names.
  ASSERT_EQ(::symlink(elsewhere.c_str(), folder_.File("data/pellimore").c_str()), 0);
  {
    SqliteHistory store;
    OpenStore(store);
    Add(store, Entry("One", 30, 99), kMissedT);
  }
  EXPECT_EQ(ModeOf(elsewhere), 0700u) << "the folder a link names is the history's folder";
  // Both modes are loosened again, this time on a history that exists, since the first opening
  // only showed what a new one gets. The second opening has to bring 0644 back to 0600 and 0755
  // back to 0700.
  ASSERT_EQ(::chmod(path_.c_str(), 0644), 0);
  ASSERT_EQ(::chmod(elsewhere.c_str(), 0755), 0);
  SqliteHistory store;
  OpenStore(store);
  EXPECT_EQ(ModeOf(path_), 0600u);
  EXPECT_EQ(ModeOf(elsewhere), 0700u);
  EXPECT_EQ(Entries(store).size(), 1u);
}

TEST_F(HistoryFaultsTest, AHistoryOfAnotherUserIsRefused) {
  if (::geteuid() != 0) {
    GTEST_SKIP() << "only root can give a file to another user";
  }
  {
    SqliteHistory store;
    OpenStore(store);
  }
  ASSERT_TRUE(GiveToUnprivilegedUser(path_));
  SqliteHistory store;
  // Root could read and write this file in spite of its owner, so the refusal must come from
  // comparing the owner and not from the system denying access.
  const Status status = store.Open(path_);
  EXPECT_FALSE(status.ok());
  EXPECT_EQ(status.reason(), path_ + " belongs to another user");
}

TEST_F(HistoryFaultsTest, AHistoryThatIsAFolderSaysSo) {
  folder_.MakeFolder("data/pellimore/history.sqlite");
  SqliteHistory store;
  const Status status = store.Open(path_);
  EXPECT_FALSE(status.ok());
  EXPECT_EQ(status.reason(), path_ + " is a folder, not a history file");
}

TEST_F(HistoryFaultsTest, APendingFolderOrFileThatIsALinkIsRefused) {
  const std::string elsewhere = folder_.MakeFolder("elsewhere");
  folder_.MakeFolder("data/pellimore");
  const std::string pending = PendingFolderOf(path_);
  // The link names a real folder in which files could be made, so a write that followed it would
  // succeed and leave a file in elsewhere.
  ASSERT_EQ(::symlink(elsewhere.c_str(), pending.c_str()), 0);
  std::string name;
  const Status refused =
      WritePendingExercise(pending, Entry("One", 30, 99), *Statistics(kMissedT), name);
  EXPECT_FALSE(refused.ok());
  EXPECT_EQ(refused.reason(), pending + " is a symbolic link, not a folder of Pellimore's");
  EXPECT_TRUE(FilesIn(elsewhere).empty());
  EXPECT_TRUE(ListPendingExercises(pending).empty());

  // Nowhere to keep it: the learner is told that the exercise is lost, and why.
  WriteBytes(path_, std::string(8192, 'x'));
  // Both ways are closed now: the history is 8,192 bytes that SQLite does not take for a database,
  // and the pending folder is still a link. The single message has to give both reasons, the
  // history's first.
  MessageBoxCatcher messages;
  History history(path_, true);
  EXPECT_FALSE(history.Record(Entry("One", 30, 99), *Statistics(kMissedT)).ok());
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0].second,
            HistorySaveFailureText("file is not a database") +
                "; the exercise could not be kept for later either: " + refused.reason());

  // A link among the pending files is not read.
  ASSERT_EQ(::unlink(pending.c_str()), 0);
  ASSERT_TRUE(
      WritePendingExercise(pending, Entry("Real", 30, 99), *Statistics(kMissedT), name).ok());
  // The name has the form of a pending file and the link leads to one that reads well, so only its
  // being a link can make the reading fail.
  const std::string linked = "000000000001-1-1-1.exercise";
  ASSERT_EQ(::symlink((pending + "/" + name).c_str(), (pending + "/" + linked).c_str()), 0);
  PendingExercise exercise;
  EXPECT_TRUE(ReadPendingExercise(pending, name, exercise).ok());
  EXPECT_FALSE(ReadPendingExercise(pending, linked, exercise).ok());
}

// --- Exercises that wait

// An exercise typed faster than by hand keeps its mark while it waits: the mark follows
// from its keys, which the file keeps whole.
TEST(PendingExercises, APasteThatWaitedIsStillMarked) {
  HistoryEntry entry = Entry("Drill", 50000, 100);
  entry.typedByHand = false;
  auto keys = std::make_unique<CKeyStatistics>();
  keys->m_records['a'].m_correct = 200;
  keys->m_records['a'].m_untimed = 1;
  HistoryEntry back;
  auto backKeys = std::make_unique<CKeyStatistics>();
  ASSERT_TRUE(ParsePendingExercise(FormatPendingExercise(entry, *keys), back, *backKeys).ok());
  EXPECT_FALSE(back.typedByHand);
}

TEST(PendingExercises, AnExerciseReadsBackFromItsFileExactlyAsItWasWritten) {
  // The line break, the quotes and the comma would break a file of plain lines; the names come
  // through because they are written as hexadecimal. The empty layout name and the letters beyond
  // ASCII test the same step.
  HistoryEntry entry = Entry("34 Prose, \"The ferry\"\nsecond line", 41.123456789, 97.25);
  entry.userName = "Åda Tëster";
  entry.layoutName = "";
  entry.figures.elapsedMilliseconds = 61'234;
  entry.figures.timeForExercise = 61.234;
  const auto keys = Statistics(kMissedT);
  HistoryEntry back;
  auto backKeys = std::make_unique<CKeyStatistics>();
  ASSERT_TRUE(ParsePendingExercise(FormatPendingExercise(entry, *keys), back, *backKeys).ok());
  EXPECT_EQ(back.endedAt, entry.endedAt);
  EXPECT_EQ(back.userName, entry.userName);
  EXPECT_EQ(back.exerciseName, entry.exerciseName);
  EXPECT_EQ(back.textHash, entry.textHash);
  EXPECT_EQ(back.layoutName, entry.layoutName);
  EXPECT_EQ(back.figures.charactersTyped, entry.figures.charactersTyped);
  EXPECT_EQ(back.figures.errorsRemaining, entry.figures.errorsRemaining);
  EXPECT_EQ(back.figures.accuracy, entry.figures.accuracy);
  EXPECT_EQ(back.figures.elapsedMilliseconds, entry.figures.elapsedMilliseconds);
  EXPECT_EQ(back.figures.timeForExercise, entry.figures.timeForExercise);
  // Compared for equality and not for nearness: the figure must be written with enough digits to
  // give the same double again.
  EXPECT_EQ(back.figures.wordsPerMinute, entry.figures.wordsPerMinute) << "to the last bit";
  EXPECT_EQ(backKeys->m_errorCount, keys->m_errorCount);
  // Goes through all codes, including those never typed, so a count put under the wrong key is
  // found as well.
  for (int code = 0; code < kRecordedCodes; ++code) {
    const KeyRecord& a = keys->m_records[static_cast<std::size_t>(code)];
    const KeyRecord& b = backKeys->m_records[static_cast<std::size_t>(code)];
    EXPECT_EQ(b.m_correct, a.m_correct) << code;
    EXPECT_EQ(b.m_errors, a.m_errors) << code;
    EXPECT_EQ(b.m_totalTime, a.m_totalTime) << code;
    EXPECT_EQ(b.m_untimed, a.m_untimed) << code;
    EXPECT_EQ(b.m_typedInstead.m_counts, a.m_typedInstead.m_counts) << code;
    EXPECT_EQ(b.m_typedBefore.m_counts, a.m_typedBefore.m_counts) << code;
    EXPECT_EQ(b.m_wordList, a.m_wordList) << code;
  }
}

TEST(PendingExercises, APracticeRoundAndATestReadBackWithWhatTheyAdd) {
  HistoryEntry round = Entry("Practice: US QWERTY", 41, 97);
  round.kind = kPracticeKind;
  round.practice = PracticeRoundRecord{.language = "en-GB",
                                       .lettersInPlay = 9,
                                       .presses = {{.interval = 250, .expected = 'a'},
                                                   {.expected = 'b', .wrong = true},
                                                   {.expected = 0xE9}}};
  HistoryEntry test = Entry("Test: 60 s, 200 common words, English", 52.5, 98);
  test.kind = kTestKind;
  // These figures, such as 55.125 and 81.0625, are exact in binary, so the comparisons below can
  // ask for equality.
  test.test = TestRecord{.test = "60s-200-en",
                         .netWordsPerMinute = 52.5,
                         .rawWordsPerMinute = 55.125,
                         .accuracy = 97.75,
                         .consistency = 81.0625};
  const auto keys = Statistics(kMissedT);
  auto backKeys = std::make_unique<CKeyStatistics>();
  // One entry receives all three exercises in turn. The second parse therefore has to drop the
  // practice round of the first, and the third has to turn the kind from a test back into an
  // exercise.
  HistoryEntry back;
  ASSERT_TRUE(ParsePendingExercise(FormatPendingExercise(round, *keys), back, *backKeys).ok());
  EXPECT_EQ(back.kind, kPracticeKind);
  ASSERT_TRUE(back.practice.has_value());
  EXPECT_EQ(back.practice->language, "en-GB");
  EXPECT_EQ(back.practice->lettersInPlay, 9);
  ASSERT_EQ(back.practice->presses.size(), 3u);
  EXPECT_EQ(back.practice->presses[0].interval, 250);
  EXPECT_TRUE(back.practice->presses[1].wrong);
  EXPECT_EQ(back.practice->presses[2].expected, 0xE9);
  EXPECT_FALSE(back.practice->presses[2].timed());
  EXPECT_FALSE(back.test.has_value());

  ASSERT_TRUE(ParsePendingExercise(FormatPendingExercise(test, *keys), back, *backKeys).ok());
  EXPECT_EQ(back.kind, kTestKind);
  EXPECT_FALSE(back.practice.has_value());
  ASSERT_TRUE(back.test.has_value());
  EXPECT_EQ(back.test->test, "60s-200-en");
  EXPECT_EQ(back.test->rawWordsPerMinute, 55.125);
  EXPECT_EQ(back.test->consistency, 81.0625);

  // An exercise of a file writes none of these lines, as files written before them.
  const std::string plain = FormatPendingExercise(Entry("One", 30, 99), *keys);
  EXPECT_EQ(plain.find("\nkind "), std::string::npos);
  ASSERT_TRUE(ParsePendingExercise(plain, back, *backKeys).ok());
  EXPECT_EQ(back.kind, kExerciseKind);
}

// How much of an exercise was done waits with it, to the last bit; a file written before
// that was kept reads as not known, and one with a figure outside 0 to 1 as no exercise.
TEST(PendingExercises, TheCompletionWaitsWithTheExercise) {
  struct Case {
    const char* name;
    std::optional<double> completion;
  };
  // Nothing typed (0.0) and not known are different things and must stay so. 150 / 954 and 1 / 3
  // have no finite decimal form, so they show whether enough digits are written.
  const Case cases[] = {
      {"not known", std::nullopt},   {"nothing typed", 0.0},
      {"150 of 954", 150.0 / 954.0}, {"a test stopped at a third", 1.0 / 3.0},
      {"typed to the end", 1.0},
  };
  const auto keys = Statistics(kMissedT);
  for (const Case& c : cases) {
    HistoryEntry entry = Entry("02 Top row", 30, 99);
    entry.completion = c.completion;
    HistoryEntry back;
    // Filled beforehand, so that a text without a completion line passes only if the parser clears
    // the field.
    back.completion = 0.5;
    auto backKeys = std::make_unique<CKeyStatistics>();
    const std::string text = FormatPendingExercise(entry, *keys);
    ASSERT_TRUE(ParsePendingExercise(text, back, *backKeys).ok()) << c.name;
    EXPECT_EQ(back.completion, c.completion) << c.name;
    EXPECT_EQ(text.find("\ncompletion ") != std::string::npos, c.completion.has_value()) << c.name;
  }

  // As the Pellimore before completion wrote it.
  const std::string older =
      "Pellimore exercise waiting to be stored, version 1\n"
      "ended_at 1800000000\n"
      "user_name 416461\n"
      "exercise_name 3032\n"
      "text_hash 6162\n"
      "layout_name 5553\n"
      "figures 150 30 2 1 98.5 60000 60 30 150\n"
      "error_count 2\n"
      "key 97 10 2 1200 1 115:2 - 2c6173732c\n"
      "end\n";
  HistoryEntry back;
  auto backKeys = std::make_unique<CKeyStatistics>();
  ASSERT_TRUE(ParsePendingExercise(older, back, *backKeys).ok());
  // The name stands in the text as the bytes 30 and 32, the digits 0 and 2. The key line begins
  // with code 97, which is a, and its third number is the 2 errors checked below.
  EXPECT_EQ(back.exerciseName, "02");
  EXPECT_EQ(back.figures.charactersTyped, 150);
  EXPECT_EQ(backKeys->m_records['a'].m_errors, 2);
  EXPECT_FALSE(back.completion.has_value());

  HistoryEntry done = Entry("02 Top row", 30, 99);
  done.completion = 0.25;
  const std::string whole = FormatPendingExercise(done, *keys);
  // Two figures outside the range, one that is not a number, a word, a second value on the line,
  // and the line given twice. The nan needs care: it is neither below 0 nor above 1, so a test for
  // those two alone would let it pass.
  for (const char* wrong : {"1.5", "-0.25", "nan", "x", "0.25 0.5", "0.25\ncompletion 0.5"}) {
    std::string text = whole;
    const std::string line = "\ncompletion 0.25";
    text.replace(text.find(line), line.size(), std::string("\ncompletion ") + wrong);
    EXPECT_FALSE(ParsePendingExercise(text, back, *backKeys).ok()) << wrong;
  }
}

TEST(PendingExercises, AFileCutShortOrChangedIsNotTakenForAnExercise) {
  const std::string whole = FormatPendingExercise(Entry("One", 30, 99), *Statistics(kMissedT));
  std::vector<std::pair<std::string, std::string>> spoilt;
  // Each piece ends after a complete line, so no line in it is damaged and only the missing rest
  // can give it away. The condition stops before the last newline, because that piece would be the
  // whole file.
  for (std::size_t end = whole.find('\n'); end + 1 < whole.size();
       end = whole.find('\n', end + 1)) {
    spoilt.emplace_back("cut after byte " + std::to_string(end), whole.substr(0, end + 1));
  }
  const auto replaced = [&](const std::string& from, const std::string& to) {
    std::string text = whole;
    // If the text looked for is not there, find returns npos and replace throws, so a case cannot
    // pass by changing nothing. Each case starts from a fresh copy and has one fault.
    text.replace(text.find(from), from.size(), to);
    return text;
  };
  spoilt.emplace_back("another header", replaced("version 1", "version 2"));
  spoilt.emplace_back("odd hexadecimal", replaced("user_name 416", "user_name 41g"));
  spoilt.emplace_back("a key past 255", replaced("key 104", "key 999"));
  spoilt.emplace_back("a negative count", replaced(" 114:", " 114:-"));
  spoilt.emplace_back("a line twice", replaced("error_count", "ended_at 1\nerror_count"));
  spoilt.emplace_back("more after the end", whole + "key 1 1 1 1 0 - - 2c\n");
  // Six cases are changes made by hand, so this asks for at least five pieces from the cutting
  // loop and fails if that loop stops finding lines.
  ASSERT_GT(spoilt.size(), 10u);
  for (const auto& [what, text] : spoilt) {
    HistoryEntry entry;
    auto keys = std::make_unique<CKeyStatistics>();
    EXPECT_FALSE(ParsePendingExercise(text, entry, *keys).ok()) << what;
  }
}

TEST_F(HistoryFaultsTest, APendingFileIsPrivateWholeAndListedOldestFirst) {
  const std::string pending = PendingFolderOf(path_);
  folder_.MakeFolder("data/pellimore");
  std::string later;
  std::string earlier;
  // The later exercise is written first, so the order of the list has to come from the times at
  // which the exercises ended and not from the order of writing.
  ASSERT_TRUE(WritePendingExercise(pending, Entry("Later", 30, 99, 1'900'000'000),
                                   *Statistics(kMissedT), later)
                  .ok());
  ASSERT_TRUE(WritePendingExercise(pending, Entry("Earlier", 30, 99, 1'800'000'000),
                                   *Statistics(kMissedT), earlier)
                  .ok());
  EXPECT_EQ(ModeOf(pending), 0700u);
  EXPECT_EQ(ModeOf(pending + "/" + later), 0600u);
  EXPECT_EQ(FilesIn(pending).size(), 2u) << "no temporary file is left";
  EXPECT_EQ(ListPendingExercises(pending), (std::vector<std::string>{earlier, later}));
}

TEST_F(HistoryFaultsTest, AFileInThePendingFolderThatIsNoExerciseIsSetAsideNotCounted) {
  folder_.MakeFolder("data/pellimore");
  const std::string pending = PendingFolderOf(path_);
  std::string name;
  ASSERT_TRUE(
      WritePendingExercise(pending, Entry("Whole", 30, 99), *Statistics(kMissedT), name).ok());
  // The name fits a pending file and only the content does not, so the file is found out when it
  // is read and not when the folder is listed.
  WriteBytes(pending + "/000000000001-1-1-1.exercise", "not an exercise\n");
  History history(path_, true);
  // Counted by name, before a file is opened: the unreadable one is still among them. Storing then
  // renames it, and with the new ending it is no longer counted.
  EXPECT_EQ(history.pendingCount(), 2);
  EXPECT_TRUE(history.StorePending().ok());
  EXPECT_EQ(history.pendingCount(), 0);
  EXPECT_EQ(ReadBytes(pending + "/000000000001-1-1-1.exercise.unreadable"), "not an exercise\n")
      << "kept for the user to look at";
  EXPECT_EQ(EntryCount(path_), 1u);
}

TEST_F(HistoryFaultsTest, AnExerciseThatWaitedIsStoredOnceWhenTwoProgramsStoreIt) {
  folder_.MakeFolder("data/pellimore");
  const std::string pending = PendingFolderOf(path_);
  std::string name;
  ASSERT_TRUE(
      WritePendingExercise(pending, Entry("Waited", 30, 99), *Statistics(kMissedT), name).ok());
  PendingExercise exercise;
  ASSERT_TRUE(ReadPendingExercise(pending, name, exercise).ok());
  // Both programs read the file before either removed it.
  for (int program = 0; program < 2; ++program) {
    SqliteHistory store;
    OpenStore(store);
    // The name of the waiting file goes along as keptAs, and the store adds an exercise under one
    // such name only once. The second call still succeeds, so a program that comes late can treat
    // the file as stored.
    ASSERT_TRUE(
        store
            .AddAll(
                {{.entry = &exercise.entry, .keys = exercise.keys.get(), .keptAs = exercise.name}})
            .ok());
  }
  EXPECT_EQ(EntryCount(path_), 1u);
}

// --- Files that hold far more than a history would

TEST_F(HistoryFaultsTest, AHugeWordListIsReadBackAsTheWordsAKeyKeeps) {
  {
    SqliteHistory store;
    OpenStore(store);
    Add(store, Entry("One", 30, 99), kMissedT);
    Add(store, Entry("Two", 30, 99), kMissedT);
  }
  {
    // Written past the store, because a list that grows by the program's own misses stops at fifty
    // words and could not become this long.
    RawDatabase raw(path_);
    // 300,000 words, some two megabytes, in the row of the t of each exercise.
    raw.Execute(
        "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 299999)"
        " UPDATE key_figures SET words ="
        " CAST((SELECT ',' || group_concat('w' || i, ',') || ',' FROM n) AS BLOB)"
        " WHERE code = 116");
  }
  SqliteHistory store;
  OpenStore(store);
  std::vector<std::string> lists;
  ASSERT_TRUE(store
                  .ForEachKeyRecord(ExerciseFilter::All(), 0, 10,
                                    [&](std::int64_t, int code, const KeyRecord& record) {
                                      if (code == 't') {
                                        lists.push_back(record.m_wordList);
                                      }
                                    })
                  .ok());
  ASSERT_EQ(lists.size(), 2u);
  // A list begins and ends with a comma, as in ",w0,w1,", so each word stands between two of them.
  std::string first50 = ",";
  for (int i = 0; i < kMaxKeyWords; ++i) {
    first50 += "w" + std::to_string(i) + ",";
  }
  EXPECT_EQ(lists[0], first50);
  auto sum = std::make_unique<CKeyStatistics>();
  // Both exercises hold the same words, so adding the second list to the first must change
  // nothing.
  ASSERT_TRUE(SumKeyFigures(store, ExerciseFilter::All(), 0, 20, *sum).ok());
  EXPECT_EQ(sum->m_records['t'].m_wordList, first50) << "each word once, at most 50";
}

TEST(KeyWords, AKeyKeepsItsFirstFiftyDistinctWordsEachCutToTheLongestWord) {
  KeyRecord record;
  for (int i = 0; i < 200; ++i) {
    // The 200 misses name 80 words, w0 to w79. The first fifty fill the list, w50 to w79 find no
    // room, and from i = 80 on the words come round again without being added twice.
    record.AddError('a', 'x', "w" + std::to_string(i % 80));
  }
  std::string expected = ",";
  for (int i = 0; i < kMaxKeyWords; ++i) {
    expected += "w" + std::to_string(i) + ",";
  }
  EXPECT_EQ(record.m_wordList, expected);
  EXPECT_EQ(record.m_errors, 200) << "every miss still counts";

  KeyRecord longWord;
  // Both words are cut to the same run of letters, so the second is a repeat. This holds only if a
  // word is cut before it is looked for in the list; otherwise the same text would stand there
  // twice.
  longWord.AddWord(std::string(300, 'a'));
  longWord.AddWord(std::string(280, 'a'));
  EXPECT_EQ(longWord.m_wordList, "," + std::string(kMaxWordBytes, 'a') + ",");
}

}  // namespace
}  // namespace pellimore::test_support
