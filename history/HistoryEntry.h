#pragma once

#include <cstdint>
#include <ctime>
#include <string>

#include "exercise/TypingExercise.h"
#include "results/Summary.h"

namespace pellimore {

// What the history keeps of one ended exercise besides its per-key figures.
struct HistoryEntry {
  std::int64_t id = 0;       // given by the store; 0 before the entry is stored
  std::time_t endedAt = 0;   // seconds since the epoch, from the wall-clock seam
  std::string userName;      // as the program knows it (UTF-8)
  std::string exerciseName;  // as the file system spells it
  std::string textHash;      // TextHash of the exercise text: the same text, the same hash
  std::string layoutName;    // the keyboard layout typed on
  ExerciseFigures figures;
  // False for an exercise typed faster than a person types (TypedByHand): it is kept, but
  // is never a personal best and counts in no key's figures.
  bool typedByHand = true;
};

// A person's keys come some tens of milliseconds apart at the very fastest; a paste, or a
// program typing, sends them all at once. An exercise whose timed presses (those after a
// correct key) came less than kFastestMeanGapMs apart on average, over at least
// kFewestTimedPresses of them, was not typed by hand.
inline constexpr double kFastestMeanGapMs = 15.0;
inline constexpr std::int32_t kFewestTimedPresses = 10;
bool TypedByHand(const CKeyStatistics& keys);

// A fingerprint of an exercise text: 64-bit FNV-1a over the source lines, each followed by
// a line feed, as 16 lower-case hexadecimal digits. Stable from one version to the next,
// since stored entries are matched by it.
std::string TextHash(const CLineList& sourceLines);

// The entry of a finished exercise at `endedAt`, figures included.
HistoryEntry MakeHistoryEntry(const CTypingExercise& exercise, std::time_t endedAt,
                              std::string userName, std::string exerciseName,
                              std::string layoutName);

// True when the exercise is worth keeping: at least one key was typed (its clock started).
bool HasTypedKeys(const CTypingExercise& exercise);

}  // namespace pellimore
