/*
 * Checks what is spoken during typing at each level of detail. ExpectSpoken builds an exercise
 * from lines, checks what is said at the start, then takes each key through WatchKey, ProcessChar
 * and HearKey and compares what AnnounceAfterKey returns with the step's text. The other tests
 * check the names of single characters and the sentence that gives the figures.
 */
#include "session/Announcements.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "exercise/TypingExercise.h"
#include "tests/support/TypingExerciseEdit.h"

namespace pellimore {
namespace {

// An empty said means that silence is expected after the key.
struct Step {
  int key;
  const char* said;
};

// Types `steps` into a fresh exercise of `lines` as a front end does, and compares what is
// said after each key; the first entry is what is said at the start.
void ExpectSpoken(SpeechDetail detail, const std::vector<std::string>& lines, const char* start,
                  const std::vector<Step>& steps) {
  CTypingExercise exercise;
  TypingExerciseEdit edit(exercise);
  for (const std::string& line : lines) {
    edit.m_sourceLines.AppendLine(line);
  }
  edit.m_typedLines.EnsureLines(edit.m_sourceLines.GetLineCount());
  EXPECT_EQ(AnnounceStart(detail, PositionOf(exercise)), start);
  for (const Step& step : steps) {
    // The watch has to be taken before ProcessChar changes the exercise; HearKey then combines it
    // with the state after the key.
    const KeyWatch watch = WatchKey(exercise);
    exercise.ProcessChar(step.key);
    EXPECT_EQ(AnnounceAfterKey(detail, HearKey(watch, step.key, exercise), PositionOf(exercise)),
              step.said)
        << "after key " << step.key;
  }
}

const std::vector<std::string> kTwoLines = {"ab cd; ", "Ef"};

TEST(Announcements, WordDetailSaysTheNextWordTheNewLineAndAWrongKeyAtOnce) {
  ExpectSpoken(SpeechDetail::kWord, kTwoLines, "ab cd; ",
               {{'a', ""},
                {'x', "wrong, expected b"},
                {kBackspace, "next b"},
                {'b', ""},
                {' ', "cd;"},
                {'c', ""},
                {'d', ""},
                {';', ""},
                {kEnter, "Ef"},
                {'e', "wrong, expected capital E"},
                {kBackspace, "next capital E"},
                {'E', ""},
                {'f', ""}});
}

TEST(Announcements, KeyDetailSaysEveryNextCharacter) {
  // The first line ends in a space, and typing that space moves to the next line without Enter.
  // The whole new line is then said, not just its first character.
  ExpectSpoken(SpeechDetail::kKey, kTwoLines, "ab cd; ",
               {{'a', "b"},
                {'b', "space"},
                {'x', "wrong, expected space"},
                {kBackspace, "next space"},
                {' ', "c"},
                {'c', "d"},
                {'d', "semicolon"},
                {';', "space"},
                {' ', "Ef"},
                {'E', "f"}});
}

TEST(Announcements, OffSaysNothingAndTheEndIsLeftToTheEndSheet) {
  ExpectSpoken(SpeechDetail::kOff, kTwoLines, "", {{'x', ""}, {kBackspace, ""}, {'a', ""}});
  // The last key of the text and Escape both end the exercise, and neither is followed by speech.
  ExpectSpoken(SpeechDetail::kWord, {"ab"}, "ab", {{'a', ""}, {'b', ""}});
  ExpectSpoken(SpeechDetail::kWord, {"ab"}, "ab", {{kEscape, ""}});
}

TEST(Announcements, CharactersThatSpeechWouldSkipHaveNames) {
  struct Case {
    unsigned char ch;
    const char* said;
  };
  // 0xD7 is the multiplication sign, which lies among the capital letters of Latin-1 without being
  // a letter, so it is not called a capital as 0xC9 is.
  const Case kCases[] = {
      {'a', "a"},     {'7', "7"},     {' ', "space"},  {'E', "capital E"},   {0xC9, "capital \xC9"},
      {0xE9, "\xE9"}, {0xD7, "\xD7"}, {'.', "period"}, {'\'', "apostrophe"}, {'\t', "tab"}};
  for (const Case& c : kCases) {
    EXPECT_EQ(SpokenCharacter(c.ch), c.said) << int(c.ch);
  }
}

TEST(Announcements, FiguresOnDemand) {
  // Seconds are padded to two digits, so 65 reads 1:05 and 7 reads 0:07.
  EXPECT_EQ(AnnounceFigures(65, 3, 42, 96),
            "Time 1:05, 3 errors, 42 words per minute, 96 percent accurate");
  EXPECT_EQ(AnnounceFigures(7, 1, 0, 100),
            "Time 0:07, 1 error, 0 words per minute, 100 percent accurate");
}

}  // namespace
}  // namespace pellimore
