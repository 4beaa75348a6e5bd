#include "history/HistoryEntry.h"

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

}  // namespace

std::string TextHash(const CLineList& sourceLines) {
  std::uint64_t hash = kFnvOffsetBasis;
  for (int i = 0; i < sourceLines.GetLineCount(); ++i) {
    HashBytes(hash, sourceLines.LineView(i));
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
  return entry;
}

bool TypedByHand(const CKeyStatistics& keys) {
  std::int64_t timed = 0;
  std::int64_t time = 0;
  for (const KeyRecord& record : keys.m_records) {
    timed += record.m_correct - record.m_untimed;
    time += record.m_totalTime;
  }
  return timed < kFewestTimedPresses ||
         static_cast<double>(time) >= kFastestMeanGapMs * static_cast<double>(timed);
}

bool HasTypedKeys(const CTypingExercise& exercise) {
  return exercise.startTime() != 0;
}

}  // namespace pellimore
