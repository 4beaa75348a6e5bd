#pragma once

// What a screen reader is told while an exercise is typed, for a learner who cannot see the
// text: the line to type, the next word, and at once when a key was wrong. The rules are
// the same for every front end; each front end hands the text to its screen reader its own
// way (the window through an accessible notification).

#include <string>
#include <string_view>

#include "platform/Clock.h"
#include "settings/Settings.h"

namespace pellimore {

// What one key did, as the exercise saw it.
struct HeardKey {
  int code = 0;                // the character code handed to the exercise
  bool wrong = false;          // it was counted as an error
  unsigned char expected = 0;  // the character the exercise expected at that position
  bool movedLine = false;      // the position is now on another line
};

// Where the exercise stands after the key: the text of the current line and the column of
// the next character to type in it (the line's length at its end).
struct SpokenPosition {
  std::string_view line;
  int column = 0;
  bool finished = false;
};

class CTypingExercise;

// What the exercise expects before a key, kept so that what the key did can be told after.
struct KeyWatch {
  int line = 0;
  unsigned char expected = 0;
  int errors = 0;
};

KeyWatch WatchKey(const CTypingExercise& exercise);

// What the key `code` did, from the exercise before it (`watch`) and after it.
HeardKey HearKey(const KeyWatch& watch, int code, const CTypingExercise& exercise);

// Where the exercise stands now; the line is a view into the exercise's source text.
SpokenPosition PositionOf(const CTypingExercise& exercise);

// A character as a screen reader should say it, where its symbol alone would be skipped or
// misheard: "space", "comma", "capital E"; a plain letter or digit as itself.
std::string SpokenCharacter(unsigned char ch);

// What is said when the exercise is ready to type: the first line, at every detail but off.
std::string AnnounceStart(SpeechDetail detail, const SpokenPosition& position);

// What is said after a key: empty when nothing is. A wrong key is answered at once and
// shortly ("wrong, expected d"); Backspace says what is next now.
std::string AnnounceAfterKey(SpeechDetail detail, const HeardKey& key,
                             const SpokenPosition& position);

// The figures asked for on demand: "Time 1:05, 3 errors, 42 words per minute, 96 percent
// accurate".
std::string AnnounceFigures(int elapsedSeconds, int errors, int wordsPerMinute,
                            int accuracyPercent);

// The figures of an exercise as it stands at `now`, counted as the summary counts them:
// words per minute of the words typed, accuracy from the errors made, rounded to whole
// numbers. Each is a walk over the typed text: asked once a second, not after every key.
struct LiveFigures {
  int elapsedSeconds = 0;
  int errors = 0;
  int progressPercent = 0;
  int wordsPerMinute = 0;
  int accuracyPercent = 100;
};

LiveFigures ComputeLiveFigures(const CTypingExercise& exercise, Tick now);

// AnnounceFigures of ComputeLiveFigures.
std::string AnnounceFiguresNow(const CTypingExercise& exercise, Tick now);

}  // namespace pellimore
