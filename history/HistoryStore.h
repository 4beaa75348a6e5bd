#pragma once

#include <functional>
#include <optional>
#include <string>

#include "exercise/KeyStatistics.h"
#include "history/HistoryEntry.h"
#include "platform/Status.h"

namespace pellimore {

// Which stored exercises a reading covers: all of them, or those of one exercise (the same
// name and the same text); of every kind, or of one (kExerciseKind, kPracticeKind,
// kTestKind).
struct ExerciseFilter {
  std::string exerciseName{};
  std::string textHash{};
  std::optional<std::string> kind{};

  static ExerciseFilter All() { return {}; }
  static ExerciseFilter OfKind(std::string kind) { return {.kind = std::move(kind)}; }
  bool all() const { return textHash.empty() && !kind; }
  bool oneExercise() const { return !textHash.empty(); }
};

// A stored practice round, as rebuilding practice reads it.
struct StoredRound {
  std::int64_t exerciseId = 0;
  int lettersInPlay = 0;
  std::vector<Press> presses;  // in order; without their ticks
};

// One exercise on the chart of the Progress page.
struct ProgressPoint {
  std::int64_t id = 0;
  std::time_t endedAt = 0;
  double wordsPerMinute = 0.0;
  double accuracy = 0.0;    // per cent
  bool typedByHand = true;  // see HistoryEntry::typedByHand
  bool endedEarly = false;  // known to have ended before its end (EndedEarly)
};

// The exercises a learner has typed, oldest first. A store never costs the caller the
// exercise: each operation reports why it failed, and a failed Add leaves nothing of the
// entry behind.
class HistoryStore {
 public:
  virtual ~HistoryStore() = default;

  // Stores the entry and the figure of every character that was asked for at least once,
  // all or nothing. `entry.id` is not read.
  virtual Status Add(const HistoryEntry& entry, const CKeyStatistics& keys) = 0;

  // Calls `visit` with every stored entry the filter covers, oldest first.
  virtual Status ForEachEntry(const ExerciseFilter& filter,
                              const std::function<void(const HistoryEntry&)>& visit) = 0;

  // Calls `visit` with the point of every stored entry the filter covers, oldest first:
  // what the chart needs of ForEachEntry, at a fraction of its cost.
  virtual Status ForEachPoint(const ExerciseFilter& filter,
                              const std::function<void(const ProgressPoint&)>& visit) = 0;

  // The per-key figures of one stored exercise, as ForEachKeyRecord hands them on.
  using KeyRecordVisitor =
      std::function<void(std::int64_t exerciseId, int code, const KeyRecord& record)>;

  // Calls `visit` with the per-key figures of `count` exercises the filter covers, leaving
  // out the `skipNewest` most recent: oldest exercise first, and within one exercise in
  // ascending character code. The record is valid during the call only.
  virtual Status ForEachKeyRecord(const ExerciseFilter& filter, int skipNewest, int count,
                                  const KeyRecordVisitor& visit) = 0;

  // Calls `visit` with the practice rounds of the language (its code) on the layout, newest
  // first, until it returns false. The round is valid during the call only.
  virtual Status ForEachPracticeRound(const std::string& language, const std::string& layout,
                                      const std::function<bool(const StoredRound&)>& visit) = 0;

  // The stored test of the kind with the highest net speed; none when no such test is kept.
  virtual Status BestTest(const std::string& test, std::optional<TestRecord>& best) = 0;
};

}  // namespace pellimore
