#pragma once

#include <functional>
#include <string>

#include "history/HistoryStore.h"
#include "platform/Status.h"
#include "terminal/EventSource.h"

namespace pellimore {

// What the user asked of the Progress screen when it closed.
enum class ProgressAction { kClose, kPractise };

// Builds the course from the history, asking for its path; gives the sentence that says
// what became of it (UTF-8), empty when the user cancelled.
using BuildCourseFromHistory = std::function<std::string()>;
// Exports the history as CSV, asking for its path (and before replacing a file); gives the
// sentence that says what became of it, empty when the user cancelled or was told why not.
using ExportHistory = std::function<std::string()>;

// The terminal's Progress page: words per minute and accuracy over time as braille charts
// with the personal best marked, for all exercises or the current one (a and t), the
// weakest keys of the recent exercises with their trend, the words mistyped most often,
// and the buttons "Build course from history" (b, through `buildCourse`), "Practise weak
// keys" (p), "Export CSV..." (x, through `exportHistory`) and "Close" (Escape).
// The course and the export leave the user on the page, with a line saying what became of
// them. `store` may be null when the history cannot be read; `why` then says why.
ProgressAction RunProgressScreen(EventSource& events, HistoryStore* store, const Status& why,
                                 const ExerciseFilter& current, const std::string& currentName,
                                 const BuildCourseFromHistory& buildCourse,
                                 const ExportHistory& exportHistory);

}  // namespace pellimore
