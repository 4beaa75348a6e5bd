#pragma once

#include <cstdint>

#include "platform/Clock.h"

namespace pellimore {

// One key pressed at a character of the text, right or wrong, in the order typed: what
// practice learns each letter's speed from and a timed test its steadiness. Backspace,
// Enter's turn into a space aside, is no press.
struct Press {
  // The interval of a press that has none: a wrong one, the first correct key of an
  // exercise and the first after a Backspace.
  static constexpr std::int32_t kUntimed = -1;

  Tick at = 0;                       // the tick count of the press
  std::int32_t interval = kUntimed;  // milliseconds since the last correct press
  unsigned char expected = 0;        // the character the text asked for
  bool wrong = false;

  bool timed() const { return interval != kUntimed; }
};

}  // namespace pellimore
