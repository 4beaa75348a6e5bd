/*
 * Checks how a typed path is expanded, completed and turned into a place to save. The home folder
 * is passed as an argument, so the results don't depend on the user's own. CompletePath and
 * SavePathFromTyped answer by what is on disk, so their tests share a fixture that builds a small
 * tree afresh for each one.
 */
#include "platform/PathCompletion.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "tests/support/ScratchFolder.h"

namespace pellimore {
namespace {

using test_support::ScratchFolder;

TEST(ExpandHome, OnlyALeadingTildeAloneOrBeforeASlash) {
  struct Case {
    const char* path;
    const char* home;
    const char* expanded;
  };
  // A home that ends in a slash doesn't give a double one, and an empty home leaves the path
  // alone.
  const Case kCases[] = {
      {.path = "~", .home = "/home/ann", .expanded = "/home/ann"},
      {.path = "~/", .home = "/home/ann", .expanded = "/home/ann/"},
      {.path = "~/a b/r.html", .home = "/home/ann/", .expanded = "/home/ann/a b/r.html"},
      {.path = "~bob/r.html", .home = "/home/ann", .expanded = "~bob/r.html"},
      {.path = "a/~/r.html", .home = "/home/ann", .expanded = "a/~/r.html"},
      {.path = "/tmp/~", .home = "/home/ann", .expanded = "/tmp/~"},
      {.path = "", .home = "/home/ann", .expanded = ""},
      {.path = "~/r.html", .home = "", .expanded = "~/r.html"},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(ExpandHome(c.path, c.home), c.expanded) << c.path;
  }
}

// A folder of reports and courses to complete in, reached by its full path and from "~".
class CompletePathTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"report one.html", "report two.html", "readme", ".hidden"}) {
      folder_.Write(name, "");
    }
    // Shares "report" with the two files above, so "rep" can only be completed up to there.
    folder_.MakeFolder("reports");
    folder_.MakeFolder("courses/drills");
    folder_.Write("courses/c.txt", "");
  }
  std::string Root() const { return folder_.path() + "/"; }

  ScratchFolder folder_;
};

TEST_F(CompletePathTest, CompletesAsFarAsTheNamesAgreeAndListsThem) {
  struct Case {
    std::string typed;
    std::string completed;
    std::vector<std::string> choices;
  };
  const std::string root = Root();
  // A lone match is completed in full, and a folder gets a slash so that typing can go on inside
  // it. The space in "report " rules out "reports/". With no match the typed text comes back
  // unchanged, and a path typed with a tilde keeps it.
  const Case kCases[] = {
      {.typed = root + "rep",
       .completed = root + "report",
       .choices = {"report one.html", "report two.html", "reports/"}},
      {.typed = root + "report ",
       .completed = root + "report ",
       .choices = {"report one.html", "report two.html"}},
      {.typed = root + "report t",
       .completed = root + "report two.html",
       .choices = {"report two.html"}},
      {.typed = root + "cou", .completed = root + "courses/", .choices = {"courses/"}},
      {.typed = root + "courses/", .completed = root + "courses/", .choices = {"c.txt", "drills/"}},
      {.typed = root + ".h", .completed = root + ".hidden", .choices = {".hidden"}},
      {.typed = root + "zz", .completed = root + "zz", .choices = {}},
      {.typed = root + "absent/r", .completed = root + "absent/r", .choices = {}},
      {.typed = "~/cou", .completed = "~/courses/", .choices = {"courses/"}},
      {.typed = "~", .completed = "~/", .choices = {}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.typed);
    const PathCompletion completion = CompletePath(c.typed, folder_.path());
    EXPECT_EQ(completion.completed, c.completed);
    EXPECT_EQ(completion.choices, c.choices);
  }
}

TEST_F(CompletePathTest, APathWithoutAFolderCompletesInTheWorkingFolder) {
  // Given a null buffer, getcwd allocates the result, which is why it is freed below.
  char* before = ::getcwd(nullptr, 0);
  ASSERT_EQ(::chdir(folder_.path().c_str()), 0);
  const PathCompletion completion = CompletePath("read", "/nowhere");
  // Goes back before the result is checked, so a failed check can't leave later tests in the
  // scratch folder.
  ASSERT_EQ(::chdir(before), 0);
  std::free(before);
  EXPECT_EQ(completion.completed, "readme");
  EXPECT_EQ(completion.choices, std::vector<std::string>{"readme"});
}

TEST_F(CompletePathTest, AFolderMeansTheOfferedNameInsideIt) {
  struct Case {
    std::string typed;
    std::string saved;
  };
  const std::string root = Root();
  const std::string offered = "/home/ann/Documents/Report Ann.html";
  // Only the last part of offered is used. An existing folder takes it with or without a slash;
  // "new/" takes it by its slash alone, as no such folder exists, while "absent" without one is a
  // file name. A leading tilde is expanded in the result.
  const Case kCases[] = {
      {.typed = root + "reports", .saved = root + "reports/Report Ann.html"},
      {.typed = root + "reports/", .saved = root + "reports/Report Ann.html"},
      {.typed = "~/courses", .saved = root + "courses/Report Ann.html"},
      {.typed = "~", .saved = root + "Report Ann.html"},
      {.typed = root + "new/", .saved = root + "new/Report Ann.html"},
      {.typed = root + "readme", .saved = root + "readme"},
      {.typed = "~/mine.html", .saved = root + "mine.html"},
      {.typed = root + "absent", .saved = root + "absent"},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(SavePathFromTyped(c.typed, offered, folder_.path()), c.saved) << c.typed;
  }
}

}  // namespace
}  // namespace pellimore
