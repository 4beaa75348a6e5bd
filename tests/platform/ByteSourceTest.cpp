/*
 * Tests the byte sources and ReadRest by the exact pieces that reads return, with sources in
 * memory, on disk and made to fail. Reads drains a source by the convention that a successful read
 * of zero bytes means the end, and Rewind makes the same bytes available again.
 */
#include "platform/ByteSource.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "tests/support/FailingSource.h"
#include "tests/support/ScratchFolder.h"

namespace pellimore {
namespace {

using test_support::ScratchFolder;

// Every read of the source, asked for `capacity` bytes each, until the end.
std::vector<std::string> Reads(ByteSource& source, std::size_t capacity) {
  std::vector<std::string> reads;
  std::string buffer(capacity, '\0');
  for (;;) {
    // Starting from zero ends the loop after a failed read that leaves got alone, since
    // EXPECT_TRUE records the failure without returning.
    std::size_t got = 0;
    EXPECT_TRUE(source.Read(buffer.data(), buffer.size(), got).ok());
    if (got == 0) {
      return reads;
    }
    reads.push_back(buffer.substr(0, got));
  }
}

TEST(MemorySource, ReadsStopAtTheShorterOfAskedAndLongest) {
  // The explicit length keeps the zero byte and what follows; a plain C string would end after
  // "ab".
  const std::string bytes("ab\0cdefg", 8);
  const struct {
    const char* name;
    std::size_t capacity;
    // Zero sets no limit: the first case gets all 8 bytes in one read. Otherwise a read returns at
    // most the smaller of this and capacity, so 5 against 64 gives pieces of 5 and 3 bytes.
    std::size_t longestRead;
    std::vector<std::string> expected;
  } cases[] = {
      {.name = "whole", .capacity = 64, .longestRead = 0, .expected = {bytes}},
      {.name = "asked for less",
       .capacity = 3,
       .longestRead = 0,
       .expected = {std::string("ab\0", 3), "cde", "fg"}},
      {.name = "cut short",
       .capacity = 64,
       .longestRead = 5,
       .expected = {std::string("ab\0cd", 5), "efg"}},
      {.name = "one byte",
       .capacity = 4,
       .longestRead = 1,
       .expected = {"a", "b", std::string(1, '\0'), "c", "d", "e", "f", "g"}},
  };
  for (const auto& c : cases) {
    MemorySource source("m", bytes, c.longestRead);
    EXPECT_EQ(source.size(), bytes.size()) << c.name;
    EXPECT_EQ(Reads(source, c.capacity), c.expected) << c.name;
    ASSERT_TRUE(source.Rewind().ok());
    EXPECT_EQ(Reads(source, c.capacity), c.expected) << c.name << ", after Rewind";
  }
}

TEST(FileSource, ReadsTheFileAndGoesBack) {
  ScratchFolder folder;
  FileSource file;
  const std::string path = folder.Write("f.txt", "line\r\nmore");
  ASSERT_TRUE(file.Open(path).ok());
  EXPECT_EQ(file.name(), path);
  EXPECT_EQ(file.size(), 10u);
  EXPECT_EQ(Reads(file, 6), (std::vector<std::string>{"line\r\n", "more"}));
  ASSERT_TRUE(file.Rewind().ok());
  std::string rest;
  ASSERT_TRUE(ReadRest(file, rest).ok());
  EXPECT_EQ(rest, "line\r\nmore");
}

TEST(FileSource, UnopenedFileReadsNothingAndSaysWhy) {
  ScratchFolder folder;
  FileSource file;
  const std::string path = folder.File("gone.txt");
  const Status opened = file.Open(path);
  EXPECT_EQ(opened.reason(), path + ": No such file or directory");
  // Set to 1 so that the check for zero below shows the failed read wrote it.
  std::size_t got = 1;
  char byte = 0;
  EXPECT_EQ(file.Read(&byte, 1, got).reason(), path + ": Bad file descriptor");
  EXPECT_EQ(got, 0u);
  EXPECT_FALSE(file.Rewind().ok());
}

TEST(ReadRest, AppendsTheRestWhateverTheReads) {
  const std::string bytes = std::string(10'000, 'x') + "end";
  for (const std::size_t longestRead : {0, 1, 4095, 4096, 4097}) {
    MemorySource source("m", bytes, longestRead);
    std::string skipped(7, '\0');
    std::size_t got = 0;
    ASSERT_TRUE(source.Read(skipped.data(), skipped.size(), got).ok());
    std::string text = "kept:";
    ASSERT_TRUE(ReadRest(source, text).ok()) << longestRead;
    // The first read may return fewer than the 7 bytes asked for, just 1 when longestRead is 1, so
    // the expected text starts from got.
    EXPECT_EQ(text, "kept:" + bytes.substr(got)) << longestRead;
  }
}

TEST(ReadRest, FailedReadKeepsOnlyWhatWasThere) {
  test_support::FailingSource source("disk.txt", std::string(9000, 'x'), 5000);
  std::string text = "kept";
  const Status status = ReadRest(source, text);
  EXPECT_EQ(status.reason(), "disk.txt: Input/output error");
  // A failure must leave the text as it was before the call, with no part of the source appended.
  EXPECT_EQ(text, "kept");
}

}  // namespace
}  // namespace pellimore
