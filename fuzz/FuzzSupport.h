#pragma once

// Helpers shared by the fuzz targets: the input as a source the readers take bytes from,
// the share of inputs that take a costly check, a scratch folder for the writers, and a
// check that stops the run with a message.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <map>
#include <string>
#include <string_view>
#include <utility>

#include "platform/ByteSource.h"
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

// A number made from every byte of an input, which picks the inputs that take a costly
// check and what a partial check looks at. The same input always gives the same number, so
// the replay of a finding checks just what the run that found it checked.
PELLIMORE_FUZZ_REFERENCE inline std::uint32_t InputHash(const std::uint8_t* data,
                                                        std::size_t size) {
  std::uint32_t hash = 2166136261u;  // FNV-1a
  for (std::size_t i = 0; i < size; ++i) {
    hash = (hash ^ data[i]) * 16777619u;
  }
  return hash;
}

// Whether every input takes every check, not only its share: so when the target is given
// files to run (the replay of the seeds and findings, or a finding run again) rather than
// folders to fuzz from. A finding's input then meets the check it failed whichever share
// it fell in, and a replay is never blinder than the run that found something.
inline bool& CheckingEverything() {
  static bool everything = false;
  return everything;
}

// For LLVMFuzzerInitialize of a target that checks some things on a share of inputs.
inline void NoteWhatIsRun(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    std::error_code ignored;
    if (argv[i][0] != '-' && std::filesystem::is_regular_file(argv[i], ignored)) {
      CheckingEverything() = true;
    }
  }
}

// True for about one input in `every`, chosen by the input's hash (`salt` picks another
// share of the same inputs), and for every input while CheckingEverything().
inline bool InShare(std::uint32_t hash, std::uint32_t every, std::uint32_t salt = 0) {
  return CheckingEverything() || ((hash ^ (salt * 0x9E3779B9u)) * 2654435761u) % every == 0;
}

// How an input reaches a reader: its bytes, read in pieces of at most `longestRead` bytes.
struct ReaderInput {
  std::string bytes;
  std::size_t longestRead = 0;

  MemorySource Source() const { return MemorySource("fuzz input", bytes, longestRead); }
};

// The first byte of an input says how the rest reaches a reader. Readers work in blocks,
// and a carriage return, a line end or a UTF-8 sequence cut by a block's end is where they
// go wrong. Reads cut short at a few bytes put such an end at every few bytes of a short
// input, so most inputs are read that way. One in 64 stands behind plain lines that end
// just before the reader's own block boundary, as a file that size is read; such an input
// costs hundreds of short ones, so a larger share would take most of the time.
//   first byte % 64 below 63: reads of at most kShortReads[first byte % 16] bytes;
//   63: padded to `block`; bit 6 puts a separator line at the start, so that the padding
//       is exercise text; bit 7 puts three input bytes before the boundary rather than one.
inline constexpr std::size_t kShortReads[16] = {0, 1,  2,  3,  4,  5,   6,   7,
                                                8, 11, 16, 31, 64, 255, 256, 4096};
inline constexpr unsigned kPaddedMode = 63;

// Plain lines of `length` bytes in all, after a separator line if asked for; each kind is
// made once, as making it would cost more than reading it.
inline const std::string& Padding(std::size_t length, bool separator) {
  static std::map<std::pair<std::size_t, bool>, std::string> made;
  const auto [kind, added] = made.try_emplace({length, separator});
  std::string& padding = kind->second;
  if (added) {
    constexpr std::string_view kLine = "a line of padding, plain ASCII without any separator\n";
    padding = separator ? "=\n" : "";
    while (padding.size() + kLine.size() <= length) {
      padding += kLine;
    }
    padding.append(length - padding.size(), 'p');
  }
  return padding;
}

// The input as it is, read from memory in pieces of a length that its hash picks from
// kShortReads: for readers that take a whole file at once, whose format leaves no
// byte to spend on how it is read.
inline MemorySource WholeInput(const std::uint8_t* data, std::size_t size) {
  return MemorySource("fuzz input", std::string_view(reinterpret_cast<const char*>(data), size),
                      kShortReads[InputHash(data, size) % std::size(kShortReads)]);
}

inline ReaderInput PlaceAcrossBlocks(const std::uint8_t* data, std::size_t size,
                                     std::size_t block) {
  if (size == 0) {
    return {};
  }
  const std::string_view input(reinterpret_cast<const char*>(data) + 1, size - 1);
  if (data[0] % 64 != kPaddedMode) {
    return {std::string(input), kShortReads[data[0] % std::size(kShortReads)]};
  }
  const std::string& padding = Padding(block - ((data[0] & 128) != 0 ? 3 : 1), (data[0] & 64) != 0);
  std::string file;
  file.reserve(padding.size() + input.size());
  file = padding;
  file += input;
  return {std::move(file), 0};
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
