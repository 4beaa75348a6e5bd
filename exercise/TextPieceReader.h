#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/Status.h"

namespace pellimore {

// Reads a text file in the pieces that make up exercise lines, as a text-mode line reader
// with a 256-byte buffer would: a piece runs to the next line feed (consumed, not kept) but
// holds at most 255 bytes, and a carriage return just before a line feed is dropped. A
// file that is valid UTF-8 and holds a non-ASCII character is read as its Windows-1252
// conversion, so the 255 bytes are counted after conversion.
//
// The file is read twice in blocks, never held whole: once to decide on the conversion and
// to count the pieces, once to hand them out. NUL bytes are ordinary bytes.
class TextPieceReader {
 public:
  static constexpr std::size_t kLongestPiece = 255;

  TextPieceReader() = default;
  ~TextPieceReader();
  TextPieceReader(const TextPieceReader&) = delete;
  TextPieceReader& operator=(const TextPieceReader&) = delete;

  // Opens the file and scans it. Fails, with the path and the reason, for a file that cannot
  // be opened or read and for anything that is not a regular file (a directory, a pipe or a
  // device would block or never end).
  Status Open(const std::string& path);

  // Reads the next piece into `piece`. False when nothing could be read: the end of the
  // file was met before any byte, or a read failed (see status()).
  bool Next(std::string& piece);

  // True once a read has met the end of the file.
  bool AtEnd() const { return m_atEnd; }

  // Ok, or the reason why a read failed.
  const Status& status() const { return m_status; }

  // An upper bound of the number of pieces in the file, known after Open.
  std::size_t PieceBound() const { return m_pieceBound; }

 private:
  Status Scan();
  bool Refill();
  Status ReadFailure(int error) const;

  std::string m_path;
  int m_fd = -1;
  bool m_convert = false;
  bool m_atEnd = false;
  bool m_failed = false;
  Status m_status = Status::Ok();
  std::size_t m_pieceBound = 0;

  // The raw block read from the file, with room ahead of it for the bytes held back from
  // the block before (a carriage return or an incomplete UTF-8 sequence at its end).
  std::vector<char> m_raw;
  char m_carried[4] = {};
  std::size_t m_carry = 0;
  std::string m_converted;
  // The bytes being handed out: in m_raw, or in m_converted when the file is converted.
  const char* m_data = nullptr;
  std::size_t m_length = 0;
  std::size_t m_position = 0;
};

}  // namespace pellimore
