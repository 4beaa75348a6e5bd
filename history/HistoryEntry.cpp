/*
 * Turns an ended exercise into the record the history keeps, and packs a round's presses into
 * bytes and back. MakeHistoryEntry takes the hash, the completion and the typed-by-hand mark from
 * the exercise through the functions here, and no state is held between calls. Hashes and packed
 * presses outlive the program, so changing either form breaks the match with what was stored
 * before.
 */
#include "history/HistoryEntry.h"

#include <algorithm>
#include <cstdio>
#include <utility>

namespace pellimore {

namespace {

constexpr std::uint64_t kFnvOffsetBasis = 14695981039346656037ull;
constexpr std::uint64_t kFnvPrime = 1099511628211ull;

void HashBytes(std::uint64_t& hash, std::string_view bytes) {
  for (const char byte : bytes) {
    hash ^= static_cast<unsigned char>(byte);
    hash *= kFnvPrime;
  }
}

// A press: its character, then two bytes, little-endian, of its interval (kUntimedPress
// for none, longer ones cut to the longest kept) with the top bit set for a wrong press.
constexpr std::size_t kPressBytes = 3;
constexpr std::uint16_t kWrongBit = 0x8000;
constexpr std::uint16_t kUntimedPress = 0x7FFF;
constexpr std::uint16_t kLongestKept = 0x7FFE;

}  // namespace

std::string EncodePresses(const std::vector<Press>& presses) {
  std::string bytes;
  bytes.reserve(presses.size() * kPressBytes);
  for (const Press& press : presses) {
    // The clamp ends one short of kUntimedPress, so a long pause is never read back as "no
    // interval". 40000 ms becomes 0x7FFE; for a wrong press the word is 0xFFFE, stored as FE FF.
    std::uint16_t word =
        press.timed()
            ? static_cast<std::uint16_t>(std::clamp<std::int32_t>(press.interval, 0, kLongestKept))
            : kUntimedPress;
    if (press.wrong) {
      word |= kWrongBit;
    }
    bytes += static_cast<char>(press.expected);
    bytes += static_cast<char>(word & 0xFF);
    bytes += static_cast<char>(word >> 8);
  }
  return bytes;
}

void DecodePresses(std::string_view bytes, std::vector<Press>& presses) {
  presses.clear();
  // Only whole presses are read: of 7 bytes the first 6 give two presses and the seventh is
  // dropped.
  for (std::size_t at = 0; at + kPressBytes <= bytes.size(); at += kPressBytes) {
    const auto word = static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[at + 1]) |
                                                 (static_cast<unsigned char>(bytes[at + 2]) << 8));
    const std::uint16_t interval = word & ~kWrongBit;
    presses.push_back({.interval = interval == kUntimedPress ? Press::kUntimed : interval,
                       .expected = static_cast<unsigned char>(bytes[at]),
                       .wrong = (word & kWrongBit) != 0});
  }
}

std::string TextHash(const CLineList& sourceLines) {
  std::uint64_t hash = kFnvOffsetBasis;
  for (int i = 0; i < sourceLines.GetLineCount(); ++i) {
    HashBytes(hash, sourceLines.LineView(i));
    // Without the separator the lines "ab", "c" and "a", "bc" would hash alike.
    HashBytes(hash, "\n");
  }
  char digits[17];
  std::snprintf(digits, sizeof digits, "%016llx", static_cast<unsigned long long>(hash));
  return digits;
}

HistoryEntry MakeHistoryEntry(const CTypingExercise& exercise, std::time_t endedAt,
                              std::string userName, std::string exerciseName,
                              std::string layoutName) {
  HistoryEntry entry;
  entry.endedAt = endedAt;
  entry.userName = std::move(userName);
  entry.exerciseName = std::move(exerciseName);
  entry.textHash = TextHash(exercise.sourceLines());
  entry.layoutName = std::move(layoutName);
  entry.figures = ComputeFigures(exercise);
  entry.typedByHand = TypedByHand(exercise.keyStats());
  entry.completion = ExerciseCompletion(exercise);
  return entry;
}

double ExerciseCompletion(const CTypingExercise& exercise) {
  const std::int32_t total = exercise.totalChars();
  const std::int32_t passed = exercise.charsPassed();
  // This also keeps a total of zero out of the division below.
  if (total <= 0 || passed >= total) {
    return 1.0;
  }
  return static_cast<double>(std::max(passed, 0)) / static_cast<double>(total);
}

bool EndedEarly(const std::optional<double>& completion) {
  return completion.has_value() && *completion < 1.0;
}

bool TypedByHand(const CKeyStatistics& keys) {
  std::int64_t timed = 0;
  std::int64_t time = 0;
  for (const KeyRecord& record : keys.m_records) {
    timed += record.m_correct - record.m_untimed;
    time += record.m_totalTime;
  }
  // Twenty timed presses need at least 20 * 15 = 300 ms in total, so 280 ms gives false. With
  // fewer than ten the average says too little, and the answer is true. Comparing with a product
  // avoids dividing by a count of zero.
  return timed < kFewestTimedPresses ||
         static_cast<double>(time) >= kFastestMeanGapMs * static_cast<double>(timed);
}

bool HasTypedKeys(const CTypingExercise& exercise) {
  return exercise.startTime() != 0;
}

}  // namespace pellimore
