/*
 * Opens regular files and turns their bytes into the text that line readers work on. ReadTextFile
 * by path opens a FileSource and hands it to the source overload, which reads the rest under a
 * limit, decodes it, then drops the carriage returns of CR LF. LinePieces cuts such a text into
 * views and LineText trims one piece; neither copies, so the text must outlive them.
 */
#include "platform/TextFile.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

#include "platform/ByteSource.h"
#include "platform/CodePage.h"
#include "platform/Translate.h"

namespace pellimore {
namespace {

Status Failure(const std::string& path, int error) {
  return Status::Failure(path + ": " + std::strerror(error));
}

}  // namespace

FileHandle::~FileHandle() {
  Reset(-1);
}

void FileHandle::Reset(int fd) {
  // Descriptor 0 is a valid one, so only a negative value means that nothing is held.
  if (fd_ >= 0) {
    ::close(fd_);
  }
  fd_ = fd;
}

Status OpenForReading(const std::string& path, FileHandle& file) {
  // O_NONBLOCK keeps the open itself from waiting for a writer when the path is a pipe,
  // O_NOCTTY a terminal device from becoming the program's controlling terminal.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) {
    return Failure(path, errno);
  }
  // From here the handle owns the descriptor, so the failures below need no close. fstat then asks
  // about the file that was opened, whatever the path names by now.
  file.Reset(fd);
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    return Failure(path, errno);
  }
  // Opening a directory read-only succeeds, so it has to be refused here.
  if (S_ISDIR(info.st_mode)) {
    return Failure(path, EISDIR);
  }
  if (!S_ISREG(info.st_mode)) {
    // TRANSLATORS: %s is a path that names a pipe, a device or the like.
    return Status::Failure(FillIn(Translate("%s: not a regular file"), {path}));
  }
  return Status::Ok();
}

std::string DecodeTextFile(std::string_view bytes) {
  if (bytes.starts_with(kUtf8ByteOrderMark)) {
    // A mark in front of invalid UTF-8 changes nothing: the bytes are kept as they are, mark
    // included.
    return IsValidUtf8(bytes) ? Utf8ToCp1252(bytes.substr(kUtf8ByteOrderMark.size()))
                              : std::string(bytes);
  }
  return DecodeFileText(bytes);
}

std::string DropCarriageReturns(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Only the return directly before the feed goes: CR CR LF becomes CR LF, and a return that
    // ends the text stays.
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
      continue;
    }
    out += text[i];
  }
  return out;
}

std::string TooLargeReason(const std::string& name, std::uint64_t size, std::size_t limit) {
  constexpr std::uint64_t kMegabyte = std::uint64_t{1024} * 1024;
  // Rounded up, so a file one byte over a 4 MB limit shows as 5 MB: (4194305 + 1048575) / 1048576
  // = 5.
  const std::uint64_t megabytes = (size + kMegabyte - 1) / kMegabyte;
  // TRANSLATORS: a file refused for its size; the sizes are whole megabytes: "notes.txt is
  // too large (5 MB; at most 4 MB)".
  return FillIn(Translate("%s is too large (%s MB; at most %s MB)"),
                {name, std::to_string(megabytes), std::to_string(limit / kMegabyte)});
}

Status TooLargeFailure(const std::string& name, std::uint64_t size, std::size_t limit) {
  return Status::Failure(TooLargeReason(name, size, limit), StatusKind::kTooLarge);
}

bool IsTooLarge(const Status& status) {
  return status.kind() == StatusKind::kTooLarge;
}

Status ReadTextFile(const std::string& path, std::string& text, std::size_t limit) {
  // Cleared here too, since a failed open returns before the other overload runs.
  text.clear();
  FileSource file;
  if (Status status = file.Open(path); !status) {
    return status;
  }
  return ReadTextFile(file, text, limit);
}

Status ReadTextFile(ByteSource& source, std::string& text, std::size_t limit) {
  text.clear();
  std::string bytes;
  if (Status status = ReadRest(source, bytes, limit); !status) {
    return status;
  }
  text = DropCarriageReturns(DecodeTextFile(bytes));
  return Status::Ok();
}

bool LinePieces::Next(std::string_view& piece) {
  if (pos_ >= text_.size()) {
    return false;
  }
  // With room for 4 bytes, "abcdef\n" gives "abcd", then "ef\n". The constructor keeps max_ at 1
  // or more, so each piece moves pos_ forward and the loop of a caller ends.
  const std::string_view rest = text_.substr(pos_, max_);
  const std::size_t feed = rest.find('\n');
  piece = feed == std::string_view::npos ? rest : rest.substr(0, feed + 1);
  pos_ += piece.size();
  return true;
}

std::string_view LineText(std::string_view piece) {
  piece = piece.substr(0, piece.find('\0'));
  if (piece.ends_with('\n')) {
    piece.remove_suffix(1);
  }
  return piece;
}

}  // namespace pellimore
