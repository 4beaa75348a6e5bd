#pragma once

#include <cstdint>

#include "exercise/TypingExercise.h"

namespace pellimore {

// The state of an exercise laid open, for a test or a benchmark that sets up a state
// without typing it: each member refers to the exercise's own.
struct TypingExerciseEdit {
  explicit TypingExerciseEdit(CTypingExercise& exercise)
      : m_finished(exercise.m_finished),
        m_keyStats(exercise.m_keyStats),
        m_startTime(exercise.m_startTime),
        m_lastCorrectTime(exercise.m_lastCorrectTime),
        m_endTime(exercise.m_endTime),
        m_haveLastCorrect(exercise.m_haveLastCorrect),
        m_sourceLines(exercise.m_sourceLines),
        m_typedLines(exercise.m_typedLines),
        m_line(exercise.m_line),
        m_column(exercise.m_column) {}

  bool& m_finished;
  CKeyStatistics& m_keyStats;
  Tick& m_startTime;
  Tick& m_lastCorrectTime;
  Tick& m_endTime;
  bool& m_haveLastCorrect;
  CLineList& m_sourceLines;
  CLineList& m_typedLines;
  std::int32_t& m_line;
  std::int32_t& m_column;
};

inline TypingExerciseEdit Edit(CTypingExercise& exercise) {
  return TypingExerciseEdit(exercise);
}

}  // namespace pellimore
