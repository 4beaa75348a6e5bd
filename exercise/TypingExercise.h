#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "exercise/KeyStatistics.h"
#include "exercise/LineList.h"
#include "exercise/Press.h"
#include "platform/Clock.h"
#include "platform/Status.h"

namespace pellimore {

// Character codes with a meaning of their own in the typed text.
inline constexpr int kBackspace = 8;
inline constexpr int kEnter = 13;
inline constexpr int kEscape = 27;
inline constexpr int kSpace = 32;

// True for the characters that make up words: A-Z, a-z, the apostrophe and the accented
// letters 0xC0-0xFF except 0xD7 and 0xF7, taken as unsigned bytes.
bool IsWordChar(int code);

// The exercise being typed: its text, what has been typed, the position, the times and
// the per-character statistics. Each exercise starts from a freshly constructed object.
//
// The position (m_line, m_column) names the next source character to type. Invariants kept
// by ProcessChar: typed lines before m_line are exactly as long as their source lines, typed
// line m_line is exactly m_column long, and later typed lines are empty.
class CTypingExercise {
 public:
  CTypingExercise() = default;
  CTypingExercise(const CTypingExercise&) = delete;
  CTypingExercise& operator=(const CTypingExercise&) = delete;

  // Reads the exercise text into the source lines and gives every source line a typed line.
  // A file that cannot be read gives an exercise without lines; the status says why.
  Status LoadExercise(const std::string& path);

  // The same from a source (a file or bytes in memory).
  Status LoadExercise(ByteSource& source);

  // Ends the exercise: takes the end time and marks it finished.
  void Finish();
  // Ends it at `end` instead of now: a timed test ends when its time is up, whenever the
  // program notices.
  void FinishAt(Tick end);

  // Progress in per cent (0 to 100, truncated).
  int GetProgress() const;

  // Processes one typed character (Enter is a space, Escape ends, Backspace takes back).
  // In an exercise with nothing to type the first key ends it and is not recorded.
  // Returns true when redrawing the current line is enough, false when everything must be
  // redrawn.
  bool ProcessChar(int code);

  // Compares the character with the expected one and records it; true when it is wrong.
  bool CheckChar(int code);

  // Takes back the last typed character, at the start of a line the last of the line before
  // that has any (line ends and empty lines take no key).
  void StepBack();

  // The run of word characters of the source line around the current position.
  std::string CurrentWord() const;

  // Moves the start and the moment of the last correct key on by `away`, so that time the
  // program was suspended counts neither for the speed nor for a key's interval.
  void ShiftClock(Tick away);

  // The characters of the source, and how many of them the position has passed.
  std::int32_t totalChars() const;
  std::int32_t charsPassed() const;
  bool finished() const { return m_finished; }
  // Finished with characters of its text still to type (Escape, Stop, closing the window).
  bool stoppedBeforeEnd() const { return m_finished && charsPassed() < totalChars(); }
  // Backspace presses while the exercise ran, whether or not there was a character to
  // take back.
  std::int32_t backspaceCount() const { return m_backspaceCount; }
  const CKeyStatistics& keyStats() const { return m_keyStats; }
  // 0 until the first character is typed.
  Tick startTime() const { return m_startTime; }
  Tick endTime() const { return m_endTime; }
  // The moment of the last correct key, which the next one is timed from: none at the
  // start and after a Backspace.
  bool haveLastCorrect() const { return m_haveLastCorrect; }
  Tick lastCorrectTime() const { return m_lastCorrectTime; }
  const CLineList& sourceLines() const { return m_sourceLines; }
  const CLineList& typedLines() const { return m_typedLines; }
  int line() const { return m_line; }
  int column() const { return m_column; }
  // Every press at a character, in order.
  const std::vector<Press>& presses() const { return m_presses; }

 private:
  // Tests set up a state without typing it (tests/support/TypingExerciseEdit.h).
  friend struct TypingExerciseEdit;

  bool m_finished = false;
  CKeyStatistics m_keyStats;
  Tick m_startTime = 0;
  Tick m_lastCorrectTime = 0;
  Tick m_endTime = 0;
  bool m_haveLastCorrect = false;
  CLineList m_sourceLines;
  CLineList m_typedLines;
  std::int32_t m_line = 0;
  std::int32_t m_column = 0;
  std::int32_t m_backspaceCount = 0;
  // Every press at a character, in order.
  std::vector<Press> m_presses;
};

}  // namespace pellimore
