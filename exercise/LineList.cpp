#include "exercise/LineList.h"

#include <algorithm>
#include <limits>

#include "exercise/TextPieceReader.h"

namespace pellimore {
namespace {

// What a line that does not exist reads as.
constexpr std::string_view kMissingLine = "!";

}  // namespace

int CLineList::GetLineCount() const {
  return static_cast<int>(m_lines.size());
}

int CLineList::GetLineLength(int i) const {
  if (i < 0 || i >= GetLineCount()) {
    return -1;
  }
  return static_cast<int>(m_lines[static_cast<std::size_t>(i)].text.size());
}

std::string CLineList::GetLine(int i) const {
  return std::string(LineView(i));
}

std::string_view CLineList::LineView(int i) const {
  if (i < 0 || i >= GetLineCount()) {
    return kMissingLine;
  }
  return m_lines[static_cast<std::size_t>(i)].text;
}

void CLineList::InsertChar(char ch, int i, int column) {
  if (i < 0 || i > GetLineCount()) {
    return;
  }
  if (i == GetLineCount()) {
    m_lines.emplace_back();
  }
  std::string& text = m_lines[static_cast<std::size_t>(i)].text;
  const auto at = static_cast<std::size_t>(std::clamp(column, 0, static_cast<int>(text.size())));
  text.insert(text.begin() + static_cast<std::ptrdiff_t>(at), ch);
  Changed();
}

void CLineList::DeleteChar(int i, int column) {
  if (column < 0 || GetLineLength(i) < 0) {
    return;
  }
  std::string& text = m_lines[static_cast<std::size_t>(i)].text;
  if (static_cast<std::size_t>(column) < text.size()) {
    text.erase(static_cast<std::size_t>(column), 1);
    Changed();
  }
}

void CLineList::EnsureLines(int n) {
  if (n > GetLineCount()) {
    m_lines.resize(static_cast<std::size_t>(n));
    Changed();
  }
}

void CLineList::AppendLine(std::string text) {
  m_lines.emplace_back(std::move(text));
  Changed();
}

void CLineList::Clear() {
  // Swapped out rather than cleared, so that a large text gives its memory back.
  std::vector<LineNode>().swap(m_lines);
  std::vector<std::int64_t>().swap(m_prefix);
  Changed();
}

std::int64_t CLineList::CharsBefore(int i) const {
  if (!m_prefixValid) {
    m_prefix.resize(m_lines.size() + 1);
    m_prefix[0] = 0;
    for (std::size_t k = 0; k < m_lines.size(); ++k) {
      m_prefix[k + 1] = m_prefix[k] + static_cast<std::int64_t>(m_lines[k].text.size());
    }
    m_prefixValid = true;
  }
  const auto k = static_cast<std::size_t>(std::clamp(i, 0, GetLineCount()));
  return m_prefix[k];
}

Status CLineList::ReadText(const std::string& path) {
  Clear();
  TextPieceReader reader;
  if (Status opened = reader.Open(path); !opened) {
    return opened;
  }
  // Reserving the whole array at once keeps the peak of a long text near its final size,
  // where growing by doubling would hold the old and the new array together.
  m_lines.reserve(std::min<std::size_t>(reader.PieceBound(),
                                        static_cast<std::size_t>(std::numeric_limits<int>::max())));

  std::string piece;
  bool separator = false;
  while (reader.Next(piece)) {
    if (!piece.empty() && piece.front() == '=') {
      separator = true;
      break;
    }
  }
  if (!reader.status()) {
    Clear();
    return reader.status();
  }
  if (!separator) {
    Clear();
    return Status::Failure(path + ": no separator line");
  }
  // Each line is appended before its piece is read, so a file that ends with a line feed
  // ends with an empty line.
  while (!reader.AtEnd() &&
         m_lines.size() < static_cast<std::size_t>(std::numeric_limits<int>::max())) {
    m_lines.emplace_back();
    if (reader.Next(piece)) {
      // A copy, not a move: the copy is sized to the piece, the scratch buffer is not.
      m_lines.back().text = std::string(piece);
    } else if (!reader.status()) {
      Clear();
      return reader.status();
    }
  }
  Changed();
  return Status::Ok();
}

}  // namespace pellimore
