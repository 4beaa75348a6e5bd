#pragma once

// The words of the HTML typing report, each written once here, so that the report reads
// them from one place whatever language it is written in. Formats take their numbers as
// printf does.

namespace pellimore {

// The language the words below are in, as the document declares it.
inline constexpr const char* kReportLanguage = "en";

inline constexpr const char* kReportTitle = "Typing report";
inline constexpr const char* kReportHeading = "Pellimore Typing Report";
inline constexpr const char* kReportExercise = "Exercise: ";
inline constexpr const char* kReportGenerated = "Generated ";

inline constexpr const char* kReportFiguresHeading = "Overall speed and accuracy";
inline constexpr const char* kReportCharactersTyped = "Characters typed:";
inline constexpr const char* kReportWordsTyped = "Words typed:";
inline constexpr const char* kReportErrorsMade = "Total errors made:";
inline constexpr const char* kReportErrorsRemaining = "Errors remaining:";
inline constexpr const char* kReportAccuracy = "Percentage accuracy:";
inline constexpr const char* kReportTime = "Total time for exercise:";
inline constexpr const char* kReportWordsPerMinute = "Words Per Minute:";
inline constexpr const char* kReportCharactersPerMinute = "Characters Per Minute:";

// How the exercise went beyond its figures: whether it was stopped before the end of its
// text, and the Backspace presses.
inline constexpr const char* kReportStoppedFormat =
    "The exercise was stopped before its end, after %lld of its %lld characters.";
inline constexpr const char* kReportNoBackspace = "Backspace was not pressed.";
inline constexpr const char* kReportOneBackspace = "Backspace was pressed once.";
inline constexpr const char* kReportBackspacesFormat = "Backspace was pressed %lld times.";

inline constexpr const char* kReportKeysHeading = "Accuracy of Letters";
inline constexpr const char* kReportKeyColumn = "Key";
inline constexpr const char* kReportStrokesColumn = "Strokes";
inline constexpr const char* kReportErrorsColumn = "Errors";
inline constexpr const char* kReportPrecisionColumn = "Precision";
inline constexpr const char* kReportTimeColumn = "Time per press (ms)";
inline constexpr const char* kReportWordsColumn = "Words typed incorrectly";
// Between two words of a key's list of mistyped words.
inline constexpr const char* kReportWordSeparator = ", ";
// In the precision and time cells of a key never typed right, which have no value.
inline constexpr const char* kReportNoValue = "-";

}  // namespace pellimore
