#include "session/Announcements.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <utility>

#include "exercise/TypingExercise.h"
#include "platform/CodePage.h"
#include "platform/Translate.h"
#include "results/Summary.h"

namespace pellimore {

namespace {

// Symbols that speech engines skip or say differently at their usual punctuation level.
constexpr std::array<std::pair<char, const char*>, 32> kSymbolNames = {{
    // TRANSLATORS: "spoken" texts are what a screen reader says while the user types: a
    // character's name, the next character, a wrong key.
    {' ', NC_("spoken", "space")},
    {',', NC_("spoken", "comma")},
    {'.', NC_("spoken", "period")},
    {';', NC_("spoken", "semicolon")},
    {':', NC_("spoken", "colon")},
    {'\'', NC_("spoken", "apostrophe")},
    {'"', NC_("spoken", "quote")},
    {'-', NC_("spoken", "hyphen")},
    {'!', NC_("spoken", "exclamation mark")},
    {'?', NC_("spoken", "question mark")},
    {'(', NC_("spoken", "left paren")},
    {')', NC_("spoken", "right paren")},
    {'/', NC_("spoken", "slash")},
    {'\\', NC_("spoken", "backslash")},
    {'&', NC_("spoken", "ampersand")},
    {'@', NC_("spoken", "at sign")},
    {'#', NC_("spoken", "number sign")},
    {'$', NC_("spoken", "dollar")},
    {'%', NC_("spoken", "percent")},
    {'^', NC_("spoken", "caret")},
    {'*', NC_("spoken", "star")},
    {'+', NC_("spoken", "plus")},
    {'=', NC_("spoken", "equals")},
    {'_', NC_("spoken", "underscore")},
    {'`', NC_("spoken", "grave")},
    {'~', NC_("spoken", "tilde")},
    {'[', NC_("spoken", "left bracket")},
    {']', NC_("spoken", "right bracket")},
    {'{', NC_("spoken", "left brace")},
    {'}', NC_("spoken", "right brace")},
    {'<', NC_("spoken", "less than")},
    {'>', NC_("spoken", "greater than")},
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
    return TranslateCp1252(NC_("spoken", "end of line"));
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
      return TranslateCp1252(TranslateIn("spoken", name));
    }
  }
  if (IsCapital(ch)) {
    // TRANSLATORS: %s is a capital letter ("capital E").
    return Utf8ToCp1252(FillIn(TranslateIn("spoken", "capital %s"),
                               {Cp1252ToUtf8(std::string(1, static_cast<char>(ch)))}));
  }
  if (ch == '\t') {
    return TranslateCp1252(NC_("spoken", "tab"));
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
    return Utf8ToCp1252(
        // TRANSLATORS: %s is the character to type next, as it is spoken ("next comma").
        FillIn(TranslateIn("spoken", "next %s"), {Cp1252ToUtf8(NextCharacter(position))}));
  }
  if (key.wrong) {
    // TRANSLATORS: %s is the character that was expected, as it is spoken.
    return Utf8ToCp1252(FillIn(TranslateIn("spoken", "wrong, expected %s"),
                               {Cp1252ToUtf8(SpokenCharacter(key.expected))}));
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
  char time[32];
  std::snprintf(time, sizeof time, "%d:%02d", elapsedSeconds / 60, elapsedSeconds % 60);
  // TRANSLATORS: the figures a screen reader says on demand; %1$s is the time (1:05),
  // %2$s the errors, %3$s the words per minute, %4$s the accuracy in percent.
  return FillIn(TranslatePlural("Time %s, %s error, %s words per minute, %s percent accurate",
                                "Time %s, %s errors, %s words per minute, %s percent accurate",
                                static_cast<unsigned long>(std::max(errors, 0))),
                {time, std::to_string(errors), std::to_string(wordsPerMinute),
                 std::to_string(accuracyPercent)});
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
