#pragma once

// The invariants of the position and the typed text that the drawing and the results rely
// on, checked the same way by the keystroke fuzz target and by the reliability tests.

#include <string>

#include "exercise/TypingExercise.h"

namespace pellimore {

inline bool TextHasCharacters(const CLineList& source) {
  for (int i = 0; i < source.GetLineCount(); ++i) {
    if (source.GetLineLength(i) > 0) {
      return true;
    }
  }
  return false;
}

// What is wrong with the position and the typed text of the exercise, or an empty string.
inline std::string BrokenInvariant(const CTypingExercise& exercise) {
  const CLineList& source = exercise.sourceLines();
  const CLineList& typed = exercise.typedLines();
  const int lines = source.GetLineCount();
  const int line = exercise.line();
  const int column = exercise.column();
  // Made only for a broken invariant: this runs after every key of every fuzz input.
  const auto where = [&] {
    return " (line " + std::to_string(line) + ", column " + std::to_string(column) + ")";
  };
  if (typed.GetLineCount() < lines) {
    return "fewer typed lines than source lines" + where();
  }
  if (line < 0 || column < 0) {
    return "negative position" + where();
  }
  if (line < lines) {
    if (column > source.GetLineLength(line)) {
      return "column beyond the end of its line" + where();
    }
  } else {
    if (column != 0) {
      return "a column after the end of the text" + where();
    }
    // Only a text without characters is left one line further on: its first key is
    // compared with the line after the last one, and ends the exercise.
    if (line != lines &&
        !(line == lines + 1 && !TextHasCharacters(source) && exercise.finished())) {
      return "position beyond the end of the text" + where();
    }
  }
  for (int k = 0; k < typed.GetLineCount(); ++k) {
    const int length = typed.GetLineLength(k);
    if (k < line && k < lines && length != source.GetLineLength(k)) {
      return "typed line " + std::to_string(k) + " is not as long as its source line" + where();
    }
    if (k == line && length != column) {
      return "the current typed line is not m_column long" + where();
    }
    if (k > line && length != 0) {
      return "typed line " + std::to_string(k) + " after the current line holds text" + where();
    }
  }
  return {};
}

}  // namespace pellimore
