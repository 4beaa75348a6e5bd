#pragma once

// Reading of the program's own text files (config.txt, fingers.txt, exercises): opening
// with a reason on failure, the code-page rule for file text, and the line pieces a
// reader with a fixed line buffer sees.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/Status.h"

namespace pellimore {

// An open file descriptor, closed with the object.
class FileHandle {
 public:
  FileHandle() = default;
  ~FileHandle();
  FileHandle(const FileHandle&) = delete;
  FileHandle& operator=(const FileHandle&) = delete;

  int fd() const { return fd_; }
  void Reset(int fd);

 private:
  int fd_ = -1;
};

// Opens a regular file for reading. A missing or unreadable file, a directory or a device
// fails with "<path>: <reason>", so that nothing ever blocks on a pipe or reads forever.
Status OpenForReading(const std::string& path, FileHandle& file);

// The largest files read, each a size that no sound file comes near and that reads in a
// moment: the settings, the layouts and the keyboards (a few kilobytes each), and the
// exercises, listed and typed alike.
inline constexpr std::size_t kMaxSettingsFileBytes = std::size_t{4} * 1024 * 1024;
inline constexpr std::size_t kMaxExerciseFileBytes = std::size_t{64} * 1024 * 1024;

// Why a file of `size` bytes is refused for passing `limit`: "<name> is too large (N MB; at
// most M MB)", in whole megabytes (MiB), N rounded up, in the user's language.
std::string TooLargeReason(const std::string& name, std::uint64_t size, std::size_t limit);

// A failure of kind kTooLarge whose reason is TooLargeReason's.
Status TooLargeFailure(const std::string& name, std::uint64_t size, std::size_t limit);

// True when a failure is a file refused for its size (TooLargeFailure).
bool IsTooLarge(const Status& status);

// What some editors put in front of a UTF-8 file.
inline constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

// The code-page rule for file text (DecodeFileText), except that a byte-order mark at the
// start of a UTF-8 file is dropped: editors add one, and it would otherwise become a '?'
// in front of the first key or description.
std::string DecodeTextFile(std::string_view bytes);

// What a text-mode read gives: every carriage return that stands just before a line feed
// is dropped; other carriage returns stay.
std::string DropCarriageReturns(std::string_view text);

// The whole text of the file at `path` as a text-mode reader sees it: decoded by the
// code-page rule (DecodeTextFile), then with the carriage returns of CR LF dropped. A file
// larger than `limit` is refused (TooLargeReason) without being read.
Status ReadTextFile(const std::string& path, std::string& text, std::size_t limit);

class ByteSource;

// The same for the rest of a source (platform/ByteSource.h): a file or bytes in memory.
Status ReadTextFile(ByteSource& source, std::string& text, std::size_t limit);

// Splits text into the pieces that a line reader with room for `maxLength` bytes hands
// out: each piece ends after its line feed, after `maxLength` bytes, or at the end of the
// text, so a longer line comes out as several pieces.
class LinePieces {
 public:
  LinePieces(std::string_view text, std::size_t maxLength)
      : text_(text), max_(maxLength > 0 ? maxLength : 1) {}

  // The next piece, line feed included; false at the end of the text.
  bool Next(std::string_view& piece);

 private:
  std::string_view text_;
  std::size_t max_;
  std::size_t pos_ = 0;
};

// Reads the rest of a source as ReadTextFile does and hands `read` the LinePieces of its
// text, to take as many pieces at a time as its format wants; fails as ReadTextFile does,
// without calling `read`.
template <typename Read>
Status ReadLinePieces(ByteSource& source, std::size_t maxLength, std::size_t limit, Read read) {
  std::string text;
  if (Status status = ReadTextFile(source, text, limit); !status) {
    return status;
  }
  LinePieces pieces(text, maxLength);
  read(pieces);
  return Status::Ok();
}

// A piece as a C string holds it: up to its first NUL byte, without its line feed.
std::string_view LineText(std::string_view piece);

}  // namespace pellimore
