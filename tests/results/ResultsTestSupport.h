#pragma once

#include <gtest/gtest.h>
#include <time.h>

#include <ctime>
#include <string>
#include <utility>
#include <vector>

#include "exercise/TypingExercise.h"
#include "platform/ManualClock.h"
#include "platform/MessageBox.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/TypingExerciseEdit.h"

namespace pellimore::test_support {

// An exercise in a given state, without typing it: the source and typed lines and the
// position, as keystroke processing would have left them.
inline void SetLines(CTypingExercise& exercise, const std::vector<std::string>& source,
                     const std::vector<std::string>& typed, int line, int column) {
  for (const std::string& text : source) {
    Edit(exercise).m_sourceLines.AppendLine(text);
  }
  for (const std::string& text : typed) {
    Edit(exercise).m_typedLines.AppendLine(text);
  }
  Edit(exercise).m_line = line;
  Edit(exercise).m_column = column;
}

// Collects the message boxes shown while it lives.
class MessageBoxCatcher {
 public:
  MessageBoxCatcher() {
    SetMessageBoxHandler([this](const std::string& caption, const std::string& text) {
      shown.emplace_back(caption, text);
    });
  }
  ~MessageBoxCatcher() { SetMessageBoxHandler({}); }
  MessageBoxCatcher(const MessageBoxCatcher&) = delete;
  MessageBoxCatcher& operator=(const MessageBoxCatcher&) = delete;

  std::vector<std::pair<std::string, std::string>> shown;
};

// A home folder of the test's own holding Documents and Desktop and no user-dirs.dirs,
// local time in UTC, and the wall clock at the time given.
class HomeFolderTest : public ::testing::Test {
 protected:
  explicit HomeFolderTest(std::time_t wallTime) : clock_(1000, wallTime) {
    tzset();
    folder_.MakeFolder("Documents");
    folder_.MakeFolder("Desktop");
  }

  ScratchFolder folder_;
  ScopedEnv home_{"HOME", folder_.path()};
  ScopedEnv config_{"XDG_CONFIG_HOME", folder_.File("config")};
  ScopedEnv tz_{"TZ", "UTC"};
  ManualClock clock_;
};

// Compares the file written at `path` with the golden file `goldenName` of tests/fixtures.
// On a difference the bytes written are kept in the working folder for a look, under the
// golden name with ".actual" before its extension.
inline void ExpectGolden(const std::string& path, const std::string& goldenName) {
  const std::string actual = ReadBytes(path);
  const std::string golden = ReadBytes(std::string(PELLIMORE_RESULTS_FIXTURES "/") + goldenName);
  const std::string actualName = std::string(goldenName).insert(goldenName.rfind('.'), ".actual");
  if (actual != golden) {
    WriteBytes(actualName, actual);
  }
  EXPECT_EQ(actual, golden) << "the bytes written are in " << actualName;
}

}  // namespace pellimore::test_support
