#include "settings/KeyboardLayouts.h"

#include <cstddef>

#include "platform/ByteSource.h"
#include "platform/TextFile.h"

namespace pellimore {
namespace {

// A line is read at most this many bytes at a time, line feed included; the rest of a
// longer line is read as the next line.
constexpr std::size_t kLinePiece = 254;

// The key string of a finger line: everything after its second colon. A line with fewer
// than two colons has no key string.
std::string_view KeyString(std::string_view line) {
  const std::size_t first = line.find(':');
  if (first == std::string_view::npos) {
    return {};
  }
  const std::size_t second = line.find(':', first + 1);
  if (second == std::string_view::npos) {
    return {};
  }
  return line.substr(second + 1);
}

}  // namespace

Status CKeyboardLayouts::Load(const std::string& path) {
  FileSource file;
  if (Status opened = file.Open(path); !opened) {
    Clear();
    return opened;
  }
  return Load(file);
}

void CKeyboardLayouts::Clear() {
  m_entries.clear();
  m_count = 0;
  m_current = 0;
}

Status CKeyboardLayouts::Load(ByteSource& source) {
  Clear();
  return ReadLinePieces(source, kLinePiece, kMaxSettingsFileBytes, [this](LinePieces& pieces) {
    std::string_view piece;
    // A block begins only when its name line can be read; finger lines missing at the end
    // of the file leave their key strings empty.
    while (pieces.Next(piece)) {
      KeyboardLayout& layout = m_entries.emplace_back();
      layout.m_name = LineText(piece);
      for (int finger = 0; finger < kFingerLinesPerLayout && pieces.Next(piece); ++finger) {
        layout.m_fingers[static_cast<std::size_t>(finger)] = KeyString(LineText(piece));
      }
    }
    m_count = static_cast<int>(m_entries.size());
  });
}

std::vector<std::string> CKeyboardLayouts::Names() const {
  std::vector<std::string> names;
  names.reserve(m_entries.size());
  for (const KeyboardLayout& layout : m_entries) {
    names.push_back(layout.m_name);
  }
  return names;
}

bool CKeyboardLayouts::Select(int index) {
  if (index < 0 || index >= m_count) {
    return false;
  }
  m_current = index;
  return true;
}

unsigned char CKeyboardLayouts::FirstKeyOfFinger(unsigned char ch) const {
  if (m_current < 0 || m_current >= m_count ||
      static_cast<std::size_t>(m_current) >= m_entries.size()) {
    return 0;
  }
  for (const std::string& keys : m_entries[static_cast<std::size_t>(m_current)].m_fingers) {
    if (keys.find(static_cast<char>(ch)) != std::string::npos) {
      return static_cast<unsigned char>(keys.front());
    }
  }
  return 0;
}

}  // namespace pellimore
