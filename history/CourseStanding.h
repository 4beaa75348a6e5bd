#pragma once

// Core code: how far the learner has come through the exercises, read from the history,
// for the start wizard to mark the exercises done and to offer the next one.

#include <map>
#include <set>
#include <string>
#include <vector>

#include "history/HistoryStore.h"
#include "platform/Status.h"

namespace pellimore {

struct CourseStanding {
  // The best words per minute of every exercise typed to its end at least once (or ended
  // before the history kept how far), by its name: the exercises done.
  std::map<std::string, double> bestWordsPerMinute;
  // The names of the exercises ended, each once, in the order each was last ended.
  std::vector<std::string> endedInOrder;
  // Those of them whose last end came before the end of their text (EndedEarly).
  std::set<std::string> lastEndedEarly;
};

// Reads the standing of every stored exercise; a store that cannot be read says why and
// leaves the standing empty.
Status ReadCourseStanding(HistoryStore& store, CourseStanding& standing);

}  // namespace pellimore
