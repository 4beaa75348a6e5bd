#include "exercise/TypingExercise.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>

namespace pellimore {
namespace {

// A start time of 0 means "not started", so a clock that reads 0 at the first keystroke
// starts the exercise one millisecond later instead of leaving it unstarted.
Tick StartTick() {
  const Tick now = GetTickCount();
  return now == 0 ? 1 : now;
}

std::int32_t ToInt32(std::int64_t value) {
  return static_cast<std::int32_t>(
      std::min<std::int64_t>(value, std::numeric_limits<std::int32_t>::max()));
}

// The byte at `column` of a line as an unsigned code; 0 past its end, like the terminator
// of a C string.
int ByteAt(std::string_view line, int column) {
  if (column < 0 || static_cast<std::size_t>(column) >= line.size()) {
    return 0;
  }
  return static_cast<unsigned char>(line[static_cast<std::size_t>(column)]);
}

}  // namespace

bool IsWordChar(int code) {
  const int c = code & 0xFF;
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '\'' ||
         (c >= 0xC0 && c != 0xD7 && c != 0xF7);
}

Status CTypingExercise::LoadExercise(const std::string& path) {
  Status status = m_sourceLines.ReadText(path);
  m_typedLines.EnsureLines(m_sourceLines.GetLineCount());
  return status;
}

Status CTypingExercise::LoadExercise(ByteSource& source) {
  Status status = m_sourceLines.ReadText(source);
  m_typedLines.EnsureLines(m_sourceLines.GetLineCount());
  return status;
}

void CTypingExercise::Finish() {
  FinishAt(GetTickCount());
}

void CTypingExercise::FinishAt(Tick end) {
  m_endTime = end;
  m_finished = true;
}

std::int32_t CTypingExercise::totalChars() const {
  return ToInt32(m_sourceLines.TotalChars());
}

std::int32_t CTypingExercise::charsPassed() const {
  if (m_line >= m_sourceLines.GetLineCount()) {
    return totalChars();
  }
  return m_line >= 0 ? ToInt32(m_sourceLines.CharsBefore(m_line) + m_column) : 0;
}

int CTypingExercise::GetProgress() const {
  const std::int64_t total = m_sourceLines.TotalChars();
  if (total == 0) {
    return 0;
  }
  const std::int64_t passed =
      m_line >= m_sourceLines.GetLineCount()
          ? total
          : (m_line >= 0 ? m_sourceLines.CharsBefore(m_line) + m_column : 0);
  return static_cast<int>(static_cast<double>(passed) * 100.0 / static_cast<double>(total));
}

void CTypingExercise::ShiftClock(Tick away) {
  if (m_startTime == 0) {
    return;
  }
  m_startTime += away;
  if (m_startTime == 0) {
    m_startTime = 1;  // 0 would read as "not started"
  }
  if (m_haveLastCorrect) {
    m_lastCorrectTime += away;
  }
}

bool CTypingExercise::ProcessChar(int code) {
  if (m_finished) {
    return true;
  }
  // Everything from here on works on the unsigned byte, whatever sign the caller gave it.
  int c = code & 0xFF;
  if (c == kEnter) {
    c = kSpace;
  } else if (c == kEscape) {
    Finish();
    return true;
  } else if (c == kBackspace) {
    ++m_backspaceCount;
    StepBack();
    m_haveLastCorrect = false;
    return false;
  }

  const int lines = m_sourceLines.GetLineCount();
  while (m_column >= m_sourceLines.GetLineLength(m_line) && m_line < lines) {
    ++m_line;
    m_column = 0;
  }
  if (m_line >= lines) {
    // An exercise with nothing to type: the key ends it, and since no character was
    // expected it is neither typed nor counted against any key.
    Finish();
    return false;
  }
  m_typedLines.InsertChar(static_cast<char>(c), m_line, m_column);
  const bool wrong = CheckChar(c);
  if (m_startTime == 0) {
    m_startTime = StartTick();
  }
  ++m_column;
  if (m_column < m_sourceLines.GetLineLength(m_line)) {
    return !wrong;
  }
  // The line is done: no keystroke is expected for its end, nor for empty lines.
  do {
    ++m_line;
    m_column = 0;
    if (m_line >= lines) {
      Finish();
      return false;
    }
  } while (m_sourceLines.GetLineLength(m_line) == 0);
  return false;
}

bool CTypingExercise::CheckChar(int code) {
  const int c = code & 0xFF;
  const int expected = ByteAt(m_sourceLines.LineView(m_line), m_column);
  const Tick now = GetTickCount();
  Press& press = m_presses.emplace_back();
  press.at = now;
  press.expected = static_cast<unsigned char>(expected);
  if (c == expected) {
    // Unsigned subtraction gives the true interval across a wrap of the tick count. The
    // first correct key, and the first after a Backspace, has nothing to be timed from.
    std::optional<std::int32_t> interval;
    if (m_haveLastCorrect) {
      interval = ToInt32(static_cast<Tick>(now - m_lastCorrectTime));
    }
    m_lastCorrectTime = now;
    m_haveLastCorrect = true;
    m_keyStats.RecordCorrect(c, interval);
    press.interval = interval.value_or(Press::kUntimed);
    return false;
  }

  press.wrong = true;

  ++m_keyStats.m_errorCount;
  int previous = 0;
  if (m_column > 0) {
    previous = ByteAt(m_typedLines.LineView(m_line), m_column - 1);
  } else if (m_line > 0) {
    const std::string_view before = m_typedLines.LineView(m_line - 1);
    previous = before.empty() ? 0 : static_cast<unsigned char>(before.back());
  }
  m_keyStats.RecordError(expected, previous, c, CurrentWord());
  return true;
}

void CTypingExercise::StepBack() {
  if (m_column > 0) {
    m_typedLines.DeleteChar(m_line, m_column - 1);
    --m_column;
    return;
  }
  // A line end takes no key, so the key before the start of a line is the last character
  // of the line before that has any (the space that joins them): one press takes it back.
  int line = m_line - 1;
  while (line >= 0 && m_sourceLines.GetLineLength(line) <= 0) {
    --line;
  }
  if (line < 0) {
    return;
  }
  m_line = line;
  m_column = m_sourceLines.GetLineLength(line) - 1;
  m_typedLines.DeleteChar(m_line, m_column);
}

std::string CTypingExercise::CurrentWord() const {
  const std::string_view s = m_sourceLines.LineView(m_line);
  const auto length = static_cast<int>(s.size());
  int start = std::clamp(m_column, 0, length);
  int end = start;
  while (start > 0 && IsWordChar(static_cast<unsigned char>(s[start - 1]))) {
    --start;
  }
  while (end < length && IsWordChar(static_cast<unsigned char>(s[end]))) {
    ++end;
  }
  return std::string(
      s.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start)));
}

}  // namespace pellimore
