/*
 * Tests for the rules that choose the keys, the finger and the words shown for the next character.
 * GuideKeyboard::Build joins key positions with the fingers of a layout, GuideFor turns a
 * character into lights and a finger, and DescribeGuide puts that state into words. ExpectedNext
 * supplies the character from the state of a typing exercise. The rule tables use the small Mini
 * keyboard, where a result can be worked out by hand. The last test runs over the shipped data
 * files, so an edit to either of them can fail it.
 */
#include "keyboard/KeyGuide.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "tests/keyboard/GuideFixture.h"
#include "tests/support/TypingExerciseEdit.h"

namespace pellimore {
namespace {

using namespace test_support;  // the Mini keys

// The lights of the Mini keyboard as a list of "key=light", lit keys only.
std::vector<std::string> LitKeys(const GuideKeyboard& keyboard, const GuideState& state) {
  // Indexed by the numeric value of KeyLight, so the order must match its enumerators. A light
  // added there needs a name here, or the lookup below runs past the array.
  static const char* const kNames[] = {"off", "strike", "hold", "first", "also"};
  std::vector<std::string> lit;
  // lights runs parallel to m_keys, so one index serves both. The result is in board order and not
  // in the order of the strokes: for e with an acute accent, AD02 comes before AB02, although the
  // dead key AB02 is struck first.
  for (std::size_t i = 0; i < state.lights.size(); ++i) {
    if (state.lights[i] != KeyLight::kOff) {
      lit.push_back(keyboard.m_keys[i].place.name + "=" +
                    kNames[static_cast<int>(state.lights[i])]);
    }
  }
  return lit;
}

TEST(GuideKeyboard, KeysTakeTheFingerOfWhatTheyPrintAndHomeKeysAreMarked) {
  const GuideKeyboard keyboard = MiniKeyboard();
  ASSERT_TRUE(keyboard.HasKeys());
  // Enter stands in two rows of the board text but counts as one key, which gives 15 and not 16.
  ASSERT_EQ(keyboard.m_keys.size(), 15u);
  struct Expect {
    MiniKey key;
    int finger;
    bool home;
  };
  // The home keys are those whose plain character opens a finger's string: a, s, e, j and k. Enter
  // takes finger 2 from E, beside it in its upper row, although its lower part lies beside J of
  // finger 4.
  const Expect kExpected[] = {
      {kAC01, 0, true},
      {kAC02, 1, true},
      {kAD02, 2, true},
      {kAC03, 4, true},
      {kAB01, 5, true},
      {kAD01, 0, false},
      {kTLDE, 0, false},
      {kAB02, 5, false},
      {kSPCE, kThumb, false},
      {kRALT, kThumb, false},
      // Keys that print nothing take the finger of the nearest key in their row that does.
      {kLFSH, 5, false},
      {kRTSH, 5, false},
      {kBKSP, 1, false},
      {kRTRN, 2, false},
  };
  for (const Expect& e : kExpected) {
    const GuideKey& key = keyboard.m_keys[e.key];
    SCOPED_TRACE(key.place.name);
    EXPECT_EQ(key.finger, e.finger);
    EXPECT_EQ(key.home, e.home);
  }
}

// A next character and what the guide derives from it. lit must be complete and in board order, as
// LitKeys returns it, since a key lit by mistake has to fail the comparison too.
struct NextKeyCase {
  const char* name;
  NextCharacter next;
  std::vector<std::string> lit;
  int finger;
  const char* words;
};

// Takes an unsigned char, so that a literal such as '\x80', negative where char is signed, arrives
// as 0x80. any is set here; an empty NextCharacter stands for nothing left to type.
constexpr NextCharacter Next(unsigned char ch, bool lineEnd = false) {
  return {.any = true, .ch = ch, .lineEnd = lineEnd};
}

// Shift is held by the hand that does not strike: A, finger 0 on the left, needs the right Shift,
// and J, finger 4, the left one. With a dead key, its own key is lit as first and the letter as
// strike. A Shift for the letter is lit as hold, but a Shift for the dead key as first, as with
// the grave accent on AB02. The u umlaut has a finger but no lit key, because fingers and keys
// come from separate tables.
const NextKeyCase kNextKeys[] = {
    {.name = "Plain",
     .next = Next('a'),
     .lit = {"AC01=strike"},
     .finger = 0,
     .words = "Next: a, left little finger"},
    {.name = "ShiftOnTheRightForTheLeftHand",
     .next = Next('A'),
     .lit = {"AC01=strike", "RTSH=hold"},
     .finger = 0,
     .words = "Next: A, left little finger, with right Shift"},
    {.name = "ShiftOnTheLeftForTheRightHand",
     .next = Next('J'),
     .lit = {"AC03=strike", "LFSH=hold"},
     .finger = 4,
     .words = "Next: J, right index finger, with left Shift"},
    {.name = "AltGr",
     .next = Next('\x80'),
     .lit = {"AD02=strike", "RALT=hold"},
     .finger = 2,
     .words = "Next: \x80, left middle finger, with AltGr"},
    {.name = "ShiftAndAltGr",
     .next = Next('\xC6'),
     .lit = {"AC01=strike", "RTSH=hold", "RALT=hold"},
     .finger = 0,
     .words = "Next: \xC6, left little finger, with right Shift and AltGr"},
    {.name = "PlainLevelBeforeShiftOfAnEarlierKey",
     .next = Next('1'),
     .lit = {"TLDE=strike", "RTSH=hold"},
     .finger = 0,
     .words = "Next: 1, left little finger, with right Shift"},
    {.name = "DeadKeyThenLetter",
     .next = Next('\xE9'),
     .lit = {"AD02=strike", "AB02=first"},
     .finger = 2,
     .words = "Next: \xE9, first the dead key \xB4 (right middle finger), then e (left middle "
              "finger)"},
    {.name = "DeadKeyThenShiftedLetter",
     .next = Next('\xC9'),
     .lit = {"AD02=strike", "AB02=first", "RTSH=hold"},
     .finger = 2,
     .words = "Next: \xC9, first the dead key \xB4 (right middle finger), then E (left middle "
              "finger, with right Shift)"},
    {.name = "ShiftedDeadKeyThenLetter",
     .next = Next('\xEA'),
     .lit = {"TLDE=first", "AD02=strike"},
     .finger = 2,
     .words = "Next: \xEA, first the dead key ^ (left little finger), then e (left middle "
              "finger)"},
    {.name = "DeadKeyAloneIsDeadKeyThenSpace",
     .next = Next('`'),
     .lit = {"LFSH=first", "AB02=first", "SPCE=strike"},
     .finger = 5,
     .words = "Next: `, first the dead key ` (right middle finger, with left Shift), then space "
              "(right middle finger)"},
    {.name = "CharacterOnAFingerButNoKey",
     .next = Next('\xFC'),
     .lit = {},
     .finger = 4,
     .words = "Next: \xFC, right index finger, no key on this layout"},
    {.name = "CharacterNothingMakes",
     .next = Next('~'),
     .lit = {},
     .finger = kNoFinger,
     .words = "Next: ~, no key on this layout"},
    {.name = "SpaceInTheLine",
     .next = Next(' '),
     .lit = {"SPCE=strike"},
     .finger = kThumb,
     .words = "Next: space, thumb"},
    {.name = "SpaceAtTheLineEndAlsoLightsEnter",
     .next = Next(' ', true),
     .lit = {"RTRN=also", "SPCE=strike"},
     .finger = kThumb,
     .words = "Next: space at the line end, thumb, or Enter"},
    {.name = "NothingToType",
     .next = {},
     .lit = {},
     .finger = kNoFinger,
     .words = "The exercise has ended"},
};

TEST(KeyGuide, NextKeyRules) {
  const GuideKeyboard keyboard = MiniKeyboard();
  for (const NextKeyCase& c : kNextKeys) {
    SCOPED_TRACE(c.name);
    const GuideState state = GuideFor(keyboard, c.next);
    EXPECT_EQ(LitKeys(keyboard, state), c.lit);
    EXPECT_EQ(state.finger, c.finger);
    // DescribeGuide is not given the character again, so the state has to carry all that the words
    // need.
    EXPECT_EQ(DescribeGuide(keyboard, state), c.words);
  }
}

TEST(KeyGuide, LayoutWithoutKeysNamesTheFingerOnly) {
  KeyboardLayout fingers = MiniFingers();
  fingers.m_name = "Not in the keyboards file";
  // The geometry is empty, so Build finds no keys, but the fingers' strings still answer which
  // finger strikes E.
  const GuideKeyboard keyboard = GuideKeyboard::Build(CKeyboardGeometry{}, fingers);
  EXPECT_FALSE(keyboard.HasKeys());
  const GuideState state = GuideFor(keyboard, Next('E'));
  // The list is empty instead of holding one kOff per key, so code that walks it by index simply
  // does nothing.
  EXPECT_TRUE(state.lights.empty());
  EXPECT_EQ(state.finger, 2);
  EXPECT_EQ(DescribeGuide(keyboard, state), "Next: E, left middle finger");
}

// The exercise at a position, as keystrokes left it.
struct PositionCase {
  const char* name;
  // A trailing space is part of its line and has to be typed like any other character.
  std::vector<std::string> source;
  std::string keys;  // typed through ProcessChar; \b is Backspace
  NextCharacter expected;
};

// A space counts as a line end only if a later line has text: "ab " before "cd" does, "ab " alone
// or before an empty line does not. Empty lines are passed over, so after "ab " the next character
// can be the c two lines down. A wrong key still moves on: x typed for a leads to b. When the text
// is done, Escape was pressed or there is no text, the result is empty.
const PositionCase kPositions[] = {
    {.name = "Start", .source = {"ab"}, .keys = "", .expected = Next('a')},
    {.name = "MidLine", .source = {"ab"}, .keys = "a", .expected = Next('b')},
    {.name = "WrongKeyMovesOn", .source = {"abc"}, .keys = "x", .expected = Next('b')},
    {.name = "AfterBackspaceTheKeyAgain", .source = {"abc"}, .keys = "ax\b", .expected = Next('b')},
    // Backspace at the start of a line takes back the space typed at the line before's end
    // at once, and the guide asks for it again; the next Backspace takes the b back.
    {.name = "BackspaceAtALineStartTakesBackTheSpace",
     .source = {"ab ", "cd"},
     .keys = "ab c\b\b",
     .expected = Next(' ', true)},
    {.name = "BackspaceOverTheLineEndSpace",
     .source = {"ab ", "cd"},
     .keys = "ab c\b\b\b",
     .expected = Next('b')},
    {.name = "LineEndSpace", .source = {"ab ", "cd"}, .keys = "ab", .expected = Next(' ', true)},
    {.name = "NextLineAfterTheLineEndSpace",
     .source = {"ab ", "", "cd"},
     .keys = "ab ",
     .expected = Next('c')},
    {.name = "SpaceEndingTheLastLineIsNoLineEnd",
     .source = {"ab "},
     .keys = "ab",
     .expected = Next(' ')},
    {.name = "SpaceBeforeOnlyEmptyLinesIsNoLineEnd",
     .source = {"ab ", ""},
     .keys = "ab",
     .expected = Next(' ')},
    {.name = "Finished", .source = {"ab"}, .keys = "ab", .expected = {}},
    {.name = "Escape", .source = {"ab"}, .keys = "\x1B", .expected = {}},
    {.name = "NoText", .source = {}, .keys = "", .expected = {}},
};

TEST(KeyGuide, ExpectedNextFollowsTheExercise) {
  for (const PositionCase& c : kPositions) {
    SCOPED_TRACE(c.name);
    CTypingExercise exercise;
    for (const std::string& line : c.source) {
      Edit(exercise).m_sourceLines.AppendLine(line);
    }
    // Has to follow the source lines, whose count it takes, and come before the first keystroke.
    Edit(exercise).m_typedLines.EnsureLines(exercise.sourceLines().GetLineCount());
    for (const char key : c.keys) {
      // Backspace and Escape go through the same call as letters, so the position comes from the
      // exercise's own handling of keys and is not set by the test.
      exercise.ProcessChar(static_cast<unsigned char>(key));
    }
    EXPECT_EQ(ExpectedNext(exercise), c.expected);
  }
}

// The shipped files agree: every layout of fingers.txt is drawn, and every character its
// fingers strike is made by a key, so the guide never says "no key" for what a layout
// claims to type. Left out: the letters that only the caron dead key makes, since Windows-1252
// has no caron for the key to show, and Ç on the French keyboard, which only Caps Lock makes.
TEST(KeyGuide, ShippedLayoutsMakeEveryCharacterTheirFingersStrike) {
  const std::string kCaronLetters = "\x8A\x8E\x9A\x9E";
  // Looked up by the layout's exact name, so a layout renamed in fingers.txt loses its exception
  // and fails on that letter.
  const std::map<std::string, std::string> kOnlyWithCapsLock = {{"French AZERTY", "\xC7"}};
  CKeyboardGeometry geometry;
  ASSERT_TRUE(geometry.Load(PELLIMORE_SOURCE_DIR "/data/keyboards.txt"));
  CKeyboardLayouts layouts;
  ASSERT_TRUE(layouts.Load(PELLIMORE_SOURCE_DIR "/data/fingers.txt"));
  // Without this check an empty table would pass, since the loop would not run once.
  ASSERT_GT(layouts.m_count, 0);
  for (const KeyboardLayout& layout : layouts.m_entries) {
    SCOPED_TRACE(layout.m_name);
    const GuideKeyboard keyboard = GuideKeyboard::Build(geometry, layout);
    // Fatal, because for a layout without keys the characters below would be reported one and all,
    // hiding the real cause.
    ASSERT_TRUE(keyboard.HasKeys());
    const auto capsLock = kOnlyWithCapsLock.find(layout.m_name);
    const std::string allowed =
        kCaronLetters + (capsLock != kOnlyWithCapsLock.end() ? capsLock->second : "");
    // Collects the characters that no stroke makes, so that one failure lists them together.
    std::string unmade;
    for (const std::string& keys : layout.m_fingers) {
      for (const char ch : keys) {
        if (!keyboard.StrokesFor(static_cast<unsigned char>(ch)).made &&
            allowed.find(ch) == std::string::npos) {
          unmade += ch;
        }
      }
    }
    EXPECT_EQ(unmade, "");
    // A home key is marked on every finger's string that has one.
    int homes = 0;
    // The sum over the board has to come to one home key for each finger line of the layout.
    for (const GuideKey& key : keyboard.m_keys) {
      homes += key.home ? 1 : 0;
    }
    EXPECT_EQ(homes, kFingerLinesPerLayout);
  }
}

}  // namespace
}  // namespace pellimore
