#pragma once

// For the tables of awkward input of the file readers: what a reader is pointed at, and
// the outcome a row expects.

#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "platform/Status.h"
#include "tests/support/ScratchFolder.h"

namespace pellimore::test_support {

enum class Target { kFile, kMissing, kFolder, kPipe };

// A row of a table of awkward input: what the reader is pointed at, the end of the reason
// it must fail with (null when it must succeed), and what it must have read.
template <typename Expected>
struct AwkwardCase {
  const char* name;
  Target target;
  std::string bytes;
  const char* reason;
  Expected expected;
};

// Puts the named kind of entry in `folder` (a file holding `bytes` for kFile) and returns
// its path.
inline std::string MakeTarget(const ScratchFolder& folder, Target target,
                              const std::string& bytes) {
  switch (target) {
    case Target::kFile:
      return folder.Write("input.txt", bytes);
    case Target::kMissing:
      return folder.File("missing.txt");
    case Target::kFolder:
      return folder.MakeFolder("folder.txt");
    case Target::kPipe:
      return folder.MakePipe("pipe.txt");
  }
  return {};
}

// Success when `reason` is null; otherwise a failure whose reason is the folder of `path`
// followed by `reason` ("missing.txt: No such file or directory").
inline ::testing::AssertionResult HasOutcome(const Status& status, const std::string& path,
                                             const char* reason) {
  if (reason == nullptr) {
    if (status.ok()) {
      return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "failed: " << status.reason();
  }
  const std::string expected = path.substr(0, path.rfind('/') + 1) + reason;
  if (status.ok()) {
    return ::testing::AssertionFailure() << "succeeded where \"" << expected << "\" was due";
  }
  if (status.reason() != expected) {
    return ::testing::AssertionFailure()
           << "reason \"" << status.reason() << "\", expected \"" << expected << "\"";
  }
  return ::testing::AssertionSuccess();
}

// Runs `check(row, path)` for every row of a table of awkward input, each in a fresh
// scratch folder holding the row's target, with the row's name in the failure trace.
template <typename Row, std::size_t N, typename Check>
void ForEachAwkwardInput(const Row (&rows)[N], Check check) {
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ScratchFolder folder;
    check(row, MakeTarget(folder, row.target, row.bytes));
  }
}

}  // namespace pellimore::test_support
