#include "history/CourseStanding.h"

#include <algorithm>

namespace pellimore {

Status ReadCourseStanding(HistoryStore& store, CourseStanding& standing) {
  CourseStanding read;
  const Status status =
      store.ForEachEntry(ExerciseFilter::All(), [&read](const HistoryEntry& entry) {
        auto [best, added] =
            read.bestWordsPerMinute.try_emplace(entry.exerciseName, entry.figures.wordsPerMinute);
        if (!added) {
          best->second = std::max(best->second, entry.figures.wordsPerMinute);
        }
        std::erase(read.endedInOrder, entry.exerciseName);
        read.endedInOrder.push_back(entry.exerciseName);
      });
  if (!status) {
    standing = {};
    return status;
  }
  standing = std::move(read);
  return status;
}

int NextExercise(const std::vector<std::string>& names, const CourseStanding& standing) {
  for (auto ended = standing.endedInOrder.crbegin(); ended != standing.endedInOrder.crend();
       ++ended) {
    const auto listed = std::find(names.begin(), names.end(), *ended);
    if (listed != names.end()) {
      const int index = static_cast<int>(listed - names.begin());
      return std::min(index + 1, static_cast<int>(names.size()) - 1);
    }
  }
  return -1;
}

}  // namespace pellimore
