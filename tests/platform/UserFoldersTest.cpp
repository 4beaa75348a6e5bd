/*
 * Checks how the documents and desktop folders are found: first from user-dirs.dirs in the
 * configuration folder, then under the usual name in the home folder, and finally as the home
 * folder itself. The fixture points HOME at a scratch folder, so the real user's settings play no
 * part.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/UserFolders.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/ScratchFolder.h"

namespace pellimore {
namespace {

// A home folder of the test's own, with its configuration folder inside.
class UserFoldersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(home_.ok());
    setenv("HOME", home_.path().c_str(), 1);
    // Without the variable, the configuration is looked up in .config under HOME.
    unsetenv("XDG_CONFIG_HOME");
    home_.MakeFolder(".config");
  }

  void Configure(const std::string& lines) { home_.Write(".config/user-dirs.dirs", lines); }
  std::string MakeFolder(const std::string& name) { return home_.MakeFolder(name); }
  std::string home() const { return home_.path(); }

  test_support::ScopedEnv savedHome_{"HOME"};
  test_support::ScopedEnv savedConfig_{"XDG_CONFIG_HOME"};
  test_support::ScratchFolder home_;
};

TEST_F(UserFoldersTest, ConfiguredFolderRelativeToHome) {
  const std::string documents = MakeFolder("Dokumente");
  // The comment line must be skipped and $HOME expanded.
  Configure("# written by xdg-user-dirs-update\nXDG_DOCUMENTS_DIR=\"$HOME/Dokumente/\"\n");
  EXPECT_EQ(DocumentsFolder(), documents);
}

TEST_F(UserFoldersTest, ConfiguredAbsoluteFolderWithEscapedQuote) {
  const std::string desktop = MakeFolder("my \"desk\"");
  // The documents line comes first and must not be taken for the desktop. In the file the inner
  // quotes are written as \" and must be unescaped.
  Configure("XDG_DOCUMENTS_DIR=\"$HOME/nowhere\"\nXDG_DESKTOP_DIR=\"" + home() +
            "/my \\\"desk\\\"\"\n");
  EXPECT_EQ(DesktopFolder(), desktop);
}

TEST_F(UserFoldersTest, ConfigHomeFromTheEnvironment) {
  const std::string documents = MakeFolder("Papers");
  const std::string config = MakeFolder("elsewhere");
  // .config holds no such file here, so the answer can only come through XDG_CONFIG_HOME.
  home_.Write("elsewhere/user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"$HOME/Papers\"\n");
  setenv("XDG_CONFIG_HOME", config.c_str(), 1);
  EXPECT_EQ(DocumentsFolder(), documents);
}

TEST_F(UserFoldersTest, MissingConfiguredFolderFallsBackToTheUsualName) {
  const std::string documents = MakeFolder("Documents");
  Configure("XDG_DOCUMENTS_DIR=\"$HOME/Gone\"\n");
  EXPECT_EQ(DocumentsFolder(), documents);
}

TEST_F(UserFoldersTest, NothingConfiguredNorPresentGivesHome) {
  EXPECT_EQ(DocumentsFolder(), home());
  EXPECT_EQ(DesktopFolder(), home());
  // The folder appears after the first lookup, so an earlier answer must not be reused.
  const std::string desktop = MakeFolder("Desktop");
  EXPECT_EQ(DesktopFolder(), desktop);
}

TEST(UserFullName, IsOneFieldOfTheAccount) {
  const std::string name = UserFullName();
  EXPECT_FALSE(name.empty());
  // The account's comment field separates its parts with commas; only one part may come back.
  EXPECT_EQ(name.find(','), std::string::npos);
}

}  // namespace
}  // namespace pellimore
