#pragma once

// For the tables of awkward input of the file readers: what a reader is pointed at, and
// the outcome a row expects.

#include <gtest/gtest.h>

#include <string>

#include "platform/Status.h"
#include "tests/support/ScratchFolder.h"

namespace pellimore::testing {

enum class Target { kFile, kMissing, kFolder, kPipe };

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

}  // namespace pellimore::testing
