#pragma once

// Core code: how far the learner has come through the exercises, read from the history,
// for the start wizard to mark the exercises done and to offer the next one.

#include <map>
#include <string>
#include <vector>

#include "history/HistoryStore.h"
#include "platform/Status.h"

namespace pellimore {

struct CourseStanding {
  // The best words per minute of every exercise ended at least once, by its name.
  std::map<std::string, double> bestWordsPerMinute;
  // The names of the exercises ended, each once, in the order each was last ended.
  std::vector<std::string> endedInOrder;
};

// Reads the standing of every stored exercise; a store that cannot be read says why and
// leaves the standing empty.
Status ReadCourseStanding(HistoryStore& store, CourseStanding& standing);

// The index in `names` (the exercises as listed) of the exercise to offer next: the one
// after the listed exercise ended last, or that one again when it is the last of the list;
// -1 when none of the listed exercises has been ended (a first start, or only practice).
int NextExercise(const std::vector<std::string>& names, const CourseStanding& standing);

}  // namespace pellimore
