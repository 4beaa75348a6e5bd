#pragma once

#include <string>

namespace pellimore::test_support {

// `piece` written `times` times over, for long input built from a short pattern.
inline std::string Repeat(const std::string& piece, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) {
    text += piece;
  }
  return text;
}

}  // namespace pellimore::test_support
