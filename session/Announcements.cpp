#include "session/Announcements.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <utility>

#include "exercise/TypingExercise.h"
#include "results/Summary.h"

namespace pellimore {

namespace {

// Symbols that speech engines skip or say differently at their usual punctuation level.
constexpr std::array<std::pair<char, const char*>, 32> kSymbolNames = {{
    {' ', "space"},         {',', "comma"},        {'.', "period"},
    {';', "semicolon"},     {':', "colon"},        {'\'', "apostrophe"},
    {'"', "quote"},         {'-', "hyphen"},       {'!', "exclamation mark"},
    {'?', "question mark"}, {'(', "left paren"},   {')', "right paren"},
    {'/', "slash"},         {'\\', "backslash"},   {'&', "ampersand"},
    {'@', "at sign"},       {'#', "number sign"},  {'$', "dollar"},
    {'%', "percent"},       {'^', "caret"},        {'*', "star"},
    {'+', "plus"},          {'=', "equals"},       {'_', "underscore"},
    {'`', "grave"},         {'~', "tilde"},        {'[', "left bracket"},
    {']', "right bracket"}, {'{', "left brace"},   {'}', "right brace"},
    {'<', "less than"},     {'>', "greater than"},
}};

// Windows-1252 capitals: A-Z and the accented ones from 0xC0 to 0xDE but the multiplication
// sign.
bool IsCapital(unsigned char ch) {
  return (ch >= 'A' && ch <= 'Z') || (ch >= 0xC0 && ch <= 0xDE && ch != 0xD7);
}

// The run of the line from `column` up to the next space: what the learner types next as
// one word, punctuation included ("jkl;").
std::string_view WordAt(std::string_view line, int column) {
  if (column < 0 || static_cast<std::size_t>(column) >= line.size()) {
    return {};
  }
  const std::string_view rest = line.substr(static_cast<std::size_t>(column));
  return rest.substr(0, rest.find(' '));
}

std::string NextCharacter(const SpokenPosition& position) {
  if (position.column < 0 || static_cast<std::size_t>(position.column) >= position.line.size()) {
    return "end of line";
  }
  return SpokenCharacter(static_cast<unsigned char>(position.line[position.column]));
}

bool TypedASpace(int code) {
  return code == kSpace || code == kEnter;
}

}  // namespace

KeyWatch WatchKey(const CTypingExercise& exercise) {
  const std::string_view line = exercise.sourceLines().LineView(exercise.line());
  const bool inLine = exercise.column() >= 0 &&
                      static_cast<std::size_t>(exercise.column()) < line.size() &&
                      exercise.line() < exercise.sourceLines().GetLineCount();
  return {.line = exercise.line(),
          .expected = static_cast<unsigned char>(inLine ? line[exercise.column()] : 0),
          .errors = exercise.keyStats().m_errorCount};
}

HeardKey HearKey(const KeyWatch& watch, int code, const CTypingExercise& exercise) {
  return {.code = code,
          .wrong = exercise.keyStats().m_errorCount > watch.errors,
          .expected = watch.expected,
          .movedLine = exercise.line() != watch.line};
}

SpokenPosition PositionOf(const CTypingExercise& exercise) {
  const bool inText = exercise.line() < exercise.sourceLines().GetLineCount();
  return {.line = inText ? exercise.sourceLines().LineView(exercise.line()) : std::string_view(),
          .column = exercise.column(),
          .finished = exercise.finished()};
}

std::string SpokenCharacter(unsigned char ch) {
  for (const auto& [symbol, name] : kSymbolNames) {
    if (static_cast<unsigned char>(symbol) == ch) {
      return name;
    }
  }
  if (IsCapital(ch)) {
    return std::string("capital ") + static_cast<char>(ch);
  }
  if (ch == '\t') {
    return "tab";
  }
  return std::string(1, static_cast<char>(ch));
}

std::string AnnounceStart(SpeechDetail detail, const SpokenPosition& position) {
  if (detail == SpeechDetail::kOff || position.finished) {
    return {};
  }
  return std::string(position.line);
}

std::string AnnounceAfterKey(SpeechDetail detail, const HeardKey& key,
                             const SpokenPosition& position) {
  if (detail == SpeechDetail::kOff || position.finished || key.code == kEscape) {
    return {};
  }
  if (key.code == kBackspace) {
    return "next " + NextCharacter(position);
  }
  if (key.wrong) {
    return "wrong, expected " + SpokenCharacter(key.expected);
  }
  if (key.movedLine) {
    return std::string(position.line);
  }
  if (detail == SpeechDetail::kKey) {
    return NextCharacter(position);
  }
  // A word is done when its joining space has been typed: the next one is said then.
  if (TypedASpace(key.code)) {
    return std::string(WordAt(position.line, position.column));
  }
  return {};
}

std::string AnnounceFigures(int elapsedSeconds, int errors, int wordsPerMinute,
                            int accuracyPercent) {
  char text[160];
  std::snprintf(text, sizeof text, "Time %d:%02d, %d %s, %d words per minute, %d percent accurate",
                elapsedSeconds / 60, elapsedSeconds % 60, errors, errors == 1 ? "error" : "errors",
                wordsPerMinute, accuracyPercent);
  return text;
}

}  // namespace pellimore

namespace pellimore {

LiveFigures ComputeLiveFigures(const CTypingExercise& exercise, Tick now) {
  constexpr double kMillisecondsPerMinute = 60000.0;
  const std::int32_t typed = CountCharactersTyped(exercise);
  const std::int32_t errors = exercise.keyStats().m_errorCount;
  const Tick end = exercise.finished() ? exercise.endTime() : now;
  const std::uint32_t elapsed =
      exercise.startTime() == 0 ? 0 : static_cast<std::uint32_t>(end - exercise.startTime());
  const double wordsPerMinute =
      elapsed == 0 ? 0.0 : CountWordsTyped(exercise) * kMillisecondsPerMinute / elapsed;
  const double accuracy = typed == 0 ? 100.0 : 100.0 - errors * 100.0 / typed;
  const std::int64_t total = exercise.sourceLines().TotalChars();
  return {.elapsedSeconds = static_cast<int>(elapsed / 1000),
          .errors = errors,
          .progressPercent = total == 0 ? 0 : static_cast<int>(std::int64_t{typed} * 100 / total),
          .wordsPerMinute = static_cast<int>(std::lround(wordsPerMinute)),
          .accuracyPercent = static_cast<int>(std::lround(std::max(0.0, accuracy)))};
}

std::string AnnounceFiguresNow(const CTypingExercise& exercise, Tick now) {
  const LiveFigures figures = ComputeLiveFigures(exercise, now);
  return AnnounceFigures(figures.elapsedSeconds, figures.errors, figures.wordsPerMinute,
                         figures.accuracyPercent);
}

}  // namespace pellimore
