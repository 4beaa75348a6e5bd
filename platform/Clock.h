#pragma once

#include <cstdint>
#include <ctime>
#include <functional>

namespace pellimore {

// Milliseconds since an arbitrary start, as an unsigned 32-bit count that wraps after
// about 49.7 days. Differences are taken modulo 2^32, which gives the true interval
// across a wrap.
using Tick = std::uint32_t;

// The one clock seam. Everything in the program that needs the time asks here, so a
// test sets the time instead of sleeping.
Tick GetTickCount();

// Seconds since the epoch, for the dates written into reports and file names.
std::time_t CurrentTime();

// Replaces the tick source (CLOCK_MONOTONIC by default); an empty function restores it.
void SetTickSource(std::function<Tick()> source);

// Replaces the wall-clock source (time(nullptr) by default); an empty function restores it.
void SetTimeSource(std::function<std::time_t()> source);

// Waits `milliseconds` (0 or less: not at all). Code that waits for something else, such as
// another program's lock, waits here, so that a test moves the clock instead of sleeping.
void WaitMilliseconds(int milliseconds);

// Replaces the wait (a sleep by default); an empty function restores it.
void SetWaitFunction(std::function<void(int milliseconds)> wait);

// The local calendar time of CurrentTime(), as localtime_r gives it.
std::tm CurrentLocalTime();

}  // namespace pellimore
