#pragma once

#include <cstdint>

namespace pellimore {

// The random source of rounds and tests: SplitMix64 with its own ranges, so that a seed
// gives the same text with every compiler and standard library (the standard
// distributions are free to differ between them).
class PracticeRandom {
 public:
  explicit PracticeRandom(std::uint64_t seed) : m_state(seed) {}

  std::uint64_t Next() {
    std::uint64_t z = (m_state += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
  }

  // A number from 0 to 1, 1 excluded.
  double Unit() { return static_cast<double>(Next() >> 11) * 0x1.0p-53; }

  // A number from 0 to `count` - 1; 0 when `count` is 0.
  std::uint64_t Below(std::uint64_t count) {
    if (count == 0) {
      return 0;
    }
    const auto pick = static_cast<std::uint64_t>(Unit() * static_cast<double>(count));
    return pick < count ? pick : count - 1;
  }

  bool Chance(double probability) { return Unit() < probability; }

 private:
  std::uint64_t m_state;
};

}  // namespace pellimore
