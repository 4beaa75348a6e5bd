#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/Status.h"

namespace pellimore {

// A line of a CLineList that has a text of its own (one that was appended or changed),
// without any line-end character; may be empty.
struct LineNode {
  LineNode() = default;
  explicit LineNode(std::string lineText) : text(std::move(lineText)) {}

  std::string text;
};

// The lines of a text, numbered from 0. Questions about lines that do not exist are
// answered, not reported: such a line has length -1 and reads "!".
//
// The lines are held in one array, so every operation costs the same wherever the line
// stands: a keystroke at line 100,000 of a long exercise is as quick as one at line 10.
// The lines read from a file share one block of text and cost 16 bytes each beyond their
// characters; a line gets a LineNode of its own only when it is changed or appended.
class ByteSource;
class TextPieceReader;

class CLineList {
 public:
  CLineList() = default;
  CLineList(const CLineList&) = delete;
  CLineList& operator=(const CLineList&) = delete;

  int GetLineCount() const;

  // Length of line i, or -1 when line i does not exist.
  int GetLineLength(int i) const;

  // A copy of line i, or "!" when line i does not exist.
  std::string GetLine(int i) const;

  // Line i without a copy, or "!" when it does not exist; valid until the list changes.
  std::string_view LineView(int i) const;

  // Inserts the character into line i before index `column` (taken as 0 when negative and
  // as the line's length when beyond it). When i equals the number of lines, an empty line
  // is appended first; when it is beyond that, nothing happens.
  void InsertChar(char ch, int i, int column);

  // Removes the character at index `column` of line i; nothing when the column is negative
  // or not below the line's length, or when line i does not exist.
  void DeleteChar(int i, int column);

  // Appends empty lines until the list has at least n lines.
  void EnsureLines(int n);

  // Appends one line at the end.
  void AppendLine(std::string text);

  // Removes every line.
  void Clear();

  // The number of characters in the lines before line i (all lines when i is beyond the
  // last). Kept from one call to the next until the list changes, so asking after every
  // keystroke costs nothing however long the text is.
  std::int64_t CharsBefore(int i) const;

  // The number of characters in all lines.
  std::int64_t TotalChars() const { return CharsBefore(GetLineCount()); }

  // Replaces the lines with the exercise text of the file at `path`: every line after the
  // separator line (the first line that starts with '='), cut into pieces of at most 255
  // bytes. A file that is valid UTF-8 is converted to Windows-1252 first. A file that cannot
  // be read, or has no separator, leaves the list empty and says why.
  Status ReadText(const std::string& path);

  // The same from a source (a file or bytes in memory) read from where it stands; messages
  // name the source.
  Status ReadText(ByteSource& source);

 private:
  // Where the text of one line is: a slice of m_text, or m_nodes[node - 1] when node is set.
  struct Slot {
    std::uint64_t offset = 0;
    std::uint32_t length = 0;
    std::uint32_t node = 0;
  };

  void Changed() { m_prefixValid = false; }
  std::string& OwnText(int i);
  Status ReadPieces(TextPieceReader& reader, const std::string& name);

  std::vector<Slot> m_lines;
  std::string m_text;
  std::vector<LineNode> m_nodes;
  // m_prefix[i] is the number of characters in lines 0 to i-1; valid while m_prefixValid.
  mutable std::vector<std::int64_t> m_prefix;
  mutable bool m_prefixValid = false;
};

}  // namespace pellimore
