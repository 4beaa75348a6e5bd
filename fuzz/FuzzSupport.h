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

// For the plain reference readings the targets compare with: their branches tell the fuzzer
// nothing about the program, and instrumenting their loops over every byte costs most of
// the time of an input.
#define PELLIMORE_FUZZ_REFERENCE __attribute__((no_sanitize("coverage")))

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

// The input as a file, with the first byte choosing where it stands. Readers work in blocks
// (commonly 64 KiB or 256 KiB), and a carriage return, a line end or a UTF-8 sequence cut
// by a block's end is where they go wrong; inputs are far shorter than a block, so some of
// them are put behind plain lines that end a little before such a boundary.
//   first byte % 8: up to 5 as it is, 6 behind 64 KiB less a little, 7 behind 256 KiB less
//   a little; bit 3: the padding starts with a separator line, so that it is exercise text;
//   the bits above: how many bytes (times three) before the boundary the input starts.
inline std::string PlaceAcrossBlocks(const std::uint8_t* data, std::size_t size) {
  if (size == 0) {
    return {};
  }
  const std::string_view input(reinterpret_cast<const char*>(data) + 1, size - 1);
  const unsigned mode = data[0] % 8;
  if (mode < 6) {
    return std::string(input);
  }
  const std::size_t boundary = mode == 6 ? 64 * 1024 : 256 * 1024;
  const std::size_t padding = boundary - 3u * (data[0] >> 4);
  std::string file = (data[0] & 8) != 0 ? "=\n" : "";
  file.reserve(padding + input.size());
  constexpr std::string_view kLine = "a line of padding, plain ASCII without any separator\n";
  while (file.size() + kLine.size() <= padding) {
    file += kLine;
  }
  file.append(padding - file.size(), 'p');
  file += input;
  return file;
}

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
