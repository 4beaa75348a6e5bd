/*
 * Drives CTypingExercise with scripted keys and checks the position, the typed text, the
 * statistics per character, the times and the progress. The text is put straight into the exercise
 * through Edit, so no file is read, and the keys then go through ProcessChar one by one. Tests
 * that depend on time set a ManualClock before a key is sent, because the exercise reads the clock
 * while it handles the key. The tables give each row a new exercise, so no row depends on the keys
 * of another.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "exercise/TypingExercise.h"
#include "platform/ManualClock.h"
#include "tests/support/TypingExerciseEdit.h"

namespace pellimore {
namespace {

using Lines = std::vector<std::string>;

// Keys in the scripts below: '\b' is Backspace, '\r' Enter, '\x1b' Escape.
void Load(CTypingExercise& exercise, const Lines& lines) {
  // Lines are taken as given, without a description or separator. EnsureLines then makes the typed
  // lines match them in number, the state that LoadExercise leaves, and must come after the source
  // lines are in.
  for (const std::string& line : lines) {
    Edit(exercise).m_sourceLines.AppendLine(line);
  }
  Edit(exercise).m_typedLines.EnsureLines(exercise.sourceLines().GetLineCount());
}

// The results of the keys, 'T' for true and 'F' for false.
std::string Type(CTypingExercise& exercise, const std::string& keys) {
  // In the scripts a right key gives 'T' while its line has more to type, and 'F' when it
  // completes the line. Wrong keys and Backspace give 'F'; Escape, and keys after the end, give
  // 'T'.
  std::string results;
  for (char key : keys) {
    results += exercise.ProcessChar(static_cast<unsigned char>(key)) ? 'T' : 'F';
  }
  return results;
}

Lines TypedLines(const CTypingExercise& exercise) {
  Lines lines;
  for (int i = 0; i < exercise.typedLines().GetLineCount(); ++i) {
    lines.push_back(exercise.typedLines().GetLine(i));
  }
  return lines;
}

// `line` and `column` are the position after the last key; a text typed to its end leaves the line
// equal to the number of lines and the column 0. `errors` does not go down when a Backspace
// removes the wrong character.
struct ScriptCase {
  const char* name;
  Lines text;
  std::string keys;
  std::string results;
  int line;
  int column;
  Lines typed;
  int errors;
  bool finished;
};

const ScriptCase kScripts[] = {
    {"ab: x bs a b", {"ab"}, "x\bab", "FFTF", 1, 0, {"ab"}, 1, true},
    {"ab: x y", {"ab"}, "xy", "FF", 1, 0, {"xy"}, 2, true},
    {"abc: x", {"abc"}, "x", "F", 0, 1, {"x"}, 1, false},
    {"a b: a enter b", {"a b"}, "a\rb", "TTF", 1, 0, {"a b"}, 0, true},
    {"ab cd: a b", {"ab", "cd"}, "ab", "TF", 1, 0, {"ab", ""}, 0, false},
    {"ab cd: a b enter", {"ab", "cd"}, "ab\r", "TFF", 1, 1, {"ab", " "}, 1, false},
    {"ab empty cd: a b", {"ab", "", "cd"}, "ab", "TF", 2, 0, {"ab", "", ""}, 0, false},
    {"a empty b: to the end", {"a", "", "b"}, "ab", "FF", 3, 0, {"a", "", "b"}, 0, true},
    {"leading empty lines", {"", "", "xy"}, "x", "T", 2, 1, {"", "", "x"}, 0, false},
    // At the start of a line one Backspace takes back the last character of the line
    // before (its joining space): the line end itself took no key.
    {"ab cd: a b bs", {"ab", "cd"}, "ab\b", "TFF", 0, 1, {"a", ""}, 0, false},
    {"ab cd: a b bs bs", {"ab", "cd"}, "ab\b\b", "TFFF", 0, 0, {"", ""}, 0, false},
    {"ab cd: a b bs b", {"ab", "cd"}, "ab\bb", "TFFF", 1, 0, {"ab", ""}, 0, false},
    {"ab cd: a b bs c", {"ab", "cd"}, "ab\bc", "TFFF", 1, 0, {"ac", ""}, 1, false},
    {"ab empty cd: bs over the empty line",
     {"ab", "", "cd"},
     "ab\b\b\b",
     "TFFFF",
     0,
     0,
     {"", "", ""},
     0,
     false},
    {"leading empty lines: bs at the first character",
     {"", "", "xy"},
     "\b",
     "F",
     0,
     0,
     {"", "", ""},
     0,
     false},
    {"ab: bs first", {"ab"}, "\b", "F", 0, 0, {""}, 0, false},
    {"ab: escape first", {"ab"}, "\x1b", "T", 0, 0, {""}, 0, true},
    {"a: keys after the end", {"a"}, "ax\b\x1b", "FTTT", 1, 0, {"a"}, 0, true},
    {"accented letter", {"caf\xE9"}, "caf\xE9", "TTTF", 1, 0, {"caf\xE9"}, 0, true},
    {"wrong accented letter", {"\xE9t\xE9"}, "\xE8", "F", 0, 1, {"\xE8"}, 1, false},
    {"tab is a character", {"\tx"}, "\tx", "TF", 1, 0, {"\tx"}, 0, true},
    // Nothing to type: the key ends the exercise and no key is recorded, right or wrong.
    {"no lines", {}, "q", "F", 0, 0, {}, 0, true},
    {"no lines: a ! is not taken for the missing line", {}, "!", "F", 0, 0, {}, 0, true},
    {"only empty lines", {"", ""}, "q", "F", 2, 0, {"", ""}, 0, true},
};

TEST(ProcessChar, Scripts) {
  for (const ScriptCase& c : kScripts) {
    ManualClock clock;
    CTypingExercise exercise;
    Load(exercise, c.text);
    // The typing happens inside this check, so it has to stay ahead of those below, which look at
    // the state it leaves.
    EXPECT_EQ(Type(exercise, c.keys), c.results) << c.name;
    EXPECT_EQ(exercise.line(), c.line) << c.name;
    EXPECT_EQ(exercise.column(), c.column) << c.name;
    EXPECT_EQ(TypedLines(exercise), c.typed) << c.name;
    EXPECT_EQ(exercise.keyStats().m_errorCount, c.errors) << c.name;
    EXPECT_EQ(exercise.finished(), c.finished) << c.name;
  }
}

// A key past the end of the text was expected by nothing: no record of any code holds it,
// so it can never head a list of weak keys or a course's drills.
TEST(ProcessChar, AKeyPastTheEndIsRecordedAgainstNoCode) {
  // Both texts have nothing to type, with and without lines. The clock stands at 1000, so a start
  // time of 0 shows that the key did not start the exercise.
  for (const Lines& text : {Lines{}, Lines{"", ""}}) {
    ManualClock clock(1000);
    CTypingExercise exercise;
    Load(exercise, text);
    Type(exercise, "a");
    EXPECT_TRUE(exercise.finished());
    EXPECT_EQ(exercise.startTime(), 0u);
    for (const KeyRecord& record : exercise.keyStats().m_records) {
      EXPECT_EQ(record.m_correct + record.m_errors, 0);
    }
  }
}

TEST(ProcessChar, CorrectedErrorStillCountsAndIsRecorded) {
  ManualClock clock(1000);
  CTypingExercise exercise;
  Load(exercise, {"ab"});
  Type(exercise, "x\ba");
  clock.Advance(250);
  Type(exercise, "b");
  // An error is charged to the character expected, not to the one struck: x goes into the record
  // of a, and the record of x stays empty. Index 0 of m_typedBefore stands for no character
  // before. The later correct a has nothing to be timed from, so its total is 0, while b gets the
  // 250 ms since that a.
  const KeyRecord& a = exercise.keyStats().m_records['a'];
  EXPECT_EQ(a.m_errors, 1);
  EXPECT_EQ(a.m_typedInstead.m_counts['x'], 1);
  EXPECT_EQ(a.m_typedBefore.m_counts[0], 1);
  EXPECT_EQ(a.m_wordList, ",ab,");
  EXPECT_EQ(a.m_correct, 1);
  EXPECT_EQ(a.m_totalTime, 0);
  EXPECT_EQ(exercise.keyStats().m_records['b'].m_correct, 1);
  EXPECT_EQ(exercise.keyStats().m_records['b'].m_totalTime, 250);
  EXPECT_EQ(
      exercise.keyStats().m_records['x'].m_errors + exercise.keyStats().m_records['x'].m_correct,
      0);
}

TEST(ProcessChar, EnterCountsAsASpace) {
  ManualClock clock;
  CTypingExercise exercise;
  Load(exercise, {"a b"});
  Type(exercise, "a\r");
  // The Enter is turned into a space before it is recorded, so the record of the Enter code itself
  // stays at zero.
  EXPECT_EQ(exercise.keyStats().m_records[kSpace].m_correct, 1);
  EXPECT_EQ(exercise.keyStats().m_records[kEnter].m_correct, 0);
}

TEST(ProcessChar, EnterAtALineEndIsAnErrorOnTheNextLine) {
  ManualClock clock;
  CTypingExercise exercise;
  Load(exercise, {"ab", "cd"});
  Type(exercise, "ab\r");
  const KeyRecord& c = exercise.keyStats().m_records['c'];
  EXPECT_EQ(c.m_errors, 1);
  EXPECT_EQ(c.m_typedInstead.m_counts[kSpace], 1);
  // The character before is looked up across the line end: c is first on its line, and the b that
  // ended the line above counts.
  EXPECT_EQ(c.m_typedBefore.m_counts['b'], 1);
  EXPECT_EQ(c.m_wordList, ",cd,");
}

TEST(ProcessChar, PreviousCharacterAfterAnEmptyTypedLineIsNone) {
  ManualClock clock;
  CTypingExercise exercise;
  Load(exercise, {"ab", "", "cd"});
  Type(exercise, "abx");
  // The line just above c is empty and the search does not go on to "ab", so the error is filed
  // under 0 and not under b.
  EXPECT_EQ(exercise.keyStats().m_records['c'].m_typedBefore.m_counts[0], 1);
}

struct WordCase {
  const char* name;
  const char* text;
  const char* keys;
  int expected;
  const char* wordList;
};

// The last key of each row is the wrong one. At a separator the word that ends there is taken: in
// "the cat" an error on the space at column 3 records "the", and in "ab1cd" an error on the 1
// records "ab", not "cd". With no word on either side nothing is added, and the list is only its
// opening comma.
const WordCase kWords[] = {
    {"space after the", "the cat", "thex", ' ', ",the,"},
    {"inside a word", "the cat", "thx", 'e', ",the,"},
    {"start of a word", "the cat", "the x", 'c', ",cat,"},
    {"comma between spaces", "a , b", "a x", ',', ","},
    {"apostrophe and accents", "l'\xE9t\xE9 est", "l'x", 0xE9, ",l'\xE9t\xE9,"},
    {"digits separate", "ab1cd", "abx", '1', ",ab,"},
};

TEST(CheckChar, ErrorRecordsTheWordAtThePosition) {
  for (const WordCase& c : kWords) {
    ManualClock clock;
    CTypingExercise exercise;
    Load(exercise, {c.text});
    Type(exercise, c.keys);
    EXPECT_EQ(exercise.keyStats().m_errorCount, 1) << c.name;
    EXPECT_EQ(exercise.keyStats().m_records[c.expected].m_wordList, c.wordList) << c.name;
  }
}

TEST(CheckChar, CurrentWordAroundAnAccentedLetter) {
  CTypingExercise exercise;
  Load(exercise, {"l'\xE9t\xE9 est"});
  // Column 3 is the t inside the first word. Column 5 is the space after it, which still gives the
  // word before, and column 7 is the s of "est".
  Edit(exercise).m_column = 3;
  EXPECT_EQ(exercise.CurrentWord(), "l'\xE9t\xE9");
  Edit(exercise).m_column = 5;
  EXPECT_EQ(exercise.CurrentWord(), "l'\xE9t\xE9");
  Edit(exercise).m_column = 7;
  EXPECT_EQ(exercise.CurrentWord(), "est");
}

TEST(ProcessChar, NegativeCodeIsTakenAsItsByte) {
  ManualClock clock;
  CTypingExercise exercise;
  Load(exercise, {"\xE9x"});
  // As a signed char 0xE9 is -23. Used as an index unchanged, it would lie before the start of the
  // records.
  EXPECT_TRUE(exercise.ProcessChar(static_cast<signed char>('\xE9')));
  EXPECT_EQ(exercise.keyStats().m_errorCount, 0);
}

// One keystroke of a timing script: the clock reading and the key.
struct Stroke {
  Tick at;
  char key;
};

// `timed` names the character whose record is checked, and `totalTime` is the sum in milliseconds
// over its correct strokes.
struct TimingCase {
  const char* name;
  const char* text;
  std::vector<Stroke> strokes;
  char timed;
  int correct;
  int totalTime;
  int untimed;  // of `correct`, those with nothing before them to be timed from
};

// The interval runs from the last correct key, and a wrong key does not restart it: a at 1000, x
// at 1300, b at 1700 gives 700. A Backspace breaks the chain, so the b after it counts as untimed.
// That differs from a true interval of 0, where `untimed` stays 0. Across the wrap of the 32-bit
// clock unsigned subtraction still works: 0x100 - 0xFFFFFF00 is 0x200.
const TimingCase kTimings[] = {
    {"first correct has no time", "ab", {{5000, 'a'}}, 'a', 1, 0, 1},
    {"400 ms later", "ab", {{1000, 'a'}, {1400, 'b'}}, 'b', 1, 400, 0},
    {"in the same millisecond", "ab", {{1000, 'a'}, {1000, 'b'}}, 'b', 1, 0, 0},
    {"after a backspace",
     "abc",
     {{1000, 'a'}, {1200, 'x'}, {1300, '\b'}, {1700, 'b'}},
     'b',
     1,
     0,
     1},
    {"wrong keys in between", "acb", {{1000, 'a'}, {1300, 'x'}, {1700, 'b'}}, 'b', 1, 700, 0},
    {"interval on any character", "aba", {{1000, 'a'}, {1100, 'b'}, {1350, 'a'}}, 'a', 2, 250, 1},
    {"across the tick wrap", "ab", {{0xFFFFFF00u, 'a'}, {0x100u, 'b'}}, 'b', 1, 0x200, 0},
    {"escape leaves no time", "ab", {{1000, 'a'}, {1500, '\x1b'}}, 'a', 1, 0, 1},
};

TEST(CheckChar, CorrectKeystrokeIsTimedFromTheLastCorrectOne) {
  for (const TimingCase& c : kTimings) {
    ManualClock clock;
    CTypingExercise exercise;
    Load(exercise, {c.text});
    for (const Stroke& stroke : c.strokes) {
      clock.Set(stroke.at);
      exercise.ProcessChar(static_cast<unsigned char>(stroke.key));
    }
    // The cast keeps a character above 0x7F from becoming a negative index where char is signed.
    const KeyRecord& record = exercise.keyStats().m_records[static_cast<unsigned char>(c.timed)];
    EXPECT_EQ(record.m_correct, c.correct) << c.name;
    EXPECT_EQ(record.m_totalTime, c.totalTime) << c.name;
    EXPECT_EQ(record.m_untimed, c.untimed) << c.name;
  }
}

// A `start` of 0 means that no character has been typed yet, and an `end` of 0 that the exercise
// is still running.
struct TimesCase {
  const char* name;
  Lines text;
  std::vector<Stroke> strokes;
  Tick start;
  Tick end;
  bool finished;
};

// Because 0 means not started, a first key at clock reading 0 is stored as 1. A Backspace at 3000
// leaves the start open, and the wrong x at 3500 sets it. Escape before any character sets an end
// of 7000 but no start, so the two times cannot be subtracted without looking at the start first.
const TimesCase kTimes[] = {
    {"backspace does not start the clock", {"abc"}, {{3000, '\b'}}, 0, 0, false},
    {"a wrong first character starts it",
     {"abc"},
     {{3000, '\b'}, {3500, 'x'}, {4000, 'b'}},
     3500,
     0,
     false},
    {"escape ends a started exercise",
     {"abc"},
     {{3500, 'x'}, {4000, 'b'}, {4000, '\x1b'}},
     3500,
     4000,
     true},
    {"escape before any character", {"abc"}, {{7000, '\x1b'}}, 0, 7000, true},
    {"clock reading zero starts at 1", {"abc"}, {{0, 'a'}, {2, 'b'}}, 1, 0, false},
    {"end of the text over an empty line",
     {"a", "", "b"},
     {{100, 'a'}, {900, 'b'}},
     100,
     900,
     true},
};

TEST(ProcessChar, StartAndEndTimes) {
  for (const TimesCase& c : kTimes) {
    ManualClock clock;
    CTypingExercise exercise;
    Load(exercise, c.text);
    for (const Stroke& stroke : c.strokes) {
      clock.Set(stroke.at);
      exercise.ProcessChar(static_cast<unsigned char>(stroke.key));
    }
    EXPECT_EQ(exercise.startTime(), c.start) << c.name;
    EXPECT_EQ(exercise.endTime(), c.end) << c.name;
    EXPECT_EQ(exercise.finished(), c.finished) << c.name;
  }
}

struct ProgressCase {
  const char* name;
  Lines text;
  std::string keys;
  int progress;
  int passed;
  int total;
};

// Progress is the percentage of positions passed, right or wrong, rounded down: 2 of 3 gives 66.
// Line ends and empty lines add nothing to the total, so "ab", "", "cd" has 4. A total of 0 gives
// 0 and must not be divided by.
const ProgressCase kProgress[] = {
    {"before any key", {"abc"}, "", 0, 0, 3},
    {"a then wrong x", {"abc"}, "ax", 66, 2, 3},
    {"no characters", {"", ""}, "", 0, 0, 0},
    {"no lines", {}, "", 0, 0, 0},
    {"text complete", {"ab", "", "cd"}, "abcd", 100, 4, 4},
    {"second line", {"ab", "cd"}, "abc", 75, 3, 4},
    {"backspace at a line start takes back the b", {"ab", "cd"}, "ab\b", 25, 1, 4},
    {"backspace inside a line", {"ab", "cd"}, "abc\b", 50, 2, 4},
    {"two backspaces", {"ab", "cd"}, "ab\b\b", 0, 0, 4},
};

TEST(GetProgress, CountsThePassedPositions) {
  for (const ProgressCase& c : kProgress) {
    ManualClock clock;
    CTypingExercise exercise;
    Load(exercise, c.text);
    Type(exercise, c.keys);
    EXPECT_EQ(exercise.GetProgress(), c.progress) << c.name;
    EXPECT_EQ(exercise.charsPassed(), c.passed) << c.name;
    EXPECT_EQ(exercise.totalChars(), c.total) << c.name;
  }
}

// The figures follow the position itself: no call to GetProgress is needed to bring them up
// to date, and asking for the progress changes nothing.
TEST(GetProgress, FiguresFollowThePositionWithoutACall) {
  ManualClock clock;
  CTypingExercise exercise;
  Load(exercise, {"abcd"});
  Type(exercise, "a");
  EXPECT_EQ(exercise.GetProgress(), 25);
  Type(exercise, "b");
  // Read before GetProgress is called again, so a count that was brought up to date only by that
  // call would still be 1 here.
  EXPECT_EQ(exercise.charsPassed(), 2);
  EXPECT_EQ(exercise.totalChars(), 4);
  EXPECT_EQ(exercise.GetProgress(), 50);
  EXPECT_EQ(exercise.GetProgress(), 50);
  EXPECT_EQ(exercise.charsPassed(), 2);
}

struct WordCharCase {
  int code;
  bool word;
};

// The rows sit at the edges of the ranges: '@' and '[' enclose the capitals, '`' and '{' the small
// letters, and 0xBF comes just before the accented ones. 0xD7 and 0xF7 are the multiplication and
// division signs in the midst of those letters. Negative codes are taken as bytes: -23 is 0xE9, a
// letter, and -41 is 0xD7, which is not.
const WordCharCase kWordChars[] = {
    {'A', true},   {'Z', true},   {'a', true},  {'z', true},   {'\'', true}, {'@', false},
    {'[', false},  {'`', false},  {'{', false}, {'0', false},  {'-', false}, {' ', false},
    {0x80, false}, {0xBF, false}, {0xC0, true}, {0xD7, false}, {0xD8, true}, {0xF7, false},
    {0xFF, true},  {-23, true},   {-41, false},
};

TEST(IsWordChar, LettersApostropheAndAccentedLetters) {
  for (const WordCharCase& c : kWordChars) {
    EXPECT_EQ(IsWordChar(c.code), c.word) << c.code;
  }
}

}  // namespace
}  // namespace pellimore
