// The drills, from the first exercise up to the first prose text, are a course: each uses
// only the keys of the drills before it and the few new keys it names, and each says in
// full which keys it uses. The keys are those of the US QWERTY keyboard that the drills
// are written for: a capital or a shifted symbol is its key struck with the Shift of the
// other hand.

#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/CodePage.h"
#include "settings/KeyboardLayouts.h"
#include "tests/data/ShippedFiles.h"

namespace pellimore {
namespace {

using test_support::ExerciseParts;
using test_support::Paragraph;
using test_support::ReadExerciseParts;

using CharSet = std::set<unsigned char>;
using KeySet = std::set<std::string>;

const std::string kSpaceBar = "space bar";
const std::string kLeftShift = "left Shift";
const std::string kRightShift = "right Shift";

// A new drill teaches at most this many keys; the first lays both hands on the home row.
constexpr std::size_t kMostNewKeys = 3;

// What Shift makes of each key of the US keyboard besides the letters, as pairs of the
// key's own character and its shifted one.
constexpr std::string_view kShiftedPairs = "`~1!2@3#4$5%6^7&8*9(0)-_=+[{]}\\|;:'\",<.>/?";

std::string Shown(const CharSet& chars) {
  std::string shown;
  for (unsigned char ch : chars) {
    shown +=
        (ch == ' ' ? std::string("space") : Cp1252ToUtf8(std::string(1, static_cast<char>(ch)))) +
        " ";
  }
  return shown;
}

std::string Shown(const KeySet& keys) {
  std::string shown;
  for (const std::string& key : keys) {
    shown += "[" + key + "] ";
  }
  return shown;
}

// The characters a "Keys used:" paragraph lists: single characters, the ranges a-z, A-Z
// and 0-9, "space" for the space bar and "equals" for the equals sign; other words are
// the sentence around them.
CharSet ListedCharacters(const std::string& paragraph) {
  CharSet listed;
  std::istringstream tokens(paragraph);
  for (std::string token; tokens >> token;) {
    if (token.size() == 1) {
      listed.insert(static_cast<unsigned char>(token[0]));
    } else if (token == "a-z" || token == "A-Z" || token == "0-9") {
      for (char ch = token[0]; ch <= token[2]; ++ch) {
        listed.insert(static_cast<unsigned char>(ch));
      }
    } else if (token == "space") {
      listed.insert(' ');
    } else if (token == "equals") {
      // An exercise's description ends at its first '=', so the sign is written out.
      listed.insert('=');
    }
  }
  return listed;
}

// The keys a "New keys:" paragraph names: single characters for their keys, and the
// space bar, the equals sign and the two Shift keys by name.
KeySet NamedKeys(const std::string& paragraph) {
  KeySet named;
  std::istringstream tokens(paragraph);
  std::string previous;
  for (std::string token; tokens >> token; previous = token) {
    if (token.size() == 1) {
      named.insert(token);
    } else if (token.starts_with("Shift") && (previous == "left" || previous == "right")) {
      named.insert(previous == "left" ? kLeftShift : kRightShift);
    } else if (token.starts_with("bar") && previous == "space") {
      named.insert(kSpaceBar);
    } else if (token == "equals") {
      named.insert("=");
    }
  }
  return named;
}

class UsKeyboard {
 public:
  UsKeyboard() {
    EXPECT_TRUE(layouts_.Load(test_support::kLayoutsFile).ok());
    for (const KeyboardLayout& layout : layouts_.m_entries) {
      if (layout.m_name == "US QWERTY") {
        layout_ = &layout;
      }
    }
    EXPECT_NE(layout_, nullptr);
  }

  // The keys struck for one character: its key, and the Shift of the other hand when the
  // character is a capital or a shifted symbol.
  KeySet KeysOf(unsigned char ch) const {
    if (ch == ' ') {
      return {kSpaceBar};
    }
    unsigned char base = ch;
    if (ch >= 'A' && ch <= 'Z') {
      base = static_cast<unsigned char>(ch - 'A' + 'a');
    } else if (const std::size_t at = kShiftedPairs.find(static_cast<char>(ch));
               at != std::string_view::npos && at % 2 == 1) {
      base = static_cast<unsigned char>(kShiftedPairs[at - 1]);
    } else {
      return {std::string(1, static_cast<char>(ch))};
    }
    return {std::string(1, static_cast<char>(base)), IsLeftHand(base) ? kRightShift : kLeftShift};
  }

 private:
  bool IsLeftHand(unsigned char key) const {
    for (int finger = 0; layout_ != nullptr && finger < kFingerLinesPerLayout / 2; ++finger) {
      if (layout_->m_fingers[finger].find(static_cast<char>(key)) != std::string::npos) {
        return true;
      }
    }
    return false;
  }

  CKeyboardLayouts layouts_;
  const KeyboardLayout* layout_ = nullptr;
};

CharSet CharactersOfText(const ExerciseParts& parts) {
  CharSet used;
  for (const std::string& line : parts.text) {
    used.insert(line.begin(), line.end());
  }
  return used;
}

CharSet Minus(const CharSet& a, const CharSet& b) {
  CharSet difference;
  for (unsigned char ch : a) {
    if (b.count(ch) == 0) {
      difference.insert(ch);
    }
  }
  return difference;
}

TEST(ShippedCourse, EveryExerciseListsEveryKeyItsTextUses) {
  for (const ExerciseEntry& entry : test_support::ShippedExercises()) {
    SCOPED_TRACE(entry.name);
    const ExerciseParts parts = ReadExerciseParts(entry.path);
    const std::string paragraph = Paragraph(parts.description, "Keys used:");
    ASSERT_FALSE(paragraph.empty()) << "no \"Keys used:\" paragraph";
    const CharSet missing = Minus(CharactersOfText(parts), ListedCharacters(paragraph));
    EXPECT_TRUE(missing.empty()) << "used but not listed: " << Shown(missing);
  }
}

TEST(ShippedCourse, EachDrillTeachesAFewNewKeysAndUsesNoKeyNotYetTaught) {
  const UsKeyboard keyboard;
  KeySet taught;
  int drills = 0;
  for (const ExerciseEntry& entry : test_support::ShippedExercises()) {
    if (test_support::IsProse(entry)) {
      break;
    }
    SCOPED_TRACE(entry.name);
    const ExerciseParts parts = ReadExerciseParts(entry.path);
    const CharSet used = CharactersOfText(parts);
    // In a drill the list is exact, so that the keys it claims to teach are the keys its
    // lines make the learner strike.
    const CharSet listed = ListedCharacters(Paragraph(parts.description, "Keys used:"));
    EXPECT_TRUE(Minus(listed, used).empty())
        << "listed but not used: " << Shown(Minus(listed, used));

    KeySet keys;
    for (unsigned char ch : used) {
      for (const std::string& key : keyboard.KeysOf(ch)) {
        keys.insert(key);
      }
    }
    KeySet fresh;
    for (const std::string& key : keys) {
      if (taught.count(key) == 0) {
        fresh.insert(key);
      }
    }
    const std::string newKeys = Paragraph(parts.description, "New keys:");
    ASSERT_FALSE(newKeys.empty()) << "no \"New keys:\" paragraph";
    EXPECT_EQ(Shown(NamedKeys(newKeys)), Shown(fresh))
        << "the drill's lines strike these keys for the first time";
    if (drills > 0) {
      EXPECT_LE(fresh.size(), kMostNewKeys) << Shown(fresh);
    }
    taught.insert(keys.begin(), keys.end());
    ++drills;
  }
  // By the first prose text the course has taught every key of the keyboard.
  for (unsigned char ch = '!'; ch <= '~'; ++ch) {
    for (const std::string& key : keyboard.KeysOf(ch)) {
      EXPECT_EQ(taught.count(key), 1u) << "never taught: " << key;
    }
  }
}

}  // namespace
}  // namespace pellimore
