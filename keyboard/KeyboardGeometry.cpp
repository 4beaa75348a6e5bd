#include "keyboard/KeyboardGeometry.h"

#include <algorithm>
#include <cstddef>

#include "platform/ByteSource.h"
#include "platform/TextFile.h"

namespace pellimore {
namespace {

// A line is read at most this many bytes at a time, as fingers.txt is.
constexpr std::size_t kLinePiece = 254;
// A position name ("AE01", "SPCE") has at most this many letters and digits.
constexpr std::size_t kMaxKeyName = 8;
constexpr std::string_view kNone = "none";
constexpr std::string_view kDead = "dead";

// Splits at runs of spaces, as the format separates its fields.
std::vector<std::string_view> Fields(std::string_view text) {
  std::vector<std::string_view> fields;
  std::size_t pos = 0;
  while (pos < text.size()) {
    const std::size_t start = text.find_first_not_of(' ', pos);
    if (start == std::string_view::npos) {
      break;
    }
    // The last field has no space after it; min turns the npos of that search into the end of the
    // text.
    const std::size_t end = std::min(text.find(' ', start), text.size());
    fields.push_back(text.substr(start, end - start));
    pos = end;
  }
  return fields;
}

bool IsKeyName(std::string_view name) {
  if (name.empty() || name.size() > kMaxKeyName) {
    return false;
  }
  return std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
  });
}

// A character a key can print: not a control code and not a space, which only the space
// bar prints.
bool IsKeyCharacter(unsigned char ch) {
  // Bytes from 0x80 up pass, so accented letters of the code page count as printable.
  return ch > ' ' && ch != 0x7F;
}

// "1", "1.5", "2.25": a width in units with up to two decimals, as quarters; 0 for text
// that is not a multiple of a quarter unit between a quarter and kMaxKeyQuarters.
int WidthQuarters(std::string_view text) {
  // Works in hundredths to stay in whole numbers: "2.25" gives 200 + 20 + 5 = 225, which is 9
  // quarters. "1.3" gives 130, not a multiple of 25, so the result is 0; "10.25" gives 41
  // quarters, over the limit of 40, and also ends as 0.
  const std::size_t point = text.find('.');
  const std::string_view whole = text.substr(0, point);
  const std::string_view fraction =
      point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
  // Refuses ".5" and "1." as well as an empty text. The limit of two digits on either side also
  // keeps the sum far from overflow.
  if (whole.empty() || whole.size() > 2 || fraction.size() > 2 ||
      (point != std::string_view::npos && fraction.empty())) {
    return 0;
  }
  int hundredths = 0;
  for (const char c : whole) {
    if (c < '0' || c > '9') {
      return 0;
    }
    hundredths = hundredths * 10 + (c - '0');
  }
  hundredths *= 100;
  // The first decimal counts tens of hundredths and the second counts ones, so "1.5" and "1.50"
  // both give 150.
  int scale = 10;
  for (const char c : fraction) {
    if (c < '0' || c > '9') {
      return 0;
    }
    hundredths += (c - '0') * scale;
    scale /= 10;
  }
  constexpr int kHundredthsPerQuarter = 100 / kQuartersPerUnit;
  if (hundredths % kHundredthsPerQuarter != 0) {
    return 0;
  }
  const int quarters = hundredths / kHundredthsPerQuarter;
  return quarters >= 1 && quarters <= kMaxKeyQuarters ? quarters : 0;
}

// One level of a "key:" line; a field that is none of the three forms prints nothing.
KeySymbol ParseLevel(std::string_view field) {
  if (field.size() == 1 && IsKeyCharacter(static_cast<unsigned char>(field[0]))) {
    return {.present = true, .dead = false, .ch = static_cast<unsigned char>(field[0])};
  }
  // The mark and its character are written together, as in "dead^"; the bare word "dead" is one
  // byte too short and prints nothing.
  if (field.size() == kDead.size() + 1 && field.starts_with(kDead) &&
      IsKeyCharacter(static_cast<unsigned char>(field.back()))) {
    return {.present = true, .dead = true, .ch = static_cast<unsigned char>(field.back())};
  }
  return {};
}

}  // namespace

int Board::FindKey(std::string_view keyName) const {
  for (std::size_t i = 0; i < keys.size(); ++i) {
    if (keys[i].name == keyName) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

int Board::WidthQuarters() const {
  int width = 0;
  for (const BoardKey& key : keys) {
    // The part of a key that reaches down is measured too, since it may stand further right than
    // the keys that begin in that lower row.
    width = std::max(width, key.left + key.width);
    if (key.lowerWidth > 0) {
      width = std::max(width, key.lowerLeft + key.lowerWidth);
    }
  }
  return width;
}

Status CKeyboardGeometry::Load(const std::string& path) {
  FileSource file;
  // The other Load, which empties the tables itself, is not reached when opening fails, so the old
  // contents are cleared here.
  if (Status opened = file.Open(path); !opened) {
    Clear();
    return opened;
  }
  return Load(file);
}

void CKeyboardGeometry::Clear() {
  m_boards.clear();
  m_layouts.clear();
  m_compose.clear();
}

Status CKeyboardGeometry::Load(ByteSource& source) {
  Clear();
  std::string text;
  if (Status status = ReadTextFile(source, text, kMaxSettingsFileBytes); !status) {
    return status;
  }
  Parse(text);
  return Status::Ok();
}

namespace {

// Reads the lines of a keyboards file into a geometry, one kind of line at a time. "row:"
// lines go to the board begun last and "key:" lines to the layout begun last, if any.
class GeometryReader {
 public:
  explicit GeometryReader(CKeyboardGeometry& geometry) : m_geometry(geometry) {}

  void ReadLine(std::string_view kind, std::string_view rest) {
    if (kind == "board") {
      BeginBoard(rest);
    } else if (kind == "row") {
      ReadRow(rest);
    } else if (kind == "layout") {
      BeginLayout(rest);
    } else if (kind == "key") {
      ReadKey(rest);
    } else if (kind == "dead") {
      ReadDeadKey(rest);
    }
  }

 private:
  void BeginBoard(std::string_view name) {
    m_board = name.empty() ? nullptr
                           : &m_geometry.m_boards.emplace_back(
                                 Board{.name = std::string(name), .keys = {}, .rows = 0});
    m_layout = nullptr;
    m_lastRow.clear();
  }

  void ReadRow(std::string_view fields) {
    if (m_board == nullptr || m_board->rows >= kMaxBoardRows) {
      return;
    }
    const int row = m_board->rows++;
    std::vector<int> thisRow;
    int left = 0;
    for (const std::string_view field : Fields(fields)) {
      if (static_cast<int>(thisRow.size()) >= kMaxRowKeys) {
        break;
      }
      const std::size_t slash = field.find('/');
      const std::string_view name = field.substr(0, slash);
      if (!IsKeyName(name)) {
        continue;
      }
      const int given = slash == std::string_view::npos ? kQuartersPerUnit
                                                        : WidthQuarters(field.substr(slash + 1));
      const int width = given > 0 ? given : kQuartersPerUnit;
      const int existing = m_board->FindKey(name);
      if (existing >= 0) {
        ReachDown(existing, left, width);
        continue;
      }
      thisRow.push_back(static_cast<int>(m_board->keys.size()));
      m_board->keys.push_back(
          BoardKey{.name = std::string(name), .row = row, .left = left, .width = width});
      left += width;
    }
    m_lastRow = std::move(thisRow);
  }

  // A key of the row above named again reaches down into this row, once, at `left`.
  void ReachDown(int key, int& left, int width) {
    BoardKey& upper = m_board->keys[static_cast<std::size_t>(key)];
    const bool above = std::find(m_lastRow.begin(), m_lastRow.end(), key) != m_lastRow.end();
    if (above && upper.lowerWidth == 0) {
      upper.lowerLeft = left;
      upper.lowerWidth = width;
      left += width;
    }
  }

  // "BOARD:NAME": the layout NAME on the board BOARD.
  void BeginLayout(std::string_view names) {
    m_board = nullptr;
    m_lastRow.clear();
    const std::size_t second = names.find(':');
    if (second == std::string_view::npos) {
      m_layout = nullptr;
      return;
    }
    m_layout = &m_geometry.m_layouts.emplace_back(
        LayoutKeys{.name = std::string(names.substr(second + 1)),
                   .boardName = std::string(names.substr(0, second)),
                   .keys = {}});
  }

  void ReadKey(std::string_view rest) {
    const std::vector<std::string_view> fields = Fields(rest);
    if (m_layout == nullptr || fields.empty() || !IsKeyName(fields[0])) {
      return;
    }
    KeyLevels levels{};
    for (std::size_t i = 1; i < fields.size() && i <= levels.size(); ++i) {
      if (fields[i] != kNone) {
        levels[i - 1] = ParseLevel(fields[i]);
      }
    }
    m_layout->keys.insert_or_assign(std::string(fields[0]), levels);
  }

  // The dead key's character, then pairs of a base letter and the letter they make.
  void ReadDeadKey(std::string_view rest) {
    const auto dead = rest.empty() ? 0 : static_cast<unsigned char>(rest[0]);
    if (!IsKeyCharacter(dead) || (rest.size() > 1 && rest[1] != ' ')) {
      return;
    }
    for (const std::string_view pair : Fields(rest.substr(1))) {
      const auto base = static_cast<unsigned char>(pair[0]);
      if (pair.size() == 2 && IsKeyCharacter(base) &&
          IsKeyCharacter(static_cast<unsigned char>(pair[1]))) {
        m_geometry.m_compose.insert_or_assign({dead, base}, static_cast<unsigned char>(pair[1]));
      }
    }
  }

  CKeyboardGeometry& m_geometry;
  Board* m_board = nullptr;
  LayoutKeys* m_layout = nullptr;
  // The keys of the row read last, for a key that reaches down from it.
  std::vector<int> m_lastRow;
};

}  // namespace

void CKeyboardGeometry::Parse(std::string_view text) {
  GeometryReader reader(*this);
  LinePieces pieces(text, kLinePiece);
  std::string_view piece;
  while (pieces.Next(piece)) {
    const std::string_view line = LineText(piece);
    const std::size_t colon = line.find(':');
    if (line.empty() || line.front() == '#' || colon == std::string_view::npos) {
      continue;
    }
    reader.ReadLine(line.substr(0, colon), line.substr(colon + 1));
  }
}

const Board* CKeyboardGeometry::FindBoard(std::string_view boardName) const {
  // The first board of a given name wins, unlike keys and dead-key pairs, where the last line
  // does.
  const auto found = std::find_if(m_boards.begin(), m_boards.end(),
                                  [&](const Board& board) { return board.name == boardName; });
  return found != m_boards.end() ? &*found : nullptr;
}

const LayoutKeys* CKeyboardGeometry::FindLayout(std::string_view layoutName) const {
  const auto found =
      std::find_if(m_layouts.begin(), m_layouts.end(),
                   [&](const LayoutKeys& layout) { return layout.name == layoutName; });
  return found != m_layouts.end() ? &*found : nullptr;
}

unsigned char CKeyboardGeometry::Compose(unsigned char dead, unsigned char base) const {
  // Handled apart from the table, because Parse refuses a space as a base character and so stores
  // no such pair.
  if (base == ' ') {
    return IsKeyCharacter(dead) ? dead : 0;
  }
  const auto found = m_compose.find({dead, base});
  return found != m_compose.end() ? found->second : 0;
}

}  // namespace pellimore
