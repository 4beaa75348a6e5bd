#include "exercise/TextPieceReader.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>

#include "platform/CodePage.h"

namespace pellimore {
namespace {

// Large enough that a block costs little per byte, small enough to stay in the cache.
constexpr std::size_t kBlockSize = std::size_t{64} * 1024;
// The block of a smaller file is its size and a byte more, so that the first read meets the
// end, but at least this much: a file may grow after it was opened.
constexpr std::size_t kSmallestBlock = 4096;
// A held-back carriage return and the three leading bytes of an incomplete UTF-8 sequence.
constexpr std::size_t kMostCarried = 4;

// The length of the longest prefix that does not end inside a UTF-8 sequence.
std::size_t WholeSequences(const char* data, std::size_t size) {
  for (std::size_t back = 1; back <= 3 && back <= size; ++back) {
    const auto byte = static_cast<unsigned char>(data[size - back]);
    if ((byte & 0xC0) == 0x80) {
      continue;
    }
    const std::size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
    return length > back ? size - back : size;
  }
  return size;
}

// Removes every carriage return that stands just before a line feed; returns the new size.
std::size_t DropCrBeforeLf(char* data, std::size_t size) {
  const void* first = std::memchr(data, '\r', size);
  if (first == nullptr) {
    return size;
  }
  std::size_t out = static_cast<std::size_t>(static_cast<const char*>(first) - data);
  for (std::size_t i = out; i < size; ++i) {
    if (data[i] == '\r' && i + 1 < size && data[i + 1] == '\n') {
      continue;
    }
    data[out++] = data[i];
  }
  return out;
}

}  // namespace

void TextPieceReader::Open(ByteSource& source) {
  m_source = &source;
  m_blockSize = std::clamp(source.size() + 1, kSmallestBlock, kBlockSize);
  m_raw.resize(kMostCarried + m_blockSize);
  m_bytesRead = 0;
  if (source.size() > kMaxExerciseFileBytes) {
    m_failed = true;
    m_status = TooLargeFailure(source.name(), source.size(), kMaxExerciseFileBytes);
  }
}

std::size_t TextPieceReader::ByteBound() const {
  return m_source != nullptr && !m_failed ? m_source->size() : 0;
}

bool TextPieceReader::WantsConversion() const {
  return !m_convert && m_atEnd && !m_failed && m_checker.valid() && m_checker.sawNonAscii();
}

Status TextPieceReader::Restart(bool convert) {
  if (Status rewound = m_source->Rewind(); !rewound) {
    return rewound;
  }
  m_convert = convert;
  m_firstBlock = true;
  m_atEnd = false;
  m_failed = false;
  m_status = Status::Ok();
  m_checker = Utf8Checker();
  m_carry = 0;
  m_converted.clear();
  m_data = nullptr;
  m_length = 0;
  m_position = 0;
  m_bytesRead = 0;
  return Status::Ok();
}

bool TextPieceReader::Refill() {
  while (!m_failed && !m_atEnd) {
    // The bytes held back from the block before go just ahead of the new block.
    char* text = m_raw.data() + kMostCarried - m_carry;
    std::memcpy(text, m_carried, m_carry);
    std::size_t n = 0;
    if (Status read = m_source->Read(m_raw.data() + kMostCarried, m_blockSize, n); !read) {
      m_failed = true;
      m_status = std::move(read);
      return false;
    }
    // A file that grows while it is read stops at the limit all the same.
    m_bytesRead += n;
    if (m_bytesRead > kMaxExerciseFileBytes) {
      m_failed = true;
      m_status = TooLargeFailure(m_source->name(), m_bytesRead, kMaxExerciseFileBytes);
      return false;
    }
    if (!m_convert) {
      m_checker.Feed(m_raw.data() + kMostCarried, n);
    }
    const std::size_t filled = m_carry + n;
    if (filled == 0) {
      m_atEnd = true;
      return false;
    }
    std::size_t usable = filled;
    if (n > 0) {
      // Hold back what the next block decides: a sequence it completes, and a carriage
      // return that its first byte may show to stand before a line feed.
      if (m_convert) {
        usable = WholeSequences(text, usable);
      }
      if (usable > 0 && text[usable - 1] == '\r') {
        --usable;
      }
    }
    m_carry = filled - usable;
    std::memcpy(m_carried, text + usable, m_carry);
    usable = DropCrBeforeLf(text, usable);
    if (m_convert) {
      std::string_view utf8(text, usable);
      // Dropped as the settings and the exercise's description drop it: converted, the
      // mark would be a '?' in front of the separator line and hide it.
      if (m_firstBlock && utf8.starts_with(kUtf8ByteOrderMark)) {
        utf8.remove_prefix(kUtf8ByteOrderMark.size());
      }
      m_converted = Utf8ToCp1252(utf8);
      m_data = m_converted.data();
      m_length = m_converted.size();
    } else {
      m_data = text;
      m_length = usable;
    }
    m_position = 0;
    // A read that ends inside the mark holds all of it back, so the mark is whole in the
    // first block that gives any bytes, however short the reads before it were.
    if (usable > 0) {
      m_firstBlock = false;
    }
    if (m_length > 0) {
      return true;
    }
  }
  return false;
}

bool TextPieceReader::Next(std::string& text) {
  std::size_t taken = 0;
  while (taken < kLongestPiece) {
    if (m_position == m_length && !Refill()) {
      return !m_failed && taken > 0;
    }
    const char* start = m_data + m_position;
    const std::size_t wanted = std::min(m_length - m_position, kLongestPiece - taken);
    if (const void* found = std::memchr(start, '\n', wanted)) {
      const auto length = static_cast<std::size_t>(static_cast<const char*>(found) - start);
      text.append(start, length);
      m_position += length + 1;
      return true;
    }
    text.append(start, wanted);
    m_position += wanted;
    taken += wanted;
  }
  return true;
}

}  // namespace pellimore
