#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/Status.h"

namespace pellimore {

class ByteSource;

// Number of key strings a layout holds; the file fills the first eight.
inline constexpr int kFingerStrings = 9;
inline constexpr int kFingerLinesPerLayout = 8;

// One keyboard layout: the keys each finger strikes, the first of each string being
// that finger's home key.
class KeyboardLayout {
 public:
  std::array<std::string, kFingerStrings> m_fingers;
  std::string m_name;
};

// The layouts of fingers.txt, and which one is in use.
class CKeyboardLayouts {
 public:
  // Reads the layouts file: blocks of a name line and eight finger lines. A file that
  // cannot be opened leaves the table empty and says why.
  Status Load(const std::string& path);

  // The same for the rest of a source (platform/ByteSource.h): a file or bytes in memory.
  Status Load(ByteSource& source);

  // The names of all layouts, in table order.
  std::vector<std::string> Names() const;

  // Makes layout `index` current; false (and no change) when there is no such layout.
  bool Select(int index);

  // The first key of the first key string of the current layout that holds `ch`, or 0
  // when none does or there is no layout.
  unsigned char FirstKeyOfFinger(unsigned char ch) const;

  int m_current = 0;
  int m_count = 0;
  std::vector<KeyboardLayout> m_entries;

 private:
  void Clear();
};

// The name of the layouts file beside the executable.
inline constexpr const char* kLayoutsFileName = "fingers.txt";

}  // namespace pellimore
