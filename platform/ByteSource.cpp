#include "platform/ByteSource.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace pellimore {
namespace {

// ReadRest makes room for the rest of the size in one read, and at least this much, so
// that a small file costs two reads and a file that grew a little not a read per byte...
constexpr std::size_t kSmallestRest = 4096;
// ... and at most this much at a time, whatever size a file claims.
constexpr std::size_t kLargestRest = 1 << 20;

}  // namespace

Status FileSource::Open(const std::string& path) {
  path_ = path;
  size_ = 0;
  if (Status opened = OpenForReading(path, file_); !opened) {
    file_.Reset(-1);
    return opened;
  }
  struct stat info {};
  if (::fstat(file_.fd(), &info) != 0) {
    const int error = errno;
    file_.Reset(-1);
    return Failure(error);
  }
  size_ = static_cast<std::size_t>(info.st_size);
  return Status::Ok();
}

Status FileSource::Failure(int error) const {
  return Status::Failure(path_ + ": " + std::strerror(error));
}

Status FileSource::Read(char* buffer, std::size_t capacity, std::size_t& got) {
  got = 0;
  if (file_.fd() < 0) {
    return Failure(EBADF);
  }
  for (;;) {
    const ssize_t n = ::read(file_.fd(), buffer, capacity);
    if (n >= 0) {
      got = static_cast<std::size_t>(n);
      return Status::Ok();
    }
    if (errno != EINTR) {
      return Failure(errno);
    }
  }
}

Status FileSource::Rewind() {
  if (file_.fd() < 0) {
    return Failure(EBADF);
  }
  if (::lseek(file_.fd(), 0, SEEK_SET) != 0) {
    return Failure(errno);
  }
  return Status::Ok();
}

Status MemorySource::Read(char* buffer, std::size_t capacity, std::size_t& got) {
  got = std::min(capacity, bytes_.size() - position_);
  if (longestRead_ > 0) {
    got = std::min(got, longestRead_);
  }
  if (got > 0) {
    std::memcpy(buffer, bytes_.data() + position_, got);
    position_ += got;
  }
  return Status::Ok();
}

Status MemorySource::Rewind() {
  position_ = 0;
  return Status::Ok();
}

Status ReadRest(ByteSource& source, std::string& bytes, std::size_t limit) {
  if (source.size() > limit) {
    return TooLargeFailure(source.name(), source.size(), limit);
  }
  const std::size_t before = bytes.size();
  std::size_t used = before;
  // What the size says, and a byte more to see the end in the same read; more, and more
  // again, if the source turns out longer.
  std::size_t room = std::clamp(source.size() + 1, kSmallestRest, kLargestRest);
  for (;;) {
    // The string is the buffer: reads fill its tail, so however short they are, each byte
    // is zero-filled once.
    if (bytes.size() - used < kSmallestRest) {
      bytes.resize(used + room);
      room = std::min(room * 2, kLargestRest);
    }
    std::size_t got = 0;
    if (Status status = source.Read(bytes.data() + used, bytes.size() - used, got); !status) {
      bytes.resize(before);
      return status;
    }
    if (got == 0) {
      bytes.resize(used);
      return Status::Ok();
    }
    used += got;
    // A file that grows while it is read is stopped at the limit all the same.
    if (used - before > limit) {
      bytes.resize(before);
      return TooLargeFailure(source.name(), used - before, limit);
    }
  }
}

}  // namespace pellimore
