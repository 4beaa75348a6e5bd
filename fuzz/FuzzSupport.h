#pragma once

// Helpers shared by the fuzz targets: the input as a file the readers can open, a scratch
// folder for the writers, and a check that stops the run with a message.

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/MessageBox.h"

namespace pellimore::fuzz {

// Stops the run: libFuzzer records the input that led here as a crash.
[[noreturn]] inline void Fail(const char* what) {
  std::fprintf(stderr, "invariant broken: %s\n", what);
  std::abort();
}

inline void Check(bool holds, const char* what) {
  if (!holds) {
    Fail(what);
  }
}

// The bytes as an anonymous in-memory file, opened by path like any file on disk, so that
// every iteration reads through the program's own file code without touching the disk.
class MemoryFile {
 public:
  explicit MemoryFile(std::string_view bytes) {
    fd_ = memfd_create("pellimore-fuzz", 0);
    if (fd_ < 0) {
      Fail("memfd_create");
    }
    std::size_t done = 0;
    while (done < bytes.size()) {
      ssize_t n = write(fd_, bytes.data() + done, bytes.size() - done);
      if (n <= 0) {
        Fail("writing the memory file");
      }
      done += static_cast<std::size_t>(n);
    }
    path_ = "/proc/self/fd/" + std::to_string(fd_);
  }
  ~MemoryFile() { close(fd_); }
  MemoryFile(const MemoryFile&) = delete;
  MemoryFile& operator=(const MemoryFile&) = delete;

  const std::string& path() const { return path_; }

 private:
  int fd_ = -1;
  std::string path_;
};

// A folder of this process under the temporary directory, made on first use and removed
// when the process ends.
inline const std::filesystem::path& ScratchFolder() {
  struct Folder {
    std::filesystem::path path;
    Folder() {
      // /dev/shm where there is one: the writers sync their files, which is free there.
      const std::filesystem::path base = std::filesystem::is_directory("/dev/shm")
                                             ? std::filesystem::path("/dev/shm")
                                             : std::filesystem::temp_directory_path();
      std::string pattern = base / "pellimore-fuzz-XXXXXX";
      if (mkdtemp(pattern.data()) == nullptr) {
        Fail("mkdtemp");
      }
      path = pattern;
    }
    ~Folder() {
      std::error_code ignored;
      std::filesystem::remove_all(path, ignored);
    }
  };
  static Folder folder;
  return folder.path;
}

// Message boxes would only fill the log: the targets look at results, not at messages.
inline void SilenceMessageBoxes() {
  SetMessageBoxHandler([](const std::string&, const std::string&) {});
}

}  // namespace pellimore::fuzz
