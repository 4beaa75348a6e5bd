/*
 * Gives the program its millisecond ticks, time of day and pauses, each through a replaceable
 * function. A setter stores the function in a static slot; the matching call uses it, or the
 * system when the slot is empty. The slots take no lock, so fill them before other threads use the
 * clock.
 */
#include "platform/Clock.h"

#include <chrono>
#include <thread>
#include <utility>

namespace pellimore {
namespace {

Tick MonotonicTick() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  // Truncating to 32 bits is the point: the count wraps like the one the program was
  // designed around, and every difference is taken modulo 2^32.
  const auto ms = static_cast<std::uint64_t>(now.tv_sec) * 1000u +
                  static_cast<std::uint64_t>(now.tv_nsec) / 1000000u;
  return static_cast<Tick>(ms);
}

// Built on first call, so a setter works even during another file's static initialisation.
std::function<Tick()>& TickSource() {
  static std::function<Tick()> source;
  return source;
}

std::function<std::time_t()>& TimeSource() {
  static std::function<std::time_t()> source;
  return source;
}

std::function<void(int)>& WaitFunction() {
  static std::function<void(int)> wait;
  return wait;
}

}  // namespace

Tick GetTickCount() {
  const auto& source = TickSource();
  return source ? source() : MonotonicTick();
}

std::time_t CurrentTime() {
  const auto& source = TimeSource();
  return source ? source() : std::time(nullptr);
}

// An empty function brings the monotonic clock back.
void SetTickSource(std::function<Tick()> source) {
  TickSource() = std::move(source);
}

void SetTimeSource(std::function<std::time_t()> source) {
  TimeSource() = std::move(source);
}

// Zero and negative waits return before a replacement wait could see them.
void WaitMilliseconds(int milliseconds) {
  if (milliseconds <= 0) {
    return;
  }
  const auto& wait = WaitFunction();
  if (wait) {
    wait(milliseconds);
  } else {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
  }
}

void SetWaitFunction(std::function<void(int milliseconds)> wait) {
  WaitFunction() = std::move(wait);
}

// Goes through CurrentTime, so a replaced time source also sets the local date.
std::tm CurrentLocalTime() {
  const std::time_t now = CurrentTime();
  std::tm local{};
  localtime_r(&now, &local);
  return local;
}

}  // namespace pellimore
