#include "results/Summary.h"

#include <algorithm>
#include <cstdio>

namespace pellimore {

namespace {

constexpr double kMillisecondsPerMinute = 60000.0;
constexpr double kSecondsPerMillisecond = 0.001;
constexpr unsigned char kLineFeed = '\n';
constexpr char kCarriageReturn = '\r';

// String 61205.
constexpr const char* kSummaryTemplate =
    "Total characters typed:\t%d\nWords typed:\t%d\nTotal errors made:\t%d\n"
    "Errors uncorrected:\t%d\n\n%% Accuracy:\t%3.2f\nTime for exercise (s):\t%4.2f\n"
    "Words per minute:\t%3.2f\nCharacters per minute:\t%3.2f";

}  // namespace

std::int32_t CountCharactersTyped(const CTypingExercise& exercise) {
  std::int32_t count = 0;
  for (int i = 0; i < exercise.line(); ++i) {
    const int length = exercise.typedLines().GetLineLength(i);
    if (length > 0) {
      count += length;
    }
  }
  return count + exercise.column();
}

std::int32_t CountWordsTyped(const CTypingExercise& exercise) {
  std::int32_t count = 0;
  for (int i = 0; i <= exercise.line(); ++i) {
    if (exercise.typedLines().GetLineLength(i) < 0) {
      continue;
    }
    bool inWord = false;
    for (const char byte : exercise.typedLines().LineView(i)) {
      const bool wordChar = IsWordChar(static_cast<unsigned char>(byte));
      if (!inWord && wordChar) {
        ++count;
      }
      inWord = wordChar;
    }
  }
  return count;
}

std::int32_t CountErrorsRemaining(const CTypingExercise& exercise) {
  std::int32_t count = 0;
  const int sourceCount = exercise.sourceLines().GetLineCount();
  for (int i = 0; i < sourceCount && i <= exercise.line(); ++i) {
    const std::string_view source = exercise.sourceLines().LineView(i);
    // A typed line that does not exist has no characters at all (LineView reads "!").
    const std::string_view typed = exercise.typedLines().GetLineLength(i) < 0
                                       ? std::string_view()
                                       : exercise.typedLines().LineView(i);
    for (std::size_t j = 0; j < source.size(); ++j) {
      if (i == exercise.line() && static_cast<long long>(j) >= exercise.column()) {
        break;
      }
      if (j >= typed.size() || typed[j] != source[j]) {
        ++count;
      }
    }
  }
  return count;
}

ExerciseFigures ComputeFigures(const CTypingExercise& exercise) {
  ExerciseFigures figures;
  figures.charactersTyped = CountCharactersTyped(exercise);
  figures.wordsTyped = CountWordsTyped(exercise);
  figures.errorsMade = exercise.keyStats().m_errorCount;
  figures.errorsRemaining = CountErrorsRemaining(exercise);
  if (figures.charactersTyped != 0) {
    figures.accuracy = 100.0 - (static_cast<double>(figures.errorsMade) * 100.0) /
                                   static_cast<double>(figures.charactersTyped);
  }
  // A start time of 0 means the clock never started (Escape before the first keystroke):
  // the end tick alone would be the time since boot, so no time has passed.
  if (exercise.startTime() != 0) {
    figures.elapsedMilliseconds =
        static_cast<std::uint32_t>(exercise.endTime() - exercise.startTime());
  }
  figures.timeForExercise = figures.elapsedMilliseconds * kSecondsPerMillisecond;
  if (figures.elapsedMilliseconds != 0) {
    const double elapsed = static_cast<double>(figures.elapsedMilliseconds);
    figures.wordsPerMinute = figures.wordsTyped * kMillisecondsPerMinute / elapsed;
    figures.charactersPerMinute = figures.charactersTyped * kMillisecondsPerMinute / elapsed;
  }
  return figures;
}

std::string FormatSummary(const CTypingExercise& exercise) {
  const ExerciseFigures f = ComputeFigures(exercise);
  char buffer[4096];
  const int length = std::snprintf(buffer, sizeof buffer, kSummaryTemplate, f.charactersTyped,
                                   f.wordsTyped, f.errorsMade, f.errorsRemaining, f.accuracy,
                                   f.timeForExercise, f.wordsPerMinute, f.charactersPerMinute);
  std::string text;
  if (length <= 0) {
    return text;
  }
  const std::size_t used =
      std::min<std::size_t>(static_cast<std::size_t>(length), sizeof buffer - 1);
  text.reserve(used + 16);
  for (std::size_t i = 0; i < used; ++i) {
    if (static_cast<unsigned char>(buffer[i]) == kLineFeed) {
      text += kCarriageReturn;
    }
    text += buffer[i];
  }
  return text;
}

}  // namespace pellimore
