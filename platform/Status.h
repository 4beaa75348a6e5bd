#pragma once

#include <string>
#include <utility>

namespace pellimore {

// The outcome of an operation that can fail for a reason the user may need to see:
// success, or a failure with its reason ("config.txt: No such file or directory").
class Status {
 public:
  static Status Ok() { return Status(); }
  static Status Failure(std::string reason) { return Status(std::move(reason)); }

  bool ok() const { return !failed_; }
  explicit operator bool() const { return ok(); }
  const std::string& reason() const { return reason_; }

 private:
  Status() = default;
  explicit Status(std::string reason) : failed_(true), reason_(std::move(reason)) {}

  bool failed_ = false;
  std::string reason_;
};

}  // namespace pellimore
