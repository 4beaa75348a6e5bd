#pragma once

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <string>
#include <utility>

#include "platform/ByteSource.h"

namespace pellimore::test_support {

// Bytes in memory whose reads fail, as a disk that breaks, once `failAt` bytes have been
// read; going back to the first byte works, and the reads fail at the same place again.
class FailingSource final : public ByteSource {
 public:
  FailingSource(std::string name, std::string bytes, std::size_t failAt)
      : name_(std::move(name)), bytes_(std::move(bytes)), failAt_(failAt) {}

  const std::string& name() const override { return name_; }
  std::size_t size() const override { return bytes_.size(); }

  Status Read(char* buffer, std::size_t capacity, std::size_t& got) override {
    got = 0;
    if (position_ >= failAt_) {
      return Status::Failure(name_ + ": " + std::strerror(EIO));
    }
    got = std::min({capacity, failAt_ - position_, bytes_.size() - position_});
    std::memcpy(buffer, bytes_.data() + position_, got);
    position_ += got;
    return Status::Ok();
  }

  Status Rewind() override {
    position_ = 0;
    return Status::Ok();
  }

 private:
  std::string name_;
  std::string bytes_;
  std::size_t failAt_;
  std::size_t position_ = 0;
};

}  // namespace pellimore::test_support
