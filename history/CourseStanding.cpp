/*
 * Builds the standing in one pass over all history entries, in a local copy that replaces the
 * caller's only when the whole read succeeded.
 */
#include "history/CourseStanding.h"

#include <algorithm>

namespace pellimore {

Status ReadCourseStanding(HistoryStore& store, CourseStanding& standing) {
  CourseStanding read;
  const Status status =
      store.ForEachEntry(ExerciseFilter::All(), [&read](const HistoryEntry& entry) {
        // A few characters and Escape is no exercise done, and no speed on it.
        if (!EndedEarly(entry.completion)) {
          auto [best, added] =
              read.bestWordsPerMinute.try_emplace(entry.exerciseName, entry.figures.wordsPerMinute);
          if (!added) {
            best->second = std::max(best->second, entry.figures.wordsPerMinute);
          }
        }
        // Moves a repeated name to the back: A, B, A leaves B, A. The order is thus the one in
        // which the store hands out its entries.
        std::erase(read.endedInOrder, entry.exerciseName);
        read.endedInOrder.push_back(entry.exerciseName);
        if (EndedEarly(entry.completion)) {
          read.lastEndedEarly.insert(entry.exerciseName);
        } else {
          // A later full run clears the mark an earlier broken-off one left.
          read.lastEndedEarly.erase(entry.exerciseName);
        }
      });
  if (!status) {
    standing = {};
    return status;
  }
  standing = std::move(read);
  return status;
}

}  // namespace pellimore
