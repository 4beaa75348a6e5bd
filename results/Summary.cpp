#include "results/Summary.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <string>

#include "platform/Translate.h"

namespace pellimore {

namespace {

constexpr double kMillisecondsPerMinute = 60000.0;
constexpr double kSecondsPerMillisecond = 0.001;

// String 61205, line by line: each label, a tab and its figure. A label of nullptr is the
// empty line between the counts and the rates.
constexpr const char* kSummaryLabels[] = {
    N_("Total characters typed:"),
    N_("Words typed:"),
    N_("Total errors made:"),
    N_("Errors uncorrected:"),
    nullptr,
    // xgettext:no-c-format
    N_("% Accuracy:"),
    N_("Time for exercise (s):"),
    N_("Words per minute:"),
    N_("Characters per minute:"),
};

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
  // The rates with two decimals, as the printf format "%3.2f" (whose width is never reached)
  // gave them, with the language's decimal separator: the summary is only ever shown.
  const std::string figures[] = {
      std::to_string(f.charactersTyped),
      std::to_string(f.wordsTyped),
      std::to_string(f.errorsMade),
      std::to_string(f.errorsRemaining),
      std::string(),
      UiNumber(f.accuracy, 2),
      UiNumber(f.timeForExercise, 2),
      UiNumber(f.wordsPerMinute, 2),
      UiNumber(f.charactersPerMinute, 2),
  };
  std::string text;
  for (std::size_t i = 0; i < std::size(kSummaryLabels); ++i) {
    if (i > 0) {
      text += "\r\n";
    }
    if (kSummaryLabels[i] != nullptr) {
      text += TranslateCp1252(kSummaryLabels[i]);
      text += '\t';
      text += figures[i];
    }
  }
  return text;
}

}  // namespace pellimore
