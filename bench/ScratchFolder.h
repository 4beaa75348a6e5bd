#pragma once

// A folder of its own under the temporary directory for the files a benchmark writes,
// removed with everything in it. The benchmarks build without the tests, so they keep
// this small copy rather than linking the tests' helpers.

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace pellimore::bench {

class ScratchFolder {
 public:
  ScratchFolder() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "pellimore-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) != nullptr) {
      path_ = pattern;
    }
  }
  ~ScratchFolder() {
    if (ok()) {
      std::error_code ignored;
      std::filesystem::remove_all(path_, ignored);
    }
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  // False when the folder could not be made.
  bool ok() const { return !path_.empty(); }
  std::string File(const std::string& name) const { return path_ + "/" + name; }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace pellimore::bench
