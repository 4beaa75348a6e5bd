#pragma once

#include <string>
#include <utility>

namespace pellimore {

// What kind of failure a Status is, where a caller acts on the kind and not only shows the
// reason: the reason is in the user's language, so no caller may read it for its kind.
enum class StatusKind {
  kOk,
  kFailed,    // any failure that no caller tells apart
  kTooLarge,  // a file refused for its size (TooLargeFailure)
};

// The outcome of an operation that can fail for a reason the user may need to see:
// success, or a failure with its reason ("config.txt: No such file or directory").
class Status {
 public:
  static Status Ok() { return Status(); }
  static Status Failure(std::string reason, StatusKind kind = StatusKind::kFailed) {
    return Status(std::move(reason), kind == StatusKind::kOk ? StatusKind::kFailed : kind);
  }

  bool ok() const { return kind_ == StatusKind::kOk; }
  explicit operator bool() const { return ok(); }
  const std::string& reason() const { return reason_; }
  StatusKind kind() const { return kind_; }

 private:
  Status() = default;
  Status(std::string reason, StatusKind kind) : kind_(kind), reason_(std::move(reason)) {}

  StatusKind kind_ = StatusKind::kOk;
  std::string reason_;
};

}  // namespace pellimore
