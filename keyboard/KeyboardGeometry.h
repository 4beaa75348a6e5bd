#pragma once

// The keyboards of keyboards.txt: the boards (rows of keys and their widths) and, for each
// layout of fingers.txt, what every key prints at its four levels and which of those are
// dead keys. The format is described at the top of the shipped file.

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/Status.h"

namespace pellimore {

class ByteSource;

// Key positions and widths are counted in quarters of a key unit.
inline constexpr int kQuartersPerUnit = 4;
// The widest key a board may have, in quarters: the ten units of a long space bar.
inline constexpr int kMaxKeyQuarters = 10 * kQuartersPerUnit;
// A board holds at most this many rows; a row at most this many keys. Rows beyond are
// not read, so a hostile file cannot make the guide draw without end.
inline constexpr int kMaxBoardRows = 8;
inline constexpr int kMaxRowKeys = 32;

// The name of the keyboards file beside the executable.
inline constexpr const char* kKeyboardsFileName = "keyboards.txt";

// The levels of a key: plain, with Shift, with AltGr, with Shift and AltGr.
enum class Level : std::uint8_t { kPlain = 0, kShift = 1, kAltGr = 2, kShiftAltGr = 3 };
inline constexpr int kKeyLevels = 4;

// What one level of a key prints: nothing, a character, or a dead key that puts its
// character (an accent) on the next letter.
struct KeySymbol {
  bool present = false;
  bool dead = false;
  unsigned char ch = 0;

  bool operator==(const KeySymbol&) const = default;
};

using KeyLevels = std::array<KeySymbol, kKeyLevels>;

// One key of a board: its position name, its row and where it stands in the row, in
// quarter units. A key that reaches into the next row (an ISO Enter key) also covers
// [lowerLeft, lowerLeft + lowerWidth) there; lowerWidth is 0 for every other key.
struct BoardKey {
  std::string name;
  int row = 0;
  int left = 0;
  int width = kQuartersPerUnit;
  int lowerLeft = 0;
  int lowerWidth = 0;

  bool operator==(const BoardKey&) const = default;
};

// A board: its keys, row by row, left to right.
struct Board {
  std::string name;
  std::vector<BoardKey> keys;
  int rows = 0;

  // The index of the key with this position name, or -1.
  int FindKey(std::string_view keyName) const;

  // The width of the widest row, in quarter units.
  int WidthQuarters() const;
};

// What the keys of one layout print, by position name; a key listed twice keeps its last
// line.
struct LayoutKeys {
  std::string name;
  std::string boardName;
  std::map<std::string, KeyLevels, std::less<>> keys;
};

// The boards, the layouts' keys and the dead keys' letters of keyboards.txt.
class CKeyboardGeometry {
 public:
  // Reads the file over an empty table. A file that cannot be opened leaves the table
  // empty and says why; lines that do not fit the format are skipped.
  Status Load(const std::string& path);

  // The same for the rest of a source (platform/ByteSource.h): a file or bytes in memory.
  Status Load(ByteSource& source);

  // Reads the text of a keyboards file (already decoded and without CR LF) line by line.
  void Parse(std::string_view text);

  const Board* FindBoard(std::string_view boardName) const;
  const LayoutKeys* FindLayout(std::string_view layoutName) const;

  // The letter that the dead key `dead` followed by `base` gives, or 0 when it gives none.
  // The dead key followed by a space gives the dead key's own character.
  unsigned char Compose(unsigned char dead, unsigned char base) const;

  std::vector<Board> m_boards;
  std::vector<LayoutKeys> m_layouts;
  std::map<std::pair<unsigned char, unsigned char>, unsigned char> m_compose;

 private:
  void Clear();
};

}  // namespace pellimore
