#pragma once

#include <cstdint>
#include <string>

#include "exercise/TypingExercise.h"

namespace pellimore {

// The figures of a finished exercise, in the order the summary lists them. Computed on
// demand from the exercise; nothing is cached.
struct ExerciseFigures {
  std::int32_t charactersTyped = 0;
  std::int32_t wordsTyped = 0;
  std::int32_t errorsMade = 0;
  std::int32_t errorsRemaining = 0;
  double accuracy = 100.0;  // per cent; 100 when nothing was typed, below 0 when errors exceed
  std::uint32_t elapsedMilliseconds = 0;  // end - start modulo 2^32; 0 when never started
  double timeForExercise = 0.0;           // seconds
  double wordsPerMinute = 0.0;            // 0 when no time elapsed
  double charactersPerMinute = 0.0;       // 0 when no time elapsed
};

// The typed lines before the current one in full, plus the current column.
std::int32_t CountCharactersTyped(const CTypingExercise& exercise);

// Runs of word characters (IsWordChar) in the typed lines up to and including the current
// one; a word never continues from one line to the next.
std::int32_t CountWordsTyped(const CTypingExercise& exercise);

// Source positions before the current position whose typed character is missing or differs.
std::int32_t CountErrorsRemaining(const CTypingExercise& exercise);

// All figures at once. An exercise ended before its first keystroke (no start time) and
// one that took no measurable time both have rates of 0; the former also a time of 0.
ExerciseFigures ComputeFigures(const CTypingExercise& exercise);

// The summary text shown on the statistics page (string 61205): nine lines, each a label,
// a tab and a value, ending in CR LF, with no line break after the last.
std::string FormatSummary(const CTypingExercise& exercise);

}  // namespace pellimore
