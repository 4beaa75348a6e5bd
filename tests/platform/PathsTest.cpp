/*
 * Pins down how the path functions treat their edge cases. The string functions are driven by
 * tables of inputs and exact expected results, and each failure prints the input that caused it.
 * The directory, executable and working-folder tests depend on the real file system and the
 * running process instead.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/Paths.h"
#include "tests/support/ScratchFolder.h"

namespace pellimore {
namespace {

struct AppendCase {
  const char* base;
  const char* more;
  const char* expected;
};

// A separator is added or dropped so that one remains at the join, and an empty side adds none: ""
// with "b" stays the relative "b".
const AppendCase kAppend[] = {
    {"/a", "b.txt", "/a/b.txt"},
    {"/a/", "b.txt", "/a/b.txt"},
    {"/a", "/b", "/a/b"},
    {"/a/", "/b", "/a/b"},
    {"", "b", "b"},
    {"/a", "", "/a"},
    {"/", "exercises", "/exercises"},
    {"a", "b/c", "a/b/c"},
};

TEST(Paths, AppendJoinsWithOneSeparator) {
  for (const AppendCase& c : kAppend) {
    EXPECT_EQ(PathAppend(c.base, c.more), c.expected) << c.base << " + " << c.more;
  }
}

struct PathCase {
  const char* path;
  const char* expected;
};

// The root is its own parent, while a bare name has no folder part and gives an empty string.
const PathCase kRemoveFileSpec[] = {
    {"/a/b/c.txt", "/a/b"}, {"/a", "/"}, {"/", "/"}, {"name", ""}, {"", ""}, {"a/b", "a"},
};

TEST(Paths, RemoveFileSpecDropsTheLastComponent) {
  for (const PathCase& c : kRemoveFileSpec) {
    EXPECT_EQ(PathRemoveFileSpec(c.path), c.expected) << c.path;
  }
}

const PathCase kFindFileName[] = {
    {"/a/b/c.txt", "c.txt"},
    {"c.txt", "c.txt"},
    {"/a/", ""},
    {"/Home row 1.txt", "Home row 1.txt"},
};

TEST(Paths, FindFileNameGivesTheLastComponent) {
  for (const PathCase& c : kFindFileName) {
    EXPECT_EQ(PathFindFileName(c.path), c.expected) << c.path;
  }
}

// Only a dot inside the last component counts, and not one that starts it: "/a.b/c" and
// "/a/.hidden" stay whole.
const PathCase kRemoveExtension[] = {
    {"/a/my.story.txt", "/a/my.story"},
    {"Home row 1.txt", "Home row 1"},
    {"/a/.hidden", "/a/.hidden"},
    {"/a.b/c", "/a.b/c"},
    {"noext", "noext"},
    {"/a/b.", "/a/b"},
};

TEST(Paths, RemoveExtensionCutsAtTheLastDotOfTheName) {
  for (const PathCase& c : kRemoveExtension) {
    EXPECT_EQ(PathRemoveExtension(c.path), c.expected) << c.path;
  }
}

TEST(Paths, IsDirectoryOnlyForExistingDirectories) {
  test_support::ScratchFolder folder;
  ASSERT_TRUE(folder.ok());
  const std::string file = folder.Write("file.txt", "x");
  EXPECT_TRUE(PathIsDirectory(folder.path()));
  EXPECT_FALSE(PathIsDirectory(file));
  EXPECT_FALSE(PathIsDirectory(folder.File("missing")));
}

// Passes only while the test binary is named platform-tests.
TEST(Paths, ExecutableFolderHoldsTheRunningProgram) {
  const std::string path = ExecutablePath();
  EXPECT_EQ(PathFindFileName(path), "platform-tests");
  EXPECT_TRUE(PathIsDirectory(ExecutableFolder()));
  EXPECT_EQ(PathAppend(ExecutableFolder(), "platform-tests"), path);
}

TEST(Paths, DefaultExtensionOnlyWhereTheNameHasNone) {
  struct Case {
    const char* path;
    const char* extension;
    const char* expected;
  };
  // An extension already there wins, even a different one: "Report.htm" does not become
  // "Report.htm.html". An empty default adds no dot.
  const Case kCases[] = {
      {"/a/Report", "html", "/a/Report.html"},      {"/a/Report.htm", "html", "/a/Report.htm"},
      {"/a.b/Report", "html", "/a.b/Report.html"},  {"/a/.hidden", "html", "/a/.hidden.html"},
      {"/a/RorovExercise", "", "/a/RorovExercise"},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(WithDefaultExtension(c.path, c.extension), c.expected) << c.path;
  }
}

TEST(Paths, AbsolutePathJoinsTheWorkingFolder) {
  EXPECT_EQ(AbsolutePath("/a/b"), "/a/b");
  const std::string made = AbsolutePath("my report.html");
  EXPECT_EQ(made, PathAppend(std::filesystem::current_path().string(), "my report.html"));
}

}  // namespace
}  // namespace pellimore
