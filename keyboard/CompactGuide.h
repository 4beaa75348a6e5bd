#pragma once

// The keyboard guide laid out in character cells, for a terminal: one line a row of keys,
// each key a few columns wide with a short label, and the caption above them.

#include <string>
#include <vector>

#include "keyboard/GuideKeyboard.h"

namespace pellimore {

// Columns of a key unit: four, so that the fifteen units of a board take sixty columns.
inline constexpr int kCompactColumnsPerUnit = 4;
// Lines of the compact guide: the caption, then one line a row of keys.
inline constexpr int kCompactCaptionLines = 1;

// One key in cells: its line (0 is the first row of keys) and columns, and its label, at
// most width - 1 bytes so that a space always parts it from the next key.
struct CompactKey {
  int line = 0;
  int column = 0;
  int width = 0;
  std::string label;

  bool operator==(const CompactKey&) const = default;
};

// The keys of the keyboard in cells, in the keyboard's order; the lower part of an ISO
// Enter key is a key of its own with the same index's label left empty.
struct CompactLayout {
  std::vector<CompactKey> keys;   // one per key of the keyboard
  std::vector<CompactKey> extra;  // the lower parts of keys that cover two rows
  std::vector<int> extraOf;       // the key each extra part belongs to
  int lines = 0;                  // rows of keys
  int columns = 0;

  // Lines the whole guide takes: caption and keys.
  int TotalLines() const { return kCompactCaptionLines + lines; }
};

CompactLayout LayOutCompact(const GuideKeyboard& keyboard);

}  // namespace pellimore
