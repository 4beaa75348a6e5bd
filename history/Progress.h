#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

#include "exercise/KeyStatistics.h"
#include "history/HistoryStore.h"
#include "platform/Status.h"
#include "platform/Translate.h"

namespace pellimore {

// The window of recent exercises that the weak keys, the mistyped words and the course
// from history are taken over, and the window before it that a key's trend compares with.
inline constexpr int kRecentExercises = 20;
inline constexpr int kWeakestKeysShown = 10;
inline constexpr int kMistypedWordsShown = 10;

// How one key went over a window of exercises.
struct KeyRate {
  std::int32_t correct = 0;
  std::int32_t errors = 0;
  std::int32_t timed = 0;             // the correct presses that had a time before them
  double errorRate = 0.0;             // errors / (correct + errors), 0 to 1
  double millisecondsPerPress = 0.0;  // mean time per timed press; 0 with none

  std::int64_t presses() const { return static_cast<std::int64_t>(correct) + errors; }
};

// Whether a key's error rate fell, held or rose against the window before; kNew when the
// key was not typed then.
enum class Trend { kNew, kBetter, kSteady, kWorse };

struct WeakKey {
  unsigned char code = 0;
  KeyRate recent;  // the last kRecentExercises exercises
  KeyRate before;  // the kRecentExercises before those
  Trend trend = Trend::kNew;
};

struct MistypedWord {
  std::string word;   // Windows-1252 bytes, as typed
  int exercises = 0;  // in how many of the recent exercises it was mistyped
};

// Everything the Progress page shows.
struct ProgressData {
  std::vector<ProgressPoint> points;  // oldest first
  // The point of the highest words per minute typed by hand; -1: none.
  int bestIndex = -1;
  int notTypedByHand = 0;         // the points not typed by hand, left out of the best and the keys
  int endedEarly = 0;             // the points of exercises that ended before their end
  std::vector<WeakKey> weakKeys;  // weakest first
  std::vector<MistypedWord> mistypedWords;  // most often first

  bool empty() const { return points.empty(); }
};

// The kinds of exercise the Progress page can be narrowed to, in the order it offers them.
struct KindChoice {
  const char* label;  // as the page names it
  const char* kind;   // null: every kind
};
inline constexpr KindChoice kKindChoices[] = {
    // TRANSLATORS: the kinds of exercise the Progress page can be narrowed to.
    {N_("every kind"), nullptr},
    {N_("exercises"), kExerciseKind},
    {N_("practice rounds"), kPracticeKind},
    {N_("timed tests"), kTestKind},
};

// The filter narrowed to the kind of kKindChoices[choice]; a choice outside them is every
// kind.
ExerciseFilter WithKind(ExerciseFilter filter, int choice);

// Reads the page for the exercises the filter covers.
Status ReadProgress(HistoryStore& store, const ExerciseFilter& filter, ProgressData& progress);

// Reads only the weak keys and the mistyped words of the page, leaving the points alone.
Status ReadWeakSpots(HistoryStore& store, const ExerciseFilter& filter, ProgressData& progress);

// Adds up the per-key figures of `count` exercises, leaving out the `skipNewest` most
// recent, into `sum`, which starts empty: counts and times are added (stopping at the
// largest 32-bit value), and each key's words are listed once, in the order of their first
// error, oldest exercise first.
Status SumKeyFigures(HistoryStore& store, const ExerciseFilter& filter, int skipNewest, int count,
                     CKeyStatistics& sum);

// The keys asked for in `recent`, weakest first: highest error rate, then slowest mean time
// per correct press, then lowest code; at most `limit` of them, each with its figures in
// `before` and its trend.
std::vector<WeakKey> RankWeakKeys(const CKeyStatistics& recent, const CKeyStatistics& before,
                                  int limit);

}  // namespace pellimore
