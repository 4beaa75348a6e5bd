// Random keystrokes from a fixed seed over awkward exercises: after every key the typed
// text must still line up with the source text, and the figures move as the keys say.

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "exercise/TypingExercise.h"
#include "fuzz/ExerciseInvariants.h"
#include "platform/ManualClock.h"
#include "tests/support/ScratchFolder.h"

namespace pellimore {
namespace {

struct ExerciseCase {
  const char* name;
  // A std::string, not a char pointer, so that a text can contain NUL bytes; such a case has to
  // give its length explicitly.
  std::string file;
};

const ExerciseCase kExercises[] = {
    {"EmptyLinesAroundText", "Gaps\n=====\n\n\nab\n\n\ncd e\n\n"},
    {"LongLine", "Long\n=\n" + std::string(600, 'x') + "\nend\n"},
    {"LineOfExactly255", "Edge\n=\n" + std::string(255, 'y') + "\n"},
    {"NoSeparator", "Only a description, nothing to type\n"},
    {"SeparatorAtEnd", "Nothing after the separator\n====="},
    {"OnlyEmptyLines", "Blank\n=\n\n\n\n"},
    {"AccentedBytes", "Latin-1\n=\ncaf\xe9 ni\xf1o's\n\xd7\xf7\xff\n"},
    {"Utf8Text", "UTF-8\n=\nni\xc3\xb1o caf\xc3\xa9 \xe2\x82\xac\n"},
    {"NulBytes", std::string("Nul\n=\na\0b\n\0\n", 12)},
};

class RandomTyping : public ::testing::TestWithParam<ExerciseCase> {};

// Mostly the expected character, so that the typing gets through the text; often enough a
// Backspace to walk back over line ends and empty lines.
int NextKey(std::mt19937& random, const CTypingExercise& exercise) {
  const int roll = std::uniform_int_distribution<int>(0, 99)(random);
  if (roll < 45) {
    const std::string line = exercise.sourceLines().GetLine(exercise.line());
    const int column = exercise.column();
    return column < static_cast<int>(line.size()) ? static_cast<unsigned char>(line[column]) : 'a';
  }
  if (roll < 60) {
    return std::uniform_int_distribution<int>('a', 'z')(random);
  }
  if (roll < 80) {
    return kBackspace;
  }
  if (roll < 88) {
    return kEnter;
  }
  if (roll < 99) {
    return std::uniform_int_distribution<int>(128, 255)(random);
  }
  return kEscape;
}

TEST_P(RandomTyping, EveryKeyKeepsTheTypedTextInLineWithTheSource) {
  test_support::ScratchFolder folder;
  const std::string path = folder.Write("exercise.txt", GetParam().file);
  std::mt19937 random(20261218);

  constexpr int kSequences = 60;
  constexpr int kLongestSequence = 1500;
  for (int sequence = 0; sequence < kSequences; ++sequence) {
    ManualClock clock;
    CTypingExercise exercise;
    exercise.LoadExercise(path);
    ASSERT_EQ(BrokenInvariant(exercise), "") << "after loading";
    std::string keys;  // what was typed, to tell a failure's story
    bool escaped = false;
    for (int n = 0; n < kLongestSequence && !exercise.finished(); ++n) {
      const int key = NextKey(random, exercise);
      keys += std::to_string(key) + " ";
      escaped = escaped || key == kEscape;
      clock.Advance(std::uniform_int_distribution<Tick>(0, 900)(random));

      exercise.GetProgress();
      const int passedBefore = exercise.charsPassed();
      const bool finishedBefore = exercise.finished();
      const int errorsBefore = exercise.keyStats().m_errorCount;
      exercise.ProcessChar(key);
      const int progress = exercise.GetProgress();

      ASSERT_EQ(BrokenInvariant(exercise), "") << "keys " << keys;
      ASSERT_GE(exercise.keyStats().m_errorCount, errorsBefore) << "keys " << keys;
      ASSERT_GE(progress, 0) << "keys " << keys;
      ASSERT_LE(progress, 100) << "keys " << keys;
      const int moved = exercise.charsPassed() - passedBefore;
      if (key == kBackspace) {
        // One character taken back wherever one was typed, at a line's start too.
        ASSERT_EQ(moved, passedBefore > 0 && !finishedBefore ? -1 : 0) << "keys " << keys;
      } else if (key == kEscape) {
        ASSERT_EQ(moved, 0) << "keys " << keys;
      } else if (exercise.totalChars() > 0) {
        ASSERT_EQ(moved, 1) << "keys " << keys;
      }
    }
    if (exercise.finished() && !escaped && exercise.totalChars() > 0) {
      EXPECT_EQ(exercise.GetProgress(), 100) << "finished without Escape, keys " << keys;
    }
  }
}

// The case names become part of the test names, so they must be unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(Exercises, RandomTyping, ::testing::ValuesIn(kExercises),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace pellimore
