/*
 * Tests for reading keyboards.txt into boards, layouts and dead-key pairs. Load reads a file or a
 * byte source and Parse takes text; both fill a CKeyboardGeometry, which the tests then query with
 * FindBoard, FindLayout and Compose. The shipped file is checked first, then the format with small
 * texts, then short and failing reads, size limits, the choice between the user's file and the
 * bundled one, and awkward input. Throughout, a load replaces what the object held before, and a
 * failed load leaves it empty.
 */
#include "keyboard/KeyboardGeometry.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "keyboard/KeyboardsFile.h"
#include "platform/ByteSource.h"
#include "tests/support/AwkwardInput.h"
#include "tests/support/FailingSource.h"
#include "tests/support/ScopedEnv.h"

namespace pellimore {
namespace {

using test_support::ForEachAwkwardInput;
using test_support::HasOutcome;
using test_support::Target;
using namespace std::string_literals;

// PELLIMORE_SOURCE_DIR has to be a string literal, since it is joined to the path by placing the
// two side by side.
const std::string kShippedFile = PELLIMORE_SOURCE_DIR "/data/keyboards.txt";

// Positions and widths are whole numbers of quarter units, so that a size such as 1.25 is the
// exact integer 5.
constexpr int kUnit = kQuartersPerUnit;

// A symbol that prints at once. The cast keeps a byte such as 0xE9 at 233 where char is signed.
KeySymbol Char(char ch) {
  return {.present = true, .dead = false, .ch = static_cast<unsigned char>(ch)};
}
// A symbol that waits for the next key; ch is the accent, which Compose takes as its first
// argument.
KeySymbol Dead(char ch) {
  return {.present = true, .dead = true, .ch = static_cast<unsigned char>(ch)};
}

// "NAME@row:left+width" for every key of a board, and "/left+width" after a key that reaches
// into the next row.
std::vector<std::string> Places(const Board& board) {
  std::vector<std::string> places;
  for (const BoardKey& key : board.keys) {
    std::string place = key.name + "@" + std::to_string(key.row) + ":" + std::to_string(key.left) +
                        "+" + std::to_string(key.width);
    // A lowerWidth of 0 marks a key that stays in one row. K@0:4+6/9+5 is a key in row 0 from
    // quarter 4, 6 wide, whose lower part starts at 9 and is 5 wide.
    if (key.lowerWidth > 0) {
      place += "/" + std::to_string(key.lowerLeft) + "+" + std::to_string(key.lowerWidth);
    }
    places.push_back(place);
  }
  return places;
}

TEST(KeyboardGeometry, ShippedBoardsAreTheAnsiAndIsoMainBlocks) {
  CKeyboardGeometry geometry;
  ASSERT_TRUE(geometry.Load(kShippedFile));
  const Board* ansi = geometry.FindBoard("ANSI");
  const Board* iso = geometry.FindBoard("ISO");
  ASSERT_NE(ansi, nullptr);
  ASSERT_NE(iso, nullptr);
  // The main block of a 104-key board has 61 keys; the ISO board adds the key beside the
  // left Shift, and its Enter key covers two rows.
  EXPECT_EQ(ansi->keys.size(), 61u);
  EXPECT_EQ(iso->keys.size(), 62u);
  EXPECT_EQ(ansi->rows, 5);
  EXPECT_EQ(iso->rows, 5);
  EXPECT_EQ(ansi->WidthQuarters(), 15 * kUnit);
  EXPECT_EQ(iso->WidthQuarters(), 15 * kUnit);
  // Enter runs from 54 to 60 in its own row, which is 1.5 units, and from 55 to 60 in the row
  // below, which is 1.25. Both parts end at the board's right edge, 15 * 4 = 60.
  const BoardKey& enter = iso->keys[static_cast<std::size_t>(iso->FindKey("RTRN"))];
  EXPECT_EQ(
      enter,
      (BoardKey{
          .name = "RTRN", .row = 1, .left = 54, .width = 6, .lowerLeft = 55, .lowerWidth = 5}));
  EXPECT_EQ(iso->keys[static_cast<std::size_t>(iso->FindKey("SPCE"))].width, 25);
  // The key follows the left Shift directly, so a start at 5 also means that this Shift is 1.25
  // units wide.
  EXPECT_EQ(iso->keys[static_cast<std::size_t>(iso->FindKey("LSGT"))].left, 5);
  // -1 is the answer for a name that the board does not have.
  EXPECT_EQ(ansi->FindKey("LSGT"), -1);
  // Every row of both boards is fifteen units wide, so no key is lost or doubled.
  for (const Board* board : {ansi, iso}) {
    // Holds the right edge reached so far in each row. A key has to start where the one before it
    // ended, so the check also demands that the keys of a row are stored from left to right
    // without gaps.
    std::vector<int> rowEnds(static_cast<std::size_t>(board->rows), 0);
    for (const BoardKey& key : board->keys) {
      auto& end = rowEnds[static_cast<std::size_t>(key.row)];
      EXPECT_EQ(key.left, end) << board->name << " " << key.name;
      end = key.left + key.width;
    }
    for (int row = 0; row < board->rows; ++row) {
      // Enter is listed under row 1 alone. Row 2 of the ISO board therefore ends at 55, and the 5
      // quarters of Enter's lower part complete it to 60.
      EXPECT_EQ(rowEnds[static_cast<std::size_t>(row)] + (board == iso && row == 2 ? 5 : 0),
                15 * kUnit)
          << board->name << " row " << row;
    }
  }
}

TEST(KeyboardGeometry, ShippedLayoutsKnowTheirKeysAndDeadKeys) {
  CKeyboardGeometry geometry;
  ASSERT_TRUE(geometry.Load(kShippedFile));
  struct Probe {
    const char* layout;
    const char* board;
    const char* key;
    KeyLevels levels;
  };
  // The levels stand in the order plain, Shift, AltGr, Shift with AltGr, and {} is a level that
  // prints nothing. The probes take in both boards, and dead symbols as well as printing ones.
  const Probe kProbes[] = {
      {"US QWERTY", "ANSI", "AE01", {Char('1'), Char('!'), {}, {}}},
      {"UK QWERTY", "ISO", "AD03", {Char('e'), Char('E'), Char('\xE9'), Char('\xC9')}},
      {"German QWERTZ", "ISO", "AE12", {Dead('\xB4'), Dead('`'), Dead('\xB8'), {}}},
      {"French AZERTY", "ISO", "AD11", {Dead('^'), Dead('\xA8'), Dead('\xA8'), Dead('\xB0')}},
      {"US Dvorak", "ANSI", "AC01", {Char('a'), Char('A'), {}, {}}},
  };
  for (const Probe& p : kProbes) {
    SCOPED_TRACE(p.layout);
    const LayoutKeys* layout = geometry.FindLayout(p.layout);
    ASSERT_NE(layout, nullptr);
    EXPECT_EQ(layout->boardName, p.board);
    ASSERT_TRUE(layout->keys.contains(p.key));
    EXPECT_EQ(layout->keys.at(p.key), p.levels);
  }
  // The accent comes first, then the letter. A space after the accent gives the accent itself, and
  // 0 says that the pair makes no character.
  EXPECT_EQ(geometry.Compose('\xB4', 'e'), 0xE9);
  EXPECT_EQ(geometry.Compose('^', 'O'), 0xD4);
  EXPECT_EQ(geometry.Compose('^', ' '), '^');
  EXPECT_EQ(geometry.Compose('^', 'x'), 0);
}

// A small text and the three results read from it. Each case states all three, so a text meant to
// make only a board also has to give no levels and no dead-key pair.
struct FormatCase {
  const char* name;
  std::string text;
  std::vector<std::string> places;  // of the board "B"
  KeyLevels levels;                 // of key K of the layout "L"
  unsigned char composed;           // what Compose('~', 'n') gives
};

const FormatCase kFormats[] = {
    {.name = "WidthsInQuarters",
     .text = "board:B\nrow:K/1.25 X/2 Y/6.25 Z/0.5\n",
     .places = {"K@0:0+5", "X@0:5+8", "Y@0:13+25", "Z@0:38+2"},
     .levels = {},
     .composed = 0},
    {.name = "WidthThatIsNoQuarterCountsOneUnit",
     .text = "board:B\nrow:K/1.1 X/abc Y/0 Z/11 W/ V/1. U/-1\n",
     .places = {"K@0:0+4", "X@0:4+4", "Y@0:8+4", "Z@0:12+4", "W@0:16+4", "V@0:20+4", "U@0:24+4"},
     .levels = {},
     .composed = 0},
    {.name = "BadNamesAndDoubledKeysAreSkipped",
     .text = "board:B\nrow:K K A-B /2 TOOLONGNAME X\n",
     .places = {"K@0:0+4", "X@0:4+4"},
     .levels = {},
     .composed = 0},
    {.name = "KeyNamedAgainInNextRowReachesDown",
     .text = "board:B\nrow:A K/1.5\nrow:B/1.25 C K/1.25\nrow:K\n",
     .places = {"A@0:0+4", "K@0:4+6/9+5", "B@1:0+5", "C@1:5+4"},
     .levels = {},
     .composed = 0},
    {.name = "RowsBeforeAnyBoardAreSkipped",
     .text = "row:X Y\nboard:B\nrow:K\n",
     .places = {"K@0:0+4"},
     .levels = {},
     .composed = 0},
    {.name = "LevelsOfEveryForm",
     .text = "layout:B:L\nkey:K a deadA none \xE9\n",
     .places = {},
     .levels = {Char('a'), Dead('A'), {}, Char('\xE9')},
     .composed = 0},
    {.name = "MalformedLevelsPrintNothing",
     .text = "layout:B:L\nkey:K ab dead deadxy \x01\n",
     .places = {},
     .levels = {},
     .composed = 0},
    {.name = "LevelsLeftOutAndExtraFields",
     .text = "layout:B:L\nkey:K  x   y\nkey:Q 1 2 3 4 5 6\n",
     .places = {},
     .levels = {Char('x'), Char('y'), {}, {}},
     .composed = 0},
    {.name = "KeyListedTwiceKeepsItsLastLine",
     .text = "layout:B:L\nkey:K a A\nkey:K b\n",
     .places = {},
     .levels = {Char('b'), {}, {}, {}},
     .composed = 0},
    {.name = "KeysBeforeAnyLayoutAreSkipped",
     .text = "key:K a\nboard:B\nkey:K b\nlayout:B:L\n",
     .places = {},
     .levels = {},
     .composed = 0},
    {.name = "DeadLines",
     .text = "dead:~ n\xF1 N\xD1 xyz q\ndead:~x a\xE3\n",
     .places = {},
     .levels = {},
     .composed = 0xF1},
    {.name = "CommentsBlankAndUnknownLines",
     .text = "# board:B\n\nboard B\nfoo:bar\nboard:B\nrow:K\n#row:X\n",
     .places = {"K@0:0+4"},
     .levels = {},
     .composed = 0},
    {.name = "CarriageReturnsOfCrLfAreDropped",
     .text = "board:B\r\nrow:K/2\r\nlayout:B:L\r\nkey:K a A\r\n",
     .places = {"K@0:0+8"},
     .levels = {Char('a'), Char('A'), {}, {}},
     .composed = 0},
    {.name = "Utf8IsConverted",
     .text = "layout:B:L\nkey:K \xC3\xA9 \xC3\x89 dead\xC2\xB4\n",
     .places = {},
     .levels = {Char('\xE9'), Char('\xC9'), Dead('\xB4'), {}},
     .composed = 0},
};

TEST(KeyboardGeometry, FormatGivesBoardsLevelsAndDeadKeys) {
  for (const FormatCase& c : kFormats) {
    SCOPED_TRACE(c.name);
    test_support::ScratchFolder folder;
    CKeyboardGeometry geometry;
    // The text goes through a real file, so that reading and converting its bytes is tested
    // together with the format.
    ASSERT_TRUE(geometry.Load(folder.Write("keyboards.txt", c.text)));
    // A missing board counts as an empty list of places, which is what the cases without a board
    // expect.
    const Board* board = geometry.FindBoard("B");
    EXPECT_EQ(board != nullptr ? Places(*board) : std::vector<std::string>{}, c.places);
    const LayoutKeys* layout = geometry.FindLayout("L");
    // contains is asked first because at throws for a key that is not there; a missing layout or
    // key counts as four empty levels.
    const KeyLevels levels =
        layout != nullptr && layout->keys.contains("K") ? layout->keys.at("K") : KeyLevels{};
    EXPECT_EQ(levels, c.levels);
    EXPECT_EQ(geometry.Compose('~', 'n'), c.composed);
  }
}

// The shipped file's bytes in memory read as the file, however short the reads; a read that
// fails part way leaves the table empty, as a file that cannot be opened does.
TEST(KeyboardGeometry, SourceIsReadAsItsFile) {
  CKeyboardGeometry fromFile;
  ASSERT_TRUE(fromFile.Load(kShippedFile));
  // Binary mode keeps the bytes as they are on disk, so that memory and file hold the same input.
  std::ifstream in(kShippedFile, std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  // Reads of 1 and 3 bytes break off in the middle of lines and names. A reader that took the end
  // of a read for the end of a line would build a different table.
  for (const std::size_t longestRead : {1, 3, 254}) {
    SCOPED_TRACE(longestRead);
    MemorySource source("keyboards.txt", bytes, longestRead);
    CKeyboardGeometry geometry;
    ASSERT_TRUE(geometry.Load(source));
    ASSERT_EQ(geometry.m_boards.size(), fromFile.m_boards.size());
    for (std::size_t i = 0; i < geometry.m_boards.size(); ++i) {
      EXPECT_EQ(Places(geometry.m_boards[i]), Places(fromFile.m_boards[i]));
    }
    ASSERT_EQ(geometry.m_layouts.size(), fromFile.m_layouts.size());
    for (std::size_t i = 0; i < geometry.m_layouts.size(); ++i) {
      EXPECT_EQ(geometry.m_layouts[i].name, fromFile.m_layouts[i].name);
      EXPECT_EQ(geometry.m_layouts[i].keys, fromFile.m_layouts[i].keys);
    }
    EXPECT_EQ(geometry.m_compose, fromFile.m_compose);
  }
  test_support::FailingSource broken("keyboards.txt", bytes, bytes.size() / 2);
  // Starts from a filled table, so the empty containers below show both that the old contents went
  // and that nothing from the readable first half stayed.
  CKeyboardGeometry geometry = fromFile;
  const Status status = geometry.Load(broken);
  EXPECT_EQ(status.reason(), "keyboards.txt: Input/output error");
  EXPECT_TRUE(geometry.m_boards.empty() && geometry.m_layouts.empty() &&
              geometry.m_compose.empty());
}

TEST(KeyboardGeometry, LayoutLineNamesBoardAndTakesTheRestAsName) {
  CKeyboardGeometry geometry;
  // The board's name ends at the first colon after it, and later colons belong to the layout's
  // name.
  geometry.Parse("layout:ISO:Name: with colon\nlayout:nocolon\nkey:K a\n");
  ASSERT_EQ(geometry.m_layouts.size(), 1u);
  EXPECT_EQ(geometry.m_layouts[0].boardName, "ISO");
  EXPECT_EQ(geometry.m_layouts[0].name, "Name: with colon");
  // The line without a board ends the layout before it, so the key goes nowhere.
  EXPECT_TRUE(geometry.m_layouts[0].keys.empty());
}

TEST(KeyboardGeometry, HostileSizesAreBounded) {
  std::string text = "board:B\n";
  for (int row = 0; row < 3 * kMaxBoardRows; ++row) {
    text += "row:";
    for (int key = 0; key < 3 * kMaxRowKeys; ++key) {
      // The names differ throughout, so no key is dropped as a double or taken for the lower part
      // of one above. The limits alone decide how many remain.
      text += "K" + std::to_string(row) + "x" + std::to_string(key) + " ";
    }
    text += "\n";
  }
  CKeyboardGeometry geometry;
  geometry.Parse(text);
  const Board* board = geometry.FindBoard("B");
  ASSERT_NE(board, nullptr);
  EXPECT_EQ(board->rows, kMaxBoardRows);
  // Each row line is longer than a line piece; its first piece holds more keys than a row
  // takes, and the pieces after it are no "row:" lines.
  EXPECT_EQ(board->keys.size(), static_cast<std::size_t>(kMaxBoardRows * kMaxRowKeys));
}

// The user's own keyboards.txt, beside their own config.txt, wins over the bundled one,
// even when it cannot be read, so that its reason names it.
TEST(KeyboardGeometry, UsersOwnFileWinsOverTheBundledOne) {
  test_support::ScratchFolder folder;
  const std::string bundled = folder.MakeFolder("bundled");
  folder.Write("bundled/keyboards.txt", "board:Bundled\nrow:K\n");
  const std::string config = folder.MakeFolder("config");
  // The folder has no pellimore subfolder yet, so the first read finds no file of the user's and
  // takes the bundled one.
  test_support::ScopedEnv configHome("XDG_CONFIG_HOME", config);

  CKeyboardGeometry geometry;
  ASSERT_TRUE(ReadKeyboardsFile(bundled, geometry));
  EXPECT_NE(geometry.FindBoard("Bundled"), nullptr);

  folder.MakeFolder("config/pellimore");
  folder.Write("config/pellimore/keyboards.txt", "board:Own\nrow:K\n");
  ASSERT_TRUE(ReadKeyboardsFile(bundled, geometry));
  // The user's file replaces the bundled one as a whole; their boards are not merged.
  EXPECT_EQ(geometry.FindBoard("Bundled"), nullptr);
  EXPECT_NE(geometry.FindBoard("Own"), nullptr);

  // A folder stands where the file should be, so the path exists but cannot be read. The call then
  // fails and does not fall back on the bundled file, and the Own board from the read before is
  // gone.
  const std::string ownFolder = folder.MakeFolder("other/pellimore/keyboards.txt");
  test_support::ScopedEnv otherHome("XDG_CONFIG_HOME", folder.File("other"));
  const Status status = ReadKeyboardsFile(bundled, geometry);
  EXPECT_EQ(status.reason(), ownFolder + ": Is a directory");
  EXPECT_TRUE(geometry.m_boards.empty());
}

// Awkward input: the answer the reading rules give, never a crash or a hang.
struct GeometryRead {
  // Counts are enough here: the table asks how much of the input is taken, while the exact
  // contents are left to the format cases.
  std::size_t boards;
  std::size_t layouts;
};
using BadCase = test_support::AwkwardCase<GeometryRead>;

// The NUL case needs the s suffix to keep its full length; a plain literal would end at the first
// NUL. Carriage returns alone end no line, so board and layout run together into one board line.
// The 3 MB line gives one board, while the 5 MB file is over the size limit and not even its good
// first line is kept. In the binary case "board:" does not stand at the start of its line and
// makes nothing.
const BadCase kBadInput[] = {
    {"EmptyFile", Target::kFile, "", nullptr, {0, 0}},
    {"Binary", Target::kFile, "\x01\xFF\xFE\x80:board:", nullptr, {0, 0}},
    {"NulEndsTheLine", Target::kFile, "board:B\0C\nrow:K\0/9\n"s, nullptr, {1, 0}},
    {"CarriageReturnsWithoutLineFeeds", Target::kFile, "board:B\rlayout:B:L\r", nullptr, {1, 0}},
    {"ThreeMegabyteLine", Target::kFile, "board:" + std::string(3'000'000, 'x'), nullptr, {1, 0}},
    {"FiveMegabytes",
     Target::kFile,
     "board:B\n" + std::string(5'000'000, 'x'),
     "input.txt is too large (5 MB; at most 4 MB)",
     {0, 0}},
    {"InvalidUtf8KeptAsBytes", Target::kFile, "layout:B:Espa\xC3(ol\n", nullptr, {0, 1}},
    {"Missing", Target::kMissing, "", "missing.txt: No such file or directory", {0, 0}},
    {"Folder", Target::kFolder, "", "folder.txt: Is a directory", {0, 0}},
    {"Pipe", Target::kPipe, "", "pipe.txt: not a regular file", {0, 0}},
};

TEST(KeyboardGeometry, AwkwardInputGivesTheRulesAnswer) {
  ForEachAwkwardInput(kBadInput, [](const BadCase& c, const std::string& path) {
    CKeyboardGeometry geometry;
    // Fills boards, layouts and dead-key pairs beforehand, so that each case, whether read or
    // refused, also shows that Load drops the old contents.
    geometry.Parse("board:Stale\nlayout:Stale:Stale\ndead:~ n\xF1\n");
    const Status status = geometry.Load(path);
    // The reason is null for the cases that load; otherwise it is the text that the failure has to
    // give.
    EXPECT_TRUE(HasOutcome(status, path, c.reason));
    EXPECT_EQ(geometry.m_boards.size(), c.expected.boards);
    EXPECT_EQ(geometry.m_layouts.size(), c.expected.layouts);
    EXPECT_EQ(geometry.FindBoard("Stale"), nullptr);
    EXPECT_EQ(geometry.Compose('~', 'n'), 0);
  });
}

}  // namespace
}  // namespace pellimore
