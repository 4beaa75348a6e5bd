/*
 * Checks that replacing a file's contents works through a symbolic link and with a name near the
 * length limit, and that errno values map to the expected cause codes.
 */
#include "platform/SafeFile.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "tests/support/ScratchFolder.h"

namespace pellimore {
namespace {

using test_support::ReadBytes;
using test_support::ScratchFolder;
using test_support::WriteBytes;

TEST(ReplaceFileContentsTest, FollowsALinkAndTakesLongNames) {
  ScratchFolder folder;
  WriteBytes(folder.File("real"), "old");
  std::filesystem::create_symlink("real", folder.File("link"));
  ASSERT_TRUE(ReplaceFileContents(folder.File("link"), "new").status);
  EXPECT_TRUE(std::filesystem::is_symlink(folder.File("link")));
  EXPECT_EQ(ReadBytes(folder.File("real")), "new");

  // Common Linux file systems allow 255 bytes in a name, so 250 leaves no room for a long suffix
  // on a helper file beside the target.
  const std::string longName(250, 'n');
  ASSERT_TRUE(ReplaceFileContents(folder.File(longName), "long").status);
  EXPECT_EQ(ReadBytes(folder.File(longName)), "long");
  // The link, its target and the long name: no helper file may stay behind.
  EXPECT_EQ(folder.Names().size(), 3u);
}

// Several errno values share a code: EACCES, EROFS and EISDIR all give 5.
TEST(FileCauseCodeTest, MapsErrnoToCauseCodes) {
  const struct {
    int error;
    int code;
  } cases[] = {{0, 0},       {ENOENT, 2},  {ENOTDIR, 3}, {ENAMETOOLONG, 3}, {EMFILE, 4},
               {EACCES, 5},  {EROFS, 5},   {EISDIR, 5},  {EIO, 10},         {ETXTBSY, 11},
               {ENOSPC, 13}, {EDQUOT, 13}, {EXDEV, 1}};
  for (const auto& c : cases) {
    EXPECT_EQ(FileCauseCode(c.error), c.code) << c.error;
  }
}

}  // namespace
}  // namespace pellimore
