#pragma once

// Where the readers of the program's files take their bytes from: an open file, or bytes
// in memory that stand in for one. The readers only ever read forward, learn the size the
// file had when it was opened, and may go back to its first byte; a source in memory lets
// tests and the fuzz targets feed them thousands of inputs a second without a file each,
// and cut the reads short wherever they like, as a read of a file may stop short.

#include <cstddef>
#include <limits>
#include <string>
#include <string_view>
#include <utility>

#include "platform/Status.h"
#include "platform/TextFile.h"

namespace pellimore {

class ByteSource {
 public:
  virtual ~ByteSource() = default;

  // What messages call the source: the path of a file.
  virtual const std::string& name() const = 0;

  // The size when the source was opened. A file may change while it is read, so this is
  // a hint for reserving room, not the number of bytes that reads will give.
  virtual std::size_t size() const = 0;

  // Reads up to `capacity` bytes into `buffer` and sets `got` to their number, which is 0
  // only at the end (or for a `capacity` of 0). Fails with "<name>: <reason>".
  virtual Status Read(char* buffer, std::size_t capacity, std::size_t& got) = 0;

  // Goes back to the first byte; fails with "<name>: <reason>".
  virtual Status Rewind() = 0;
};

// A regular file, opened as OpenForReading opens it.
class FileSource final : public ByteSource {
 public:
  FileSource() = default;

  // Fails as OpenForReading does; a source that failed to open reads nothing.
  Status Open(const std::string& path);

  const std::string& name() const override { return path_; }
  std::size_t size() const override { return size_; }
  Status Read(char* buffer, std::size_t capacity, std::size_t& got) override;
  Status Rewind() override;

 private:
  Status Failure(int error) const;

  std::string path_;
  FileHandle file_;
  std::size_t size_ = 0;
};

// Bytes in memory, read as if they were a file called `name`. Each read hands out at most
// `longestRead` bytes (0: as many as asked for), so a reader meets every way its blocks
// can end without a file larger than its block. The bytes must outlive the source.
class MemorySource final : public ByteSource {
 public:
  MemorySource(std::string name, std::string_view bytes, std::size_t longestRead = 0)
      : name_(std::move(name)), bytes_(bytes), longestRead_(longestRead) {}

  const std::string& name() const override { return name_; }
  std::size_t size() const override { return bytes_.size(); }
  Status Read(char* buffer, std::size_t capacity, std::size_t& got) override;
  Status Rewind() override;

 private:
  std::string name_;
  std::string_view bytes_;
  std::size_t longestRead_;
  std::size_t position_ = 0;
};

// Appends everything from the source's current position to its end to `bytes`; on failure
// `bytes` keeps only what it held before. A source of more than `limit` bytes fails with
// TooLargeReason, before anything is read when its size says so.
Status ReadRest(ByteSource& source, std::string& bytes,
                std::size_t limit = std::numeric_limits<std::size_t>::max());

}  // namespace pellimore
