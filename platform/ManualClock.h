#pragma once

#include <ctime>

#include "platform/Clock.h"

namespace pellimore {

// A clock that tests and fuzz targets move by hand. While it lives it is the program's
// tick source (and, when given a time, its wall clock); its destruction restores both.
class ManualClock {
 public:
  explicit ManualClock(Tick start = 1000) : now_(start) {
    SetTickSource([this] { return now_; });
  }
  ManualClock(Tick start, std::time_t wallTime) : ManualClock(start) {
    wall_ = wallTime;
    SetTimeSource([this] { return wall_; });
  }
  ~ManualClock() {
    SetTickSource({});
    SetTimeSource({});
  }
  ManualClock(const ManualClock&) = delete;
  ManualClock& operator=(const ManualClock&) = delete;

  void Set(Tick now) { now_ = now; }
  void Advance(Tick milliseconds) { now_ += milliseconds; }
  void SetWallTime(std::time_t wallTime) {
    wall_ = wallTime;
    SetTimeSource([this] { return wall_; });
  }
  Tick now() const { return now_; }

 private:
  Tick now_;
  std::time_t wall_ = 0;
};

}  // namespace pellimore
