#pragma once

#include <ctime>

#include "platform/Clock.h"

namespace pellimore {

// A clock that tests and fuzz targets move by hand. While it lives it is the program's
// tick source (and, when given a time, its wall clock), and a wait (WaitMilliseconds) moves
// it on by the time waited instead of sleeping; its destruction restores all three.
class ManualClock {
 public:
  explicit ManualClock(Tick start = 1000) : now_(start) {
    SetTickSource([this] { return now_; });
    SetWaitFunction([this](int milliseconds) { now_ += static_cast<Tick>(milliseconds); });
  }
  ManualClock(Tick start, std::time_t wallTime) : ManualClock(start) {
    wall_ = wallTime;
    SetTimeSource([this] { return wall_; });
  }
  ~ManualClock() {
    SetTickSource({});
    SetTimeSource({});
    SetWaitFunction({});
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
