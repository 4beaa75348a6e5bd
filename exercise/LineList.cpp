#include "exercise/LineList.h"

#include <algorithm>
#include <limits>

#include "exercise/TextPieceReader.h"
#include "platform/ByteSource.h"
#include "platform/Translate.h"

namespace pellimore {
namespace {

// What a line that does not exist reads as.
constexpr std::string_view kMissingLine = "!";

constexpr std::size_t kMostLines = static_cast<std::size_t>(std::numeric_limits<int>::max());

}  // namespace

int CLineList::GetLineCount() const {
  return static_cast<int>(m_lines.size());
}

int CLineList::GetLineLength(int i) const {
  if (i < 0 || i >= GetLineCount()) {
    return -1;
  }
  return static_cast<int>(LineView(i).size());
}

std::string CLineList::GetLine(int i) const {
  return std::string(LineView(i));
}

std::string_view CLineList::LineView(int i) const {
  if (i < 0 || i >= GetLineCount()) {
    return kMissingLine;
  }
  const Slot& slot = m_lines[static_cast<std::size_t>(i)];
  if (slot.node != 0) {
    return m_nodes[slot.node - 1].text;
  }
  return std::string_view(m_text).substr(slot.offset, slot.length);
}

std::string& CLineList::OwnText(int i) {
  Slot& slot = m_lines[static_cast<std::size_t>(i)];
  if (slot.node == 0) {
    m_nodes.emplace_back(std::string(std::string_view(m_text).substr(slot.offset, slot.length)));
    slot.node = static_cast<std::uint32_t>(m_nodes.size());
  }
  return m_nodes[slot.node - 1].text;
}

// The character, then its line and column, the order of every position in this program.
// NOLINTNEXTLINE(bugprone-easily-swappable-parameters)
void CLineList::InsertChar(char ch, int i, int column) {
  if (i < 0 || i > GetLineCount()) {
    return;
  }
  if (i == GetLineCount()) {
    m_lines.emplace_back();
  }
  std::string& text = OwnText(i);
  const auto at = static_cast<std::size_t>(std::clamp(column, 0, static_cast<int>(text.size())));
  text.insert(text.begin() + static_cast<std::ptrdiff_t>(at), ch);
  Changed();
}

void CLineList::DeleteChar(int i, int column) {
  if (column < 0 || column >= GetLineLength(i)) {
    return;
  }
  OwnText(i).erase(static_cast<std::size_t>(column), 1);
  Changed();
}

void CLineList::EnsureLines(int n) {
  if (n > GetLineCount()) {
    m_lines.resize(static_cast<std::size_t>(n));
    Changed();
  }
}

void CLineList::AppendLine(std::string text) {
  m_nodes.emplace_back(std::move(text));
  m_lines.push_back(Slot{0, 0, static_cast<std::uint32_t>(m_nodes.size())});
  Changed();
}

void CLineList::Clear() {
  // Swapped out rather than cleared, so that a large text gives its memory back.
  std::vector<Slot>().swap(m_lines);
  std::string().swap(m_text);
  std::vector<LineNode>().swap(m_nodes);
  std::vector<std::int64_t>().swap(m_prefix);
  Changed();
}

std::int64_t CLineList::CharsBefore(int i) const {
  if (!m_prefixValid) {
    m_prefix.resize(m_lines.size() + 1);
    m_prefix[0] = 0;
    for (std::size_t k = 0; k < m_lines.size(); ++k) {
      m_prefix[k + 1] =
          m_prefix[k] + static_cast<std::int64_t>(LineView(static_cast<int>(k)).size());
    }
    m_prefixValid = true;
  }
  return m_prefix[static_cast<std::size_t>(std::clamp(i, 0, GetLineCount()))];
}

Status CLineList::ReadText(const std::string& path) {
  FileSource file;
  if (Status opened = file.Open(path); !opened) {
    Clear();
    Changed();
    return opened;
  }
  return ReadText(file);
}

Status CLineList::ReadText(ByteSource& source) {
  Clear();
  TextPieceReader reader;
  reader.Open(source);
  Status status = ReadPieces(reader, source.name());
  if (reader.WantsConversion()) {
    Clear();
    status = reader.Restart(true);
    if (status) {
      status = ReadPieces(reader, source.name());
    }
  }
  if (!status) {
    Clear();
  }
  Changed();
  return status;
}

Status CLineList::ReadPieces(TextPieceReader& reader, const std::string& name) {
  // The whole text goes into one block, reserved at once: pages reserved but never written
  // cost no memory, and growing by doubling would hold the old and the new block together.
  // The 16-byte slots of the lines are left to grow: reserving them for the shortest lines
  // would take fresh pages from the system on every load.
  m_text.reserve(reader.ByteBound());

  std::string piece;
  bool separator = false;
  while (!separator && reader.Next(piece)) {
    separator = !piece.empty() && piece.front() == '=';
    piece.clear();
  }
  if (!separator) {
    // Read on to the end, so that the reader knows whether the file is UTF-8: the pieces
    // are cut differently after conversion, and one of those may start with '='.
    while (reader.Next(piece)) {
      piece.clear();
    }
  }
  if (!reader.status()) {
    return reader.status();
  }
  if (!separator) {
    // TRANSLATORS: an exercise file without its "=" line; %s is its name.
    return Status::Failure(FillIn(Translate("%s: no separator line"), {name}));
  }
  // Each line is appended before its piece is read, so a file that ends with a line feed
  // ends with an empty line.
  while (!reader.AtEnd() && m_lines.size() < kMostLines) {
    const std::size_t start = m_text.size();
    if (!reader.Next(m_text) && !reader.status()) {
      return reader.status();
    }
    m_lines.push_back(Slot{start, static_cast<std::uint32_t>(m_text.size() - start), 0});
  }
  return Status::Ok();
}

}  // namespace pellimore
