/*
 * Checks that a message goes to the installed handler, and to standard error once an empty handler
 * is set.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/MessageBox.h"

namespace pellimore {
namespace {

TEST(MessageBox, InstalledHandlerReceivesCaptionAndText) {
  std::vector<std::pair<std::string, std::string>> shown;
  SetMessageBoxHandler([&](const std::string& caption, const std::string& text) {
    shown.emplace_back(caption, text);
  });
  ShowMessageBox(kAppTitle, "File could not be opened: 13\n");
  // Cleared before the assertions, because the handler refers to the local shown and a failed
  // ASSERT_EQ returns at once.
  SetMessageBoxHandler({});
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].first, "Pellimore");
  EXPECT_EQ(shown[0].second, "File could not be opened: 13\n");
}

TEST(MessageBox, DefaultWritesToStandardError) {
  SetMessageBoxHandler([](const std::string&, const std::string&) {});
  // Replacing a real handler with an empty one shows that the default comes back.
  SetMessageBoxHandler({});
  ::testing::internal::CaptureStderr();
  ShowMessageBox("Pellimore", "Sorry - can't find Wrenlow. Please reinstall it!");
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "Pellimore: Sorry - can't find Wrenlow. Please reinstall it!\n");
}

}  // namespace
}  // namespace pellimore
