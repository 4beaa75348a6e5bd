/*
 * Checks how exercises are found and measured, from the folder down to the single file. Folder
 * tests write small files into a scratch folder and compare the names, order and paths that come
 * back. Offering tests pass a list and a path, and check both the returned index and what was
 * appended to the list. Reading tests run from tables that pair a file's bytes with the expected
 * description and counts; one table is used twice, through real files and through an in-memory
 * source with short reads. The last tests cover failed reads and odd input, where a status reason
 * is compared as well as the figures.
 */
#include "choice/ExerciseLibrary.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/ByteSource.h"
#include "platform/Paths.h"
#include "tests/support/AwkwardInput.h"
#include "tests/support/FailingSource.h"
#include "tests/support/Repeat.h"

namespace pellimore {
namespace {

using test_support::ForEachAwkwardInput;
using test_support::HasOutcome;
using test_support::Repeat;
using test_support::ScratchFolder;
using test_support::Target;

// Drops the paths, so that one comparison covers which files are listed and in what order.
std::vector<std::string> Names(const std::vector<ExerciseEntry>& entries) {
  std::vector<std::string> names;
  for (const ExerciseEntry& entry : entries) {
    names.push_back(entry.name);
  }
  return names;
}

// The order ignores case: "_first" leads although '_' comes after the capitals in ASCII, and
// "Drill" stands after "c". "A" and "a" are equal by that rule, and the capital one comes first.
// Of the twelve files, "notes.md", "txt", ".txt" and "plain.txt.bak" are left out: the extension
// must be .txt in some case, with a name before it.
TEST(ListExercises, ListsTxtFilesSortedAsASortedListBox) {
  ScratchFolder folder;
  for (const char* name : {"b.txt", "A.txt", "c.txt", "a.txt", "my.story.txt", "Drill.TXT",
                           "_first.txt", "a b.txt", "notes.md", "txt", ".txt", "plain.txt.bak"}) {
    folder.Write(name, "x\n=\ny\n");
  }
  folder.MakeFolder("folder.txt");
  // A relative link target is resolved from the link's own folder, so this one reaches b.txt
  // whatever the working directory. It is listed under the link's name, while the folder named
  // like an exercise and the dangling link below are not listed.
  ASSERT_EQ(::symlink("b.txt", folder.File("linked.txt").c_str()), 0);
  ASSERT_EQ(::symlink("nowhere.txt", folder.File("dangling.txt").c_str()), 0);

  const std::vector<ExerciseEntry> entries = ListExercises(folder.path());
  EXPECT_EQ(Names(entries), (std::vector<std::string>{"_first", "A", "a", "a b", "b", "c", "Drill",
                                                      "linked", "my.story"}));
  for (const ExerciseEntry& entry : entries) {
    SCOPED_TRACE(entry.name);
    // The name loses its extension but the path keeps it as written. On a file system that tells
    // case apart, a path rebuilt with ".txt" would not open Drill.TXT.
    const std::string extension = entry.name == "Drill" ? ".TXT" : ".txt";
    EXPECT_EQ(entry.path, folder.File(entry.name + extension));
  }
}

// The empty folder is checked first, before the last line writes a file into it. That line passes
// a regular file where a folder is expected, which must also give an empty list.
TEST(ListExercises, MissingOrEmptyFolderGivesAnEmptyList) {
  ScratchFolder folder;
  EXPECT_TRUE(ListExercises(folder.path()).empty());
  EXPECT_TRUE(ListExercises(folder.File("absent")).empty());
  EXPECT_TRUE(ListExercises(folder.Write("file", "")).empty());
}

// The bundled folder, then the user's: each row the files of both and the list they give,
// as "name=folder" with b for bundled and u for the user's.
TEST(ListExerciseFolders, UsersExercisesFollowTheBundledOnesAndReplaceTheirNamesakes) {
  struct Case {
    const char* name;
    std::vector<std::string> bundled;
    std::vector<std::string> user;
    std::vector<std::string> listed;
  };
  // Replacing keeps the place: in SameNameTakesTheBundledPlace the user's "02 b" stays between "01
  // a" and "03 c", while "00 new" goes to the end although it would sort first. In the last row
  // three files share the name "Drill" and leave a single entry, the user's.
  const Case kCases[] = {
      {.name = "UserFolderMissing",
       .bundled = {"02 b.txt", "01 a.txt"},
       .user = {},
       .listed = {"01 a=b", "02 b=b"}},
      {.name = "UserOnesAfterTheBundled",
       .bundled = {"02 b.txt"},
       .user = {"01 mine.txt", "99 z.txt"},
       .listed = {"02 b=b", "01 mine=u", "99 z=u"}},
      {.name = "SameNameTakesTheBundledPlace",
       .bundled = {"01 a.txt", "02 b.txt", "03 c.txt"},
       .user = {"02 b.txt", "00 new.txt"},
       .listed = {"01 a=b", "02 b=u", "03 c=b", "00 new=u"}},
      {.name = "NamesDifferingInCaseAreDifferent",
       .bundled = {"Drill.txt"},
       .user = {"drill.txt"},
       .listed = {"Drill=b", "drill=u"}},
      {.name = "ExtensionsInAnyCaseAreOneName",
       .bundled = {"Drill.txt", "Drill.TXT"},
       .user = {"Drill.Txt"},
       .listed = {"Drill=u"}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    ScratchFolder bundled;
    ScratchFolder user;
    for (const std::string& file : c.bundled) {
      bundled.Write(file, "b\n=\nb\n");
    }
    // A row without user files stands for a user folder that does not exist, not for an empty one.
    const std::string userFolder = c.user.empty() ? user.File("absent") : user.path();
    for (const std::string& file : c.user) {
      user.Write(file, "u\n=\nu\n");
    }
    std::vector<std::string> listed;
    for (const ExerciseEntry& entry : ListExerciseFolders({bundled.path(), userFolder})) {
      // The slash ends the folder's name, so a folder whose path merely begins with the same
      // characters does not count as the user's.
      const bool fromUser = entry.path.starts_with(user.path() + "/");
      EXPECT_EQ(PathFindFileName(entry.path).substr(0, entry.name.size()), entry.name);
      listed.push_back(entry.name + (fromUser ? "=u" : "=b"));
    }
    EXPECT_EQ(listed, c.listed);
  }
}

TEST(OfferExerciseFile, SelectsTheListedFileElseAddsItAtTheEnd) {
  ScratchFolder folder;
  folder.MakeFolder("exercises");
  folder.Write("exercises/01 a.txt", "a\n=\na\n");
  folder.Write("exercises/02 b.txt", "b\n=\nb\n");
  folder.Write("mine.story.txt", "m\n=\nm\n");
  ASSERT_EQ(::symlink("exercises/02 b.txt", folder.File("linked.txt").c_str()), 0);
  // An empty addedName means the file is already listed: the list keeps its two entries and index
  // points at one of them. Otherwise the file is appended, at index 2.
  struct Case {
    std::string path;
    int index;
    std::string addedName;
    std::string addedPath;
  };
  // Paths are compared by the file they lead to, so ".." and a link still find the listed entry. A
  // file that does not exist is added all the same, with "./" taken out of its path.
  const Case kCases[] = {
      {.path = folder.File("exercises/02 b.txt"), .index = 1, .addedName = "", .addedPath = ""},
      {.path = folder.File("exercises/../exercises/01 a.txt"),
       .index = 0,
       .addedName = "",
       .addedPath = ""},
      {.path = folder.File("linked.txt"), .index = 1, .addedName = "", .addedPath = ""},
      {.path = folder.File("mine.story.txt"),
       .index = 2,
       .addedName = "mine.story",
       .addedPath = folder.File("mine.story.txt")},
      {.path = folder.File("exercises/./gone.txt"),
       .index = 2,
       .addedName = "gone",
       .addedPath = folder.File("exercises/gone.txt")},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.path);
    // Listed afresh for each case, because offering a file may append to the list it is given.
    std::vector<ExerciseEntry> entries = ListExercises(folder.File("exercises"));
    EXPECT_EQ(OfferExerciseFile(entries, c.path), c.index);
    ASSERT_EQ(entries.size(), c.addedName.empty() ? 2u : 3u);
    if (!c.addedName.empty()) {
      EXPECT_EQ(entries.back().name, c.addedName);
      EXPECT_EQ(entries.back().path, c.addedPath);
    }
  }
}

TEST(OfferExerciseFile, ARelativePathIsMadeAbsolute) {
  ScratchFolder folder;
  folder.Write("drill.txt", "d\n=\nd\n");
  // With a null buffer getcwd allocates one, which is released with free below.
  char* before = ::getcwd(nullptr, 0);
  ASSERT_EQ(::chdir(folder.path().c_str()), 0);
  std::vector<ExerciseEntry> entries;
  const int index = OfferExerciseFile(entries, "drill.txt");
  // The working directory belongs to the whole process, so it is restored before the checks on the
  // result, any of which could end the test early.
  ASSERT_EQ(::chdir(before), 0);
  std::free(before);
  ASSERT_EQ(index, 0);
  EXPECT_EQ(entries[0].name, "drill");
  // The scratch folder may itself lie behind a link; the file is the same either way.
  EXPECT_EQ(ReadExerciseInfo(entries[0].path).description, "d\n");
  EXPECT_TRUE(entries[0].path.starts_with("/"));
}

struct Figures {
  std::string description;
  // Characters after the separator line, line ends included, counted after conversion from UTF-8:
  // 600,000 letters, a space, a three-byte euro sign and a line feed make 600,003.
  int characters;
  // Line feeds rather than lines begun: "last word" without one at its end gives 0 lines but 2
  // words.
  int lines;
  int words;
};

struct InfoCase {
  const char* name;
  std::string bytes;
  Figures expected;
};

// Long lines are taken in pieces of 255 bytes. In LongDescriptionAndSeparatorLine 1,176 pieces
// hold 299,880 of the d's; the next holds the last 120 and 135 '=', so it is still description.
// The piece after it begins with '=' and is skipped. That leaves 300,000 - 135 - 255 = 299,610 '='
// and the four bytes "\nab\n": 299,614 characters.
const InfoCase kFiles[] = {
    {"NoSeparator",
     "Only a description,\nnothing more\n",
     {"Only a description,\nnothing more\n", 0, 0, 0}},
    // The separator is a line that begins with '=', as the exercise's reader takes it.
    {"EqualsInsideALineIsNoSeparator", "2+2=4\nab cd\n", {"2+2=4\nab cd\n", 0, 0, 0}},
    {"EqualsInsideADescriptionBeforeTheSeparator", "2+2=4\n===\nab cd\n", {"2+2=4\n", 6, 1, 2}},
    {"TheSeparatorLineIsSkippedWhole", "desc\n=====Hello\n", {"desc\n", 0, 0, 0}},
    {"EndsAfterSeparatorRun", "desc\n=====", {"desc\n", 0, 0, 0}},
    {"LastLineWithoutLineFeed", "desc\n=====\nlast word", {"desc\n", 9, 0, 2}},
    // A word is a run of letters, as the summary counts the words typed.
    {"WordsAreRunsOfLetters", "=\nab,cd.ef\tgh\r\n ij\n", {"", 17, 2, 5}},
    {"PunctuationAloneIsNoWord", "=\njkl; ; 12 don't e-mail\n", {"", 23, 1, 4}},
    {"SeparatorsOnly", "=\n ,.\n\n", {"", 5, 2, 0}},
    {"Utf8ConvertedBeforeCounting",
     "Caf\xC3\xA9\n=\n\xC3\xA7\xC3\xA0 va\n",
     {"Caf\xE9\n", 6, 1, 2}},
    {"EqualsAfterTheFirstByteOfALine",
     "d=\xC3\xA9"
     "ab cd",
     {"d=\xE9"
      "ab cd",
      0, 0, 0}},
    {"SeparatorInTheSecondPieceOfALongLine",
     std::string(255, 'd') + "=\nab\n",
     {std::string(255, 'd'), 3, 1, 1}},
    {"EqualsInsideTheFirstPieceOfALongLine",
     std::string(300, 'd') + "=\nab\n",
     {std::string(300, 'd') + "=\nab\n", 0, 0, 0}},
    {"ByteOrderMarkDropped",
     "\xEF\xBB\xBF"
     "desc\n=\nab\n",
     {"desc\n", 3, 1, 1}},
    {"Windows1252KeptAsBytes", "Caf\xE9\n=\n\xE7\xE0 va\n", {"Caf\xE9\n", 6, 1, 2}},
    // The file is read in blocks: words, runs and the description cut by a block's end,
    // and a first non-ASCII character after blocks already counted.
    {"WordsAcrossManyBlocks",
     "d\n=\n" + Repeat("ab cd\n", 200'000),
     {"d\n", 1'200'000, 200'000, 400'000}},
    // The 255-byte piece of the long line that begins with '=' is the separator line; the
    // rest of the line is text.
    {"LongDescriptionAndSeparatorLine",
     std::string(300'000, 'd') + std::string(300'000, '=') + "\nab\n",
     {std::string(300'000, 'd') + std::string(135, '='), 299'614, 2, 1}},
    {"Utf8AfterTheFirstBlocks",
     "d\n=\n" + std::string(600'000, 'a') + " \xE2\x82\xAC\n",
     {"d\n", 600'003, 1, 1}},
};

// Leaves the status alone, so it also serves for failed reads, where the description must be empty
// and the counts zero.
void ExpectFigures(const ExerciseInfo& info, const Figures& expected) {
  EXPECT_EQ(info.description, expected.description);
  EXPECT_EQ(info.characters, expected.characters);
  EXPECT_EQ(info.lines, expected.lines);
  EXPECT_EQ(info.words, expected.words);
}

void ExpectReadable(const ExerciseInfo& info, const Figures& expected) {
  EXPECT_TRUE(info.status.ok()) << info.status.reason();
  ExpectFigures(info, expected);
}

// The carriage returns are kept and counted: two lines of text make 23 characters instead of 21,
// and the description ends in CR LF.
TEST(ReadExerciseInfo, WorkedExampleWithEitherLineEnd) {
  const std::string fixtures = PELLIMORE_TEST_DATA_DIR;
  ExpectReadable(ReadExerciseInfo(fixtures + "/home-row-lf.txt"), {"Home row drill\n", 21, 2, 4});
  ExpectReadable(ReadExerciseInfo(fixtures + "/home-row-crlf.txt"),
                 {"Home row drill\r\n", 23, 2, 4});
}

TEST(ReadExerciseInfo, DescriptionAndCountsFollowTheBytes) {
  for (const InfoCase& c : kFiles) {
    SCOPED_TRACE(c.name);
    ScratchFolder folder;
    ExpectReadable(ReadExerciseInfo(folder.Write("exercise.txt", c.bytes)), c.expected);
  }
}

// A read may give fewer bytes than asked for: reads cut after a few bytes put a block's end
// inside every word, separator run and UTF-8 sequence above, and the figures stay the same.
TEST(ReadExerciseInfo, ReadsCutShortGiveTheSameFigures) {
  for (const InfoCase& c : kFiles) {
    for (const std::size_t longestRead : {1, 2, 3, 5}) {
      SCOPED_TRACE(std::string(c.name) + ", reads of " + std::to_string(longestRead));
      MemorySource source("exercise.txt", c.bytes, longestRead);
      ExpectReadable(ReadExerciseInfo(source), c.expected);
    }
  }
}

// A read that fails, in the first pass over plain ASCII or in the second over UTF-8, makes
// the file unreadable with the reason rather than counting what came before.
TEST(ReadExerciseInfo, FailedReadGivesItsReason) {
  for (const std::string bytes : {"desc\n=\nabc def\n", "desc\n=\nab\xC3\xA9 def\n"}) {
    // Two bytes short of the end lies beyond the separator and, in the second text, beyond the é,
    // so a description and some counts could already have been gathered when the read fails.
    test_support::FailingSource source("exercise.txt", bytes, bytes.size() - 2);
    const ExerciseInfo info = ReadExerciseInfo(source);
    EXPECT_FALSE(info.status.ok()) << bytes;
    EXPECT_EQ(info.status.reason(), "exercise.txt: Input/output error") << bytes;
    ExpectFigures(info, {"", 0, 0, 0});
  }
}

// Awkward input: the answer the counting rules give, never a crash or a hang.
using BadCase = test_support::AwkwardCase<Figures>;

// A null reason means the file must be readable. Strings with NUL bytes are given their length,
// since a plain literal would end at the first NUL. In InvalidUtf8KeptAsBytes the bytes C3 and FF
// are letters in Windows-1252, and the bracket between them makes two words.
const BadCase kBadInput[] = {
    {"EmptyFile", Target::kFile, "", nullptr, {"", 0, 0, 0}},
    {"NulBytes",
     Target::kFile,
     std::string("a\0b=\0\0 x", 8),
     nullptr,
     {std::string("a\0b=\0\0 x", 8), 0, 0, 0}},
    {"NulBytesInTheText", Target::kFile, std::string("d\n=\na\0b", 7), nullptr, {"d\n", 3, 0, 2}},
    {"CarriageReturnsWithoutLineFeeds",
     Target::kFile,
     "d\r=\rab\rcd",
     nullptr,
     {"d\r=\rab\rcd", 0, 0, 0}},
    {"TenMegabyteLine",
     Target::kFile,
     "=\n" + std::string(10'000'000, 'x'),
     nullptr,
     {"", 10'000'000, 0, 1}},
    {"InvalidUtf8KeptAsBytes", Target::kFile, "d\xC3\n=\n\xC3(\xFF", nullptr, {"d\xC3\n", 3, 0, 2}},
    {"Missing", Target::kMissing, "", "missing.txt: No such file or directory", {"", 0, 0, 0}},
    {"Folder", Target::kFolder, "", "folder.txt: Is a directory", {"", 0, 0, 0}},
    {"Pipe", Target::kPipe, "", "pipe.txt: not a regular file", {"", 0, 0, 0}},
};

TEST(ReadExerciseInfo, AwkwardInputGivesTheRulesAnswer) {
  ForEachAwkwardInput(kBadInput, [](const BadCase& c, const std::string& path) {
    const ExerciseInfo info = ReadExerciseInfo(path);
    EXPECT_TRUE(HasOutcome(info.status, path, c.reason));
    ExpectFigures(info, c.expected);
  });
}

}  // namespace
}  // namespace pellimore
