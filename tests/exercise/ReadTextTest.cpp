/*
 * Checks how an exercise file is cut into lines: what counts as the separator, where long lines
 * are split, how the bytes are converted, and what is left after a failed read. One table of good
 * files is read twice, from disk and from a memory source that gives a few bytes at a time, so
 * both paths must agree on the same expected lines. The table of bad inputs goes through
 * CTypingExercise instead, which shows that neither its source lines nor its typed lines keep
 * anything after a failure.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "exercise/LineList.h"
#include "exercise/TypingExercise.h"
#include "platform/ByteSource.h"
#include "tests/support/FailingSource.h"
#include "tests/support/Repeat.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/Unprivileged.h"

namespace pellimore {
namespace {

using Lines = std::vector<std::string>;
using test_support::Repeat;

// Copies the list into a vector, so that one comparison covers the number of lines and their
// contents, and a failure prints both sides.
Lines LinesOf(const CLineList& list) {
  Lines lines;
  for (int i = 0; i < list.GetLineCount(); ++i) {
    lines.push_back(list.GetLine(i));
  }
  return lines;
}

// The reader works in blocks of this size; text that straddles a block's end is where a
// carried byte could be lost.
constexpr int kBlock = 64 * 1024;

// `file` is a std::string because a row may hold zero bytes: such a row gives its length (7 for
// "nul bytes are bytes"), since a plain literal would end at the first zero.
struct ReadCase {
  const char* name;
  std::string file;
  Lines expected;
};

// A separator starts with '=', so " x=" is still description. Lines are cut at 255 characters
// after conversion: 600 gives 255, 255 and 90, and exactly 255 leaves an empty line before its
// line feed. In the row with 254 letters and a two-byte character, '=' is byte 256 of the file but
// character 255 of the converted line, so it starts the second piece and counts as the separator.
// In the block rows the padding puts the carriage return, or the first byte of the UTF-8 pair, at
// offset kBlock - 1 and its partner at kBlock.
const ReadCase kReads[] = {
    {"text then line feed", "About\n=====\nabc\n", {"abc", ""}},
    {"text without final line feed", "About\n=\nabc", {"abc"}},
    {"crlf line ends", "About\r\n=====\r\nabc\r\n", {"abc", ""}},
    {"equals inside description", "a=b\n x=\n==\ntype\n", {"type", ""}},
    {"separator ends the file", "About\n=====", {}},
    {"separator then line feed only", "About\n=====\n", {""}},
    {"spaces tabs and empty lines stay", "=\n\t a \n\n\nb", {"\t a ", "", "", "b"}},
    {"line of 600",
     "=\n" + std::string(600, 'x') + "\n",
     {std::string(255, 'x'), std::string(255, 'x'), std::string(90, 'x'), ""}},
    {"line of exactly 255", "=\n" + std::string(255, 'y') + "\n", {std::string(255, 'y'), "", ""}},
    {"cr without lf stays", "=\na\rb\nc\r", {"a\rb", "c\r"}},
    {"cr cr lf keeps one cr", "=\na\r\r\n", {"a\r", ""}},
    {"nul bytes are bytes",
     std::string("=\na\0b\n\0", 7),
     {std::string("a\0b", 3), std::string(1, '\0')}},
    {"utf8 is converted",
     "D\xC3\xA9j\xC3\xA0\n=\ncaf\xC3\xA9 \xE2\x82\xAC\n",
     {"caf\xE9 \x80", ""}},
    {"utf8 without a byte",
     "=\n\xE4\xB8\xAD"
     "x\n",
     {"?x", ""}},
    {"utf8 byte order mark before the separator",
     "\xEF\xBB\xBF=====\ncaf\xC3\xA9\n",
     {"caf\xE9", ""}},
    {"latin1 is taken as it is", "=\ncaf\xE9\n", {"caf\xE9", ""}},
    {"one bad byte keeps utf8 bytes", "\xFF\n=\n\xC3\xA9\n", {"\xC3\xA9", ""}},
    {"utf8 cut after conversion",
     "=\n" + Repeat("\xC3\xA9", 300),
     {std::string(255, '\xE9'), std::string(45, '\xE9')}},
    {"separator that conversion brings to a piece start",
     std::string(254, 'a') + "\xC3\xA9=\nabc",
     {"abc"}},
    {"crlf across a block end", std::string(kBlock - 6, 'd') + "\n=\nab\r\ncd", {"ab", "cd"}},
    {"utf8 across a block end", std::string(kBlock - 4, 'd') + "\n=\n\xC3\xA9!", {"\xE9!"}},
};

TEST(ReadText, CutsTheTextIntoLines) {
  for (const ReadCase& c : kReads) {
    test_support::ScratchFolder folder;
    ASSERT_TRUE(folder.ok());
    CLineList list;
    const Status status = list.ReadText(folder.Write("exercise.txt", c.file));
    EXPECT_TRUE(status.ok()) << c.name << ": " << status.reason();
    EXPECT_EQ(LinesOf(list), c.expected) << c.name;
  }
}

// A read may give fewer bytes than asked for. Reads cut after a few bytes put a block's end
// inside every line end, carriage return pair, UTF-8 sequence and byte-order mark of the
// cases above, and the lines must come out the same.
TEST(ReadText, ReadsCutShortGiveTheSameLines) {
  for (const ReadCase& c : kReads) {
    for (const std::size_t longestRead : {1, 2, 3, 4, 5, 7}) {
      MemorySource source("exercise.txt", c.file, longestRead);
      CLineList list;
      const Status status = list.ReadText(source);
      EXPECT_TRUE(status.ok()) << c.name << ", reads of " << longestRead << ": " << status.reason();
      EXPECT_EQ(LinesOf(list), c.expected) << c.name << ", reads of " << longestRead;
    }
  }
}

// What a failed read says reaches the caller, and no lines are left half read.
TEST(ReadText, FailedReadGivesNoLinesAndItsReason) {
  // Offset 14 lies inside the text: six bytes of description and six of separator line come first,
  // then "ab". Lines of the text have thus been started when the source fails, and they must not
  // stay in the list.
  test_support::FailingSource source("exercise.txt", "About\n=====\nabc\ndef\n", 14);
  CLineList list;
  const Status status = list.ReadText(source);
  EXPECT_FALSE(status.ok());
  EXPECT_EQ(status.reason(), "exercise.txt: Input/output error");
  EXPECT_EQ(list.GetLineCount(), 0);
}

// A second read must not add to the first, and a read that fails must clear the list as well, so a
// caller never sees the lines of the previous file under a new name.
TEST(ReadText, ReplacesTheLinesOfAnEarlierRead) {
  test_support::ScratchFolder folder;
  CLineList list;
  list.AppendLine("old");
  ASSERT_TRUE(list.ReadText(folder.Write("a.txt", "=\nnew")).ok());
  EXPECT_EQ(LinesOf(list), Lines{"new"});
  EXPECT_FALSE(list.ReadText(folder.File("missing.txt")).ok());
  EXPECT_EQ(list.GetLineCount(), 0);
}

TEST(ReadText, LineOfTenMegabytes) {
  test_support::ScratchFolder folder;
  const int length = 10 * 1024 * 1024;
  CLineList list;
  ASSERT_TRUE(
      list.ReadText(folder.Write("long.txt", "=\n" + std::string(length, 'z') + "\n")).ok());
  // 10,485,760 characters make 41,120 full lines of 255 and one of 160. The line feed at the end
  // adds an empty line, hence `full + 2` lines, and TotalChars counts characters without line
  // ends.
  const int full = length / 255;
  ASSERT_EQ(list.GetLineCount(), full + 2);
  EXPECT_EQ(list.GetLineLength(0), 255);
  EXPECT_EQ(list.GetLineLength(full - 1), 255);
  EXPECT_EQ(list.GetLineLength(full), length % 255);
  EXPECT_EQ(list.GetLineLength(full + 1), 0);
  EXPECT_EQ(list.TotalChars(), length);
}

// Inputs are made by a function because some are not files with contents: a path to nothing, a
// folder, a pipe. A plain function pointer takes only lambdas without captures, so the folder is
// passed in.
struct BadCase {
  const char* name;
  // Makes the input in the folder and gives its path.
  std::string (*make)(const test_support::ScratchFolder&);
  // What the reason says after the path and ": ".
  const char* reason;
};

const BadCase kBad[] = {
    {"empty file", [](const test_support::ScratchFolder& f) { return f.Write("e.txt", ""); },
     "no separator line"},
    {"binary without separator",
     [](const test_support::ScratchFolder& f) {
       std::string bytes;
       // 7919 is odd, so i * 7919 modulo 256 runs through all 256 byte values in each 256 steps.
       // The value of '=' is replaced by zero; otherwise one right after a line feed byte could
       // pass for a separator.
       for (int i = 0; i < 4096; ++i) {
         bytes += static_cast<char>((i * 7919) % 256 == '=' ? 0 : (i * 7919) % 256);
       }
       return f.Write("b.bin", bytes);
     },
     "no separator line"},
    {"nul bytes only",
     [](const test_support::ScratchFolder& f) { return f.Write("n.txt", std::string(1000, '\0')); },
     "no separator line"},
    {"cr without lf hides the separator",
     [](const test_support::ScratchFolder& f) { return f.Write("cr.txt", "About\r=====\rabc\r"); },
     "no separator line"},
    {"invalid utf8 without separator",
     [](const test_support::ScratchFolder& f) { return f.Write("u.txt", "\xC3\x28\xA0\n"); },
     "no separator line"},
    {"missing file", [](const test_support::ScratchFolder& f) { return f.File("gone.txt"); },
     "No such file or directory"},
    {"file in a missing folder",
     [](const test_support::ScratchFolder& f) { return f.File("gone/exercise.txt"); },
     "No such file or directory"},
    {"directory", [](const test_support::ScratchFolder& f) { return f.path(); }, "Is a directory"},
    {"named pipe",
     [](const test_support::ScratchFolder& f) {
       const std::string path = f.File("pipe");
       // An ordinary open of a pipe for reading waits until somebody writes to it. Nobody does
       // here, so a reader that did not turn the pipe away would hang the test.
       mkfifo(path.c_str(), 0600);
       return path;
     },
     "not a regular file"},
};

TEST(ReadText, BadInputGivesNoLinesAndItsReason) {
  for (const BadCase& c : kBad) {
    test_support::ScratchFolder folder;
    ASSERT_TRUE(folder.ok());
    const std::string path = c.make(folder);
    CTypingExercise exercise;
    const Status status = exercise.LoadExercise(path);
    EXPECT_FALSE(status.ok()) << c.name;
    // The path differs from run to run with the scratch folder, so the expected reason is put
    // together here from the path that `make` gave.
    EXPECT_EQ(status.reason(), path + ": " + c.reason) << c.name;
    EXPECT_EQ(exercise.sourceLines().GetLineCount(), 0) << c.name;
    EXPECT_EQ(exercise.typedLines().GetLineCount(), 0) << c.name;
  }
}

// Root reads any file whatever its mode, so the test means something only for other users;
// the missing-folder row above covers a path that cannot be opened for everyone.
TEST(ReadText, UnreadableFile) {
  test_support::ScratchFolder folder;
  const std::string path = folder.Write("locked.txt", "=\nabc\n");
  // Mode 0 refuses the owner too, so handing the file to the other user below does not make it
  // readable.
  ASSERT_EQ(chmod(path.c_str(), 0), 0);
  ASSERT_TRUE(test_support::GiveToUnprivilegedUser(folder.path()));
  ASSERT_TRUE(test_support::GiveToUnprivilegedUser(path));
  const std::string skip = test_support::RunUnprivileged([&path] {
    CLineList list;
    const Status status = list.ReadText(path);
    EXPECT_EQ(status.reason(), path + ": Permission denied");
    EXPECT_EQ(list.GetLineCount(), 0);
  });
  if (!skip.empty()) {
    GTEST_SKIP() << skip;
  }
}

TEST(LoadExercise, GivesEverySourceLineATypedLine) {
  test_support::ScratchFolder folder;
  CTypingExercise exercise;
  const Status status =
      exercise.LoadExercise(folder.Write("ex.txt", "Home row\n=\nasdf\n\njkl;\n"));
  EXPECT_TRUE(status.ok());
  // The line feed after "jkl;" gives a fourth, empty line. Typed lines are made for empty source
  // lines too, so one index serves both lists.
  EXPECT_EQ(LinesOf(exercise.sourceLines()), (Lines{"asdf", "", "jkl;", ""}));
  EXPECT_EQ(LinesOf(exercise.typedLines()), (Lines{"", "", "", ""}));
  EXPECT_EQ(exercise.GetProgress(), 0);
  EXPECT_FALSE(exercise.finished());
  EXPECT_EQ(exercise.startTime(), 0u);
}

TEST(LoadExercise, EveryBundledExerciseHasText) {
  int loaded = 0;
  for (const auto& entry :
       std::filesystem::directory_iterator(std::string(PELLIMORE_SOURCE_DIR) + "/data/exercises")) {
    CTypingExercise exercise;
    const Status status = exercise.LoadExercise(entry.path().string());
    EXPECT_TRUE(status.ok()) << status.reason();
    EXPECT_GT(exercise.sourceLines().TotalChars(), 0) << entry.path();
    ++loaded;
  }
  // An empty folder would run no check in the loop and pass, so at least one file must have been
  // loaded.
  EXPECT_GT(loaded, 0);
}

}  // namespace
}  // namespace pellimore
