#pragma once

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "exercise/Press.h"
#include "exercise/TypingExercise.h"
#include "results/Summary.h"

namespace pellimore {

// The kinds of stored exercise, as the history spells them: an exercise file (the kind of
// every exercise stored before there were others), a practice round, a timed test.
inline constexpr const char* kExerciseKind = "";
inline constexpr const char* kPracticeKind = "practice";
inline constexpr const char* kTestKind = "test";

// What a practice round keeps besides the exercise: what practice learns from it.
struct PracticeRoundRecord {
  std::string language;        // the language's code
  int lettersInPlay = 0;       // as the round was typed
  std::vector<Press> presses;  // in order; Press::at is not kept
};

// The result of a timed test.
struct TestRecord {
  std::string test;  // the kind of test, as TestKind::Key spells it
  double netWordsPerMinute = 0.0;
  double rawWordsPerMinute = 0.0;
  double accuracy = 0.0;     // per cent
  double consistency = 0.0;  // per cent
};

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
  std::string kind = kExerciseKind;
  // How much of the exercise was done, 0 to 1: the characters passed of its text's, exactly 1
  // once the text was typed to its end (ExerciseCompletion); of a timed test, the share of its
  // time, or of its text when that ran out first. Below 1: the exercise ended early (Stop,
  // Escape, closing the window). None for an exercise stored before the history kept this:
  // how far it went is not known.
  std::optional<double> completion;
  std::optional<PracticeRoundRecord> practice;  // a practice round's; stored, not read back here
  std::optional<TestRecord> test;               // a timed test's
};

// A person's keys come some tens of milliseconds apart at the very fastest; a paste, or a
// program typing, sends them all at once. An exercise whose timed presses (those after a
// correct key) came less than kFastestMeanGapMs apart on average, over at least
// kFewestTimedPresses of them, was not typed by hand.
inline constexpr double kFastestMeanGapMs = 15.0;
inline constexpr std::int32_t kFewestTimedPresses = 10;
bool TypedByHand(const CKeyStatistics& keys);

// A round's presses as the history keeps them, three bytes each: the character, then the
// interval (cut at 32,766 ms, beyond anything practice counts) with a bit for a wrong press.
std::string EncodePresses(const std::vector<Press>& presses);
// Reads them back; a cut-off last press is left out. Press::at is not kept.
void DecodePresses(std::string_view bytes, std::vector<Press>& presses);

// A fingerprint of an exercise text: 64-bit FNV-1a over the source lines, each followed by
// a line feed, as 16 lower-case hexadecimal digits. Stable from one version to the next,
// since stored entries are matched by it.
std::string TextHash(const CLineList& sourceLines);

// The share of the exercise's text the position has passed, 0 to 1: exactly 1 once it has
// passed the end, and for a text with nothing to type.
double ExerciseCompletion(const CTypingExercise& exercise);

// True for an exercise known to have ended before its end: a completion below 1. One whose
// completion is not known (stored before it was kept) counts as finished, as it always did.
bool EndedEarly(const std::optional<double>& completion);

// The entry of a finished exercise at `endedAt`, figures and completion included.
HistoryEntry MakeHistoryEntry(const CTypingExercise& exercise, std::time_t endedAt,
                              std::string userName, std::string exerciseName,
                              std::string layoutName);

// True when the exercise is worth keeping: at least one key was typed (its clock started).
bool HasTypedKeys(const CTypingExercise& exercise);

}  // namespace pellimore
