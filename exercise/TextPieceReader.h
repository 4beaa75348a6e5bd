#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/ByteSource.h"
#include "platform/CodePage.h"
#include "platform/Status.h"

namespace pellimore {

// Reads a text file in the pieces that make up exercise lines, as a text-mode line reader
// with a 256-byte buffer would: a piece runs to the next line feed (consumed, not kept) but
// holds at most 255 bytes, and a carriage return just before a line feed is dropped. NUL
// bytes are ordinary bytes. The file is read in blocks, never held whole.
//
// A file that is valid UTF-8 and holds a non-ASCII character is read as its Windows-1252
// conversion, without a byte-order mark, so that the 255 bytes are counted after
// conversion. Whether a file is one is
// known only at its end: the reader takes it byte for byte and checks it on the way, and a
// caller that has read to the end asks WantsConversion() and, if so, reads it once more
// after Restart(true). Plain ASCII, the common case, is read once. A file larger than
// kMaxExerciseFileBytes fails as too large (TooLargeReason).
class TextPieceReader {
 public:
  static constexpr std::size_t kLongestPiece = 255;

  TextPieceReader() = default;
  TextPieceReader(const TextPieceReader&) = delete;
  TextPieceReader& operator=(const TextPieceReader&) = delete;

  // Reads from `source` (an open file, or bytes in memory), from where it stands; the
  // source must outlive the reader.
  void Open(ByteSource& source);

  // Appends the next piece to `text`. False when nothing could be read: the end of the file
  // was met before any byte, or a read failed (see status()).
  bool Next(std::string& text);

  // True once a read has met the end of the file.
  bool AtEnd() const { return m_atEnd; }

  // Ok, or the reason why a read failed.
  const Status& status() const { return m_status; }

  // After reading to the end byte for byte: the file is UTF-8 that needs converting.
  bool WantsConversion() const;

  // Starts again from the first byte, converting UTF-8 or not.
  Status Restart(bool convert);

  // The size of the file when it was opened: an upper bound of the bytes of all pieces; 0
  // for a file refused as too large (kMaxExerciseFileBytes).
  std::size_t ByteBound() const;

 private:
  bool Refill();

  ByteSource* m_source = nullptr;
  std::size_t m_blockSize = 0;
  bool m_convert = false;
  bool m_firstBlock = true;
  bool m_atEnd = false;
  bool m_failed = false;
  Status m_status = Status::Ok();
  Utf8Checker m_checker;

  // The raw block read from the file, with room ahead of it for the bytes held back from
  // the block before (a carriage return or an incomplete UTF-8 sequence at its end).
  std::vector<char> m_raw;
  char m_carried[4] = {};
  std::size_t m_carry = 0;
  std::size_t m_bytesRead = 0;
  std::string m_converted;
  // The bytes being handed out: in m_raw, or in m_converted when the file is converted.
  const char* m_data = nullptr;
  std::size_t m_length = 0;
  std::size_t m_position = 0;
};

}  // namespace pellimore
