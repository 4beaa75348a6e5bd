/*
 * Checks how keyboard layout files turn into a table of named layouts, and how a character is
 * looked up in that table. The test text is built from blocks of nine lines, one name and eight
 * finger lines, and reaches Load either through a scratch file or through a source held in memory.
 * The tests then compare the count, the names and the key strings, and use Select before
 * FirstKeyOfFinger, which answers from the selected layout. Tables of named cases hold the reading
 * rules, so a change in the reader shows up under the name of the row it breaks.
 */
#include "settings/KeyboardLayouts.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "platform/ByteSource.h"
#include "tests/support/AwkwardInput.h"
#include "tests/support/FailingSource.h"

namespace pellimore {
namespace {

using test_support::ForEachAwkwardInput;
using test_support::HasOutcome;
using test_support::ScratchFolder;
using test_support::Target;

const std::string kSampleFile = std::string(PELLIMORE_TEST_DATA_DIR) + "/sample-qwerty.txt";

// A block of a name line and eight finger lines "n:label:<keys>", line feeds included.
std::string Block(const std::string& name, const std::array<std::string, 8>& keys) {
  std::string block = name + "\n";
  for (std::size_t i = 0; i < keys.size(); ++i) {
    // The number comes from the place in the array, so keys[0] of "aqz" becomes "1:finger:aqz".
    // The keys begin right after the second colon, which is why one label can serve all eight
    // lines.
    block += std::to_string(i + 1) + ":finger:" + keys[i] + "\n";
  }
  return block;
}

// The folder object is destroyed on return, so the table handed back must not depend on the file.
// EXPECT_TRUE is used because ASSERT_TRUE can only stand in a function returning void; after a
// failed load the caller goes on, so tests that index m_entries check m_count first.
CKeyboardLayouts LoadBytes(const std::string& bytes) {
  ScratchFolder folder;
  CKeyboardLayouts layouts;
  EXPECT_TRUE(layouts.Load(folder.Write("fingers.txt", bytes)));
  return layouts;
}

TEST(KeyboardLayouts, SampleFileGivesOneLayoutAndItsFirstKeys) {
  CKeyboardLayouts layouts;
  ASSERT_TRUE(layouts.Load(kSampleFile));
  ASSERT_EQ(layouts.m_count, 1);
  EXPECT_EQ(layouts.m_current, 0);
  EXPECT_EQ(layouts.Names(), std::vector<std::string>{"Sample QWERTY"});
  // A block has eight finger lines but a layout has kFingerStrings strings, so the ninth is empty.
  const std::array<std::string, kFingerStrings> fingers = {
      "aqz1", "swx2", "dec3", "frvtgb45", "jumhyn67", "ki,8", "lo.9", ";p/0", ""};
  EXPECT_EQ(layouts.m_entries[0].m_fingers, fingers);

  // Each pair is a character and the first key of the string that holds it: 'v' is in "frvtgb45",
  // so the answer is 'f'. Case counts, so 'Q' finds nothing although 'q' does, and 'S' finds
  // nothing because the layout's name is not searched. No match gives '\0', and so does asking for
  // '\0' itself.
  const std::pair<char, char> kAnswers[] = {{'q', 'a'},  {'a', 'a'},  {'v', 'f'},  {'7', 'j'},
                                            {'.', 'l'},  {'/', ';'},  {'Q', '\0'}, {' ', '\0'},
                                            {'S', '\0'}, {'\0', '\0'}};
  for (const auto& [ch, key] : kAnswers) {
    SCOPED_TRACE(std::string("character ") + ch);
    // Where char is signed, a byte such as 0xF1 would be negative; both sides are cast so that
    // they compare as values from 0 to 255.
    EXPECT_EQ(layouts.FirstKeyOfFinger(static_cast<unsigned char>(ch)),
              static_cast<unsigned char>(key));
  }
}

// One file's bytes and the table they must give. The names cover every layout, while the strings
// and answers cover the last one, where a mistake in counting lines earlier in the file would
// show.
struct FileCase {
  const char* name;
  std::string bytes;
  std::vector<std::string> names;
  // The key strings of the last layout, and the first key each character gets from it.
  std::array<std::string, kFingerStrings> lastFingers;
  std::vector<std::pair<char, char>> answers;
};

const std::array<std::string, 8> kHome = {"a", "s", "d", "f", "j", "k", "l", ";"};
// Two keys to a finger, so that the answer can differ from the character asked for: 'l' is in "sl"
// and gives 's', where kHome gives 'l' for 'l'.
const std::array<std::string, 8> kDvorak = {"a'", "o,", "e.", "up", "hd", "tc", "nr", "sl"};

// A name line of 254 bytes and more: its first 254 bytes make the name, the rest of the
// line is read as the first finger line, and every later line moves one place on.
const std::string kShifted =
    std::string(254, 'N') + "x:y:zq\n" + Block("Home", kHome).substr(5) + Block("Two", kDvorak);

// Lines are taken strictly by position, nine to a layout, and nothing in them is used to find the
// start of a block. That is why one extra line feed makes a further layout with an empty name, and
// why a file that stops early still gives a layout whose remaining strings are empty. A carriage
// return is dropped before a line feed, and valid UTF-8 becomes one byte per character, so C3 B1
// is stored as F1.
const FileCase kFiles[] = {
    {"TwoBlocksEndingInLineFeed",
     Block("Home", kHome) + Block("Dvorak", kDvorak),
     {"Home", "Dvorak"},
     {"a'", "o,", "e.", "up", "hd", "tc", "nr", "sl", ""},
     {{',', 'o'}, {'l', 's'}}},
    {"TwoBlocksWithoutFinalLineFeed",
     Block("Home", kHome) + Block("Dvorak", kDvorak).substr(0, Block("Dvorak", kDvorak).size() - 1),
     {"Home", "Dvorak"},
     {"a'", "o,", "e.", "up", "hd", "tc", "nr", "sl", ""},
     {{'l', 's'}}},
    {"CarriageReturnLineEnds",
     "Name\r\n1:a:aq\r\n2:b:sw\r\n3:c:de\r\n4:d:fr\r\n5:e:ju\r\n6:f:ki\r\n7:g:lo\r\n8:h:;p\r\n",
     {"Name"},
     {"aq", "sw", "de", "fr", "ju", "ki", "lo", ";p", ""},
     {{'p', ';'}, {'\r', '\0'}}},
    {"SpaceAfterSecondColonLeadsTheKeys",
     Block("Spaced", {" aqz", "s", "d", "f", "j", "k", "l", ";"}),
     {"Spaced"},
     {" aqz", "s", "d", "f", "j", "k", "l", ";", ""},
     {{'q', ' '}, {' ', ' '}}},
    {"ColonsAfterTheSecondBelongToTheKeys",
     Block("Colons", {"a", "s", "d", "f", "j", "k:i", "l", ";"}),
     {"Colons"},
     {"a", "s", "d", "f", "j", "k:i", "l", ";", ""},
     {{':', 'k'}, {'i', 'k'}}},
    {"EarlierStringWinsAndNameIsNotSearched",
     Block("Zebra", {"ax", "sx", "d", "f", "j", "k", "l", "x;"}),
     {"Zebra"},
     {"ax", "sx", "d", "f", "j", "k", "l", "x;", ""},
     {{'x', 'a'}, {'Z', '\0'}, {'e', '\0'}}},
    {"FewerThanTwoColonsGivesNoKeys",
     "Short\n1 left little aqz\n2:ring\n3:c:de\n4:d:fr\n5:e:ju\n6:f:ki\n7:g:lo\n8:h:;p\n",
     {"Short"},
     {"", "", "de", "fr", "ju", "ki", "lo", ";p", ""},
     {{'a', '\0'}, {'r', 'f'}}},
    {"LastBlockCutShort",
     Block("Home", kHome) + "Cut\n1:a:qa\n2:b:ws",
     {"Home", "Cut"},
     {"qa", "ws", "", "", "", "", "", "", ""},
     {{'a', 'q'}, {'s', 'w'}, {'d', '\0'}}},
    {"LineFeedAfterLastBlockAddsAnEmptyNamedLayout",
     Block("Home", kHome) + "\n",
     {"Home", ""},
     {"", "", "", "", "", "", "", "", ""},
     {{'a', '\0'}}},
    {"Utf8ConvertedToWindows1252",
     Block("Espa\xC3\xB1ol", {"a\xC3\xA1", "s", "d", "f", "j\xC3\xB1", "k", "l", ";"}),
     {"Espa\xF1ol"},
     {"a\xE1", "s", "d", "f", "j\xF1", "k", "l", ";", ""},
     {{'\xF1', 'j'}, {'\xE1', 'a'}}},
    {"NameLineLongerThan254ShiftsTheBlocks",
     kShifted,
     {std::string(254, 'N'), "8:finger:;", "8:finger:sl"},
     {"", "", "", "", "", "", "", "", ""},
     {{'s', '\0'}}},
};

TEST(KeyboardLayouts, FileGivesItsBlocksInOrder) {
  for (const FileCase& c : kFiles) {
    SCOPED_TRACE(c.name);
    CKeyboardLayouts layouts = LoadBytes(c.bytes);
    EXPECT_EQ(layouts.Names(), c.names);
    ASSERT_EQ(layouts.m_count, static_cast<int>(c.names.size()));
    // Load leaves the first layout current, so the last one has to be selected before the answers
    // are asked for.
    ASSERT_TRUE(layouts.Select(layouts.m_count - 1));
    EXPECT_EQ(layouts.m_entries.back().m_fingers, c.lastFingers);
    for (const auto& [ch, key] : c.answers) {
      SCOPED_TRACE(std::string("character ") + ch);
      EXPECT_EQ(layouts.FirstKeyOfFinger(static_cast<unsigned char>(ch)),
                static_cast<unsigned char>(key));
    }
  }
}

TEST(KeyboardLayouts, ShiftedBlockReadsOutOfStep) {
  CKeyboardLayouts layouts = LoadBytes(kShifted);
  // Fifteen lines would make two layouts; here nineteen lines make two full ones and a third that
  // has only its name, "8:finger:sl".
  ASSERT_EQ(layouts.m_count, 3);
  EXPECT_EQ(layouts.m_entries[0].m_fingers[0], "zq");
  EXPECT_EQ(layouts.m_entries[0].m_fingers[7], "l");
  // The second layout takes Two's name line as a finger line without colons.
  EXPECT_EQ(layouts.m_entries[1].m_fingers[0], "");
  EXPECT_EQ(layouts.m_entries[1].m_fingers[1], "a'");
}

// Bytes in memory read as the file holding them, however short the reads; a read that
// fails part way leaves the table empty, as a file that cannot be opened does.
TEST(KeyboardLayouts, SourceIsReadAsItsFile) {
  const std::string bytes = Block("First", {"aq", "sw", "de", "fr", "jh", "ki", "lo", ";p"}) +
                            Block("Second", {"qa", "ws", "ed", "rf", "hj", "ik", "ol", "p;"});
  const CKeyboardLayouts fromFile = LoadBytes(bytes);
  ASSERT_EQ(fromFile.m_count, 2);
  // Reads of 1 to 3 bytes break lines in the middle, while 254 is more than the 205 bytes of the
  // text.
  for (const std::size_t longestRead : {1, 2, 3, 254}) {
    SCOPED_TRACE(longestRead);
    MemorySource source("fingers.txt", bytes, longestRead);
    CKeyboardLayouts layouts;
    ASSERT_TRUE(layouts.Load(source));
    ASSERT_EQ(layouts.Names(), fromFile.Names());
    for (int i = 0; i < layouts.m_count; ++i) {
      EXPECT_EQ(layouts.m_entries[i].m_fingers, fromFile.m_entries[i].m_fingers);
    }
  }
  // Half of 205 is 102, exactly the length of the first block, so a loader that kept what it had
  // read so far would end with one layout instead of none.
  test_support::FailingSource broken("fingers.txt", bytes, bytes.size() / 2);
  // Starting from a full table with the second layout selected shows that a failed load clears the
  // old entries and also takes m_current back to 0.
  CKeyboardLayouts layouts = fromFile;
  ASSERT_TRUE(layouts.Select(1));
  const Status status = layouts.Load(broken);
  EXPECT_EQ(status.reason(), "fingers.txt: Input/output error");
  EXPECT_EQ(layouts.m_count, 0);
  EXPECT_TRUE(layouts.m_entries.empty());
  EXPECT_EQ(layouts.m_current, 0);
}

TEST(KeyboardLayouts, NamesAreListedInTableOrder) {
  CKeyboardLayouts layouts = LoadBytes(Block("Two", kHome) + Block("One", kDvorak));
  // The names are out of alphabetical order on purpose, so sorting them would fail here. The extra
  // parentheses keep the comma between the braces from splitting the macro's arguments.
  EXPECT_EQ(layouts.Names(), (std::vector<std::string>{"Two", "One"}));
  EXPECT_TRUE(CKeyboardLayouts().Names().empty());
}

TEST(KeyboardLayouts, SelectRefusesIndexesOutsideTheTable) {
  CKeyboardLayouts layouts = LoadBytes(Block("One", kHome) + Block("Two", kDvorak));
  EXPECT_TRUE(layouts.Select(1));
  EXPECT_EQ(layouts.FirstKeyOfFinger('l'), 's');
  // With two layouts the valid indexes are 0 and 1, so -1 and 2 are the nearest wrong ones. A
  // refused index must leave the earlier choice in force.
  for (int index : {-1, 2, 1000}) {
    EXPECT_FALSE(layouts.Select(index)) << index;
    EXPECT_EQ(layouts.m_current, 1) << index;
  }
  EXPECT_TRUE(layouts.Select(0));
  EXPECT_EQ(layouts.FirstKeyOfFinger('l'), 'l');
}

// Awkward input: the answer the reading rules give, never a crash or a hang.
struct LayoutsRead {
  // A count of 0 also makes the test ask for all 256 characters and expect no key for any of them.
  int count;
  const char* firstName;  // null when it is not checked
};
using BadCase = test_support::AwkwardCase<LayoutsRead>;

// The fourth value is the failure text, null where the load must succeed. Strings with a NUL
// inside are given their length, 14 for "NulEndsTheLine", since a plain literal would stop at the
// NUL. An empty file loads and gives no layouts, while a single line of any bytes is already a
// layout's name.
const BadCase kBadInput[] = {
    {"EmptyFile", Target::kFile, "", nullptr, {0, nullptr}},
    {"Binary", Target::kFile, "\x01\xFF\xFE\x80", nullptr, {1, "\x01\xFF\xFE\x80"}},
    {"NulEndsTheLine", Target::kFile, std::string("Na\0me\n1:a:b\0c\n", 14), nullptr, {1, "Na"}},
    {"CarriageReturnsWithoutLineFeeds",
     Target::kFile,
     "Name\r1:a:b\r",
     nullptr,
     {1, "Name\r1:a:b\r"}},
    // 3,000,000 bytes in pieces of 254 are 11,812 lines, so 1,313 blocks.
    {"ThreeMegabyteLine", Target::kFile, std::string(3'000'000, 'x'), nullptr, {1313, nullptr}},
    {"FiveMegabytes",
     Target::kFile,
     std::string(5'000'000, 'x'),
     "input.txt is too large (5 MB; at most 4 MB)",
     {0, nullptr}},
    {"InvalidUtf8KeptAsBytes", Target::kFile, "Espa\xC3(ol\n", nullptr, {1, "Espa\xC3(ol"}},
    {"Missing", Target::kMissing, "", "missing.txt: No such file or directory", {0, nullptr}},
    {"Folder", Target::kFolder, "", "folder.txt: Is a directory", {0, nullptr}},
    {"Pipe", Target::kPipe, "", "pipe.txt: not a regular file", {0, nullptr}},
};

TEST(KeyboardLayouts, AwkwardInputGivesTheRulesAnswer) {
  ForEachAwkwardInput(kBadInput, [](const BadCase& c, const std::string& path) {
    CKeyboardLayouts layouts;
    const Status status = layouts.Load(path);
    EXPECT_TRUE(HasOutcome(status, path, c.reason));
    EXPECT_EQ(layouts.m_count, c.expected.count);
    EXPECT_EQ(layouts.m_entries.size(), static_cast<std::size_t>(c.expected.count));
    // The count check above does not stop the test, so at(0) is used: on an empty table it throws,
    // where operator[] would be undefined.
    if (c.expected.firstName != nullptr) {
      EXPECT_EQ(layouts.m_entries.at(0).m_name, c.expected.firstName);
    }
    if (c.expected.count == 0) {
      // The counter is an int because an unsigned char would wrap from 255 to 0 and never end the
      // loop.
      for (int ch = 0; ch < 256; ++ch) {
        EXPECT_EQ(layouts.FirstKeyOfFinger(static_cast<unsigned char>(ch)), 0) << ch;
      }
    }
  });
}

}  // namespace
}  // namespace pellimore
