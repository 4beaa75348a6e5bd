#pragma once

// The words of the HTML typing report, each written once here, so that the report reads
// them from one place whatever language it is written in. Formats take their numbers as
// printf does.

#include "platform/Translate.h"

namespace pellimore {

// The language the words below are in, as the document declares it.
inline const char* ReportLanguage() {
  // TRANSLATORS: the code of your language as a web page declares it (de, fr, es, pt-BR).
  return TranslateIn("language code", "en");
}

inline constexpr const char* kReportTitle = N_("Typing report");
inline constexpr const char* kReportHeading = N_("Pellimore Typing Report");
// TRANSLATORS: the exercise's name follows.
inline constexpr const char* kReportExercise = N_("Exercise: ");
// TRANSLATORS: the date follows, as the report's date format writes it.
inline constexpr const char* kReportGenerated = N_("Generated ");

inline constexpr const char* kReportFiguresHeading = N_("Overall speed and accuracy");
inline constexpr const char* kReportCharactersTyped = N_("Characters typed:");
inline constexpr const char* kReportWordsTyped = N_("Words typed:");
inline constexpr const char* kReportErrorsMade = N_("Total errors made:");
inline constexpr const char* kReportErrorsRemaining = N_("Errors remaining:");
inline constexpr const char* kReportAccuracy = N_("Percentage accuracy:");
inline constexpr const char* kReportTime = N_("Total time for exercise:");
inline constexpr const char* kReportWordsPerMinute = N_("Words Per Minute:");
inline constexpr const char* kReportCharactersPerMinute = N_("Characters Per Minute:");

// How the exercise went beyond its figures: whether it was stopped before the end of its
// text, and the Backspace presses.
inline const char* ReportStoppedFormat(long long total) {
  // TRANSLATORS: the first number is the characters passed, the second the exercise's total.
  return TranslatePlural(
      "The exercise was stopped before its end, after %lld of its %lld character.",
      "The exercise was stopped before its end, after %lld of its %lld characters.",
      static_cast<unsigned long>(total));
}
inline constexpr const char* kReportNoBackspace = N_("Backspace was not pressed.");
inline constexpr const char* kReportOneBackspace = N_("Backspace was pressed once.");
// Said for two presses and more; the language's singular forms count too (21 in Russian).
inline const char* ReportBackspacesFormat(long long presses) {
  return TranslatePlural("Backspace was pressed %lld time.", "Backspace was pressed %lld times.",
                         static_cast<unsigned long>(presses));
}

inline constexpr const char* kReportKeysHeading = N_("Accuracy of Letters");
// TRANSLATORS: the key table's columns: a key of the keyboard, how often it was struck,
// how often wrongly, the share of right strokes, and the words typed wrong with it.
inline constexpr const char* kReportKeyColumn = N_("Key");
inline constexpr const char* kReportStrokesColumn = N_("Strokes");
inline constexpr const char* kReportErrorsColumn = N_("Errors");
inline constexpr const char* kReportPrecisionColumn = N_("Precision");
inline constexpr const char* kReportTimeColumn = N_("Time per press (ms)");
inline constexpr const char* kReportWordsColumn = N_("Words typed incorrectly");
// TRANSLATORS: between two words of a key's list of mistyped words.
inline constexpr const char* kReportWordSeparator = N_(", ");
// TRANSLATORS: in the precision and time cells of a key never typed right, which have no
// value.
inline constexpr const char* kReportNoValue = N_("-");

}  // namespace pellimore
