#include "exercise/TextPieceReader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

#include "platform/CodePage.h"

namespace pellimore {
namespace {

// Large enough that a block costs little per byte, small enough to stay in the cache.
constexpr std::size_t kBlockSize = 64 * 1024;
// A held-back carriage return and the three leading bytes of an incomplete UTF-8 sequence.
constexpr std::size_t kMostCarried = 4;

// Checks UTF-8 block by block, carrying an unfinished sequence over a block's end.
class Utf8Checker {
 public:
  void Feed(const char* data, std::size_t size) {
    std::size_t i = 0;
    while (m_valid && i < size) {
      if (m_needed == 0) {
        // Text is mostly ASCII: pass it eight bytes at a time.
        while (i + 8 <= size) {
          std::uint64_t word;
          std::memcpy(&word, data + i, 8);
          if (word & 0x8080808080808080ull) {
            break;
          }
          i += 8;
        }
        if (i >= size) {
          break;
        }
        Lead(static_cast<unsigned char>(data[i++]));
      } else {
        const auto byte = static_cast<unsigned char>(data[i++]);
        if (byte < m_low || byte > m_high) {
          m_valid = false;
        }
        --m_needed;
        m_low = 0x80;
        m_high = 0xBF;
      }
    }
  }

  bool valid() const { return m_valid && m_needed == 0; }
  bool sawNonAscii() const { return m_nonAscii; }

 private:
  // The ranges of the second byte rule out overlong forms, surrogates and code points
  // above U+10FFFF.
  void Lead(unsigned char byte) {
    if (byte < 0x80) {
      return;
    }
    m_nonAscii = true;
    m_low = 0x80;
    m_high = 0xBF;
    if (byte >= 0xC2 && byte <= 0xDF) {
      m_needed = 1;
    } else if (byte == 0xE0) {
      m_needed = 2, m_low = 0xA0;
    } else if (byte == 0xED) {
      m_needed = 2, m_high = 0x9F;
    } else if (byte >= 0xE1 && byte <= 0xEF) {
      m_needed = 2;
    } else if (byte == 0xF0) {
      m_needed = 3, m_low = 0x90;
    } else if (byte >= 0xF1 && byte <= 0xF3) {
      m_needed = 3;
    } else if (byte == 0xF4) {
      m_needed = 3, m_high = 0x8F;
    } else {
      m_valid = false;
    }
  }

  bool m_valid = true;
  bool m_nonAscii = false;
  int m_needed = 0;
  unsigned char m_low = 0x80;
  unsigned char m_high = 0xBF;
};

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

ssize_t ReadSome(int fd, char* buffer, std::size_t size) {
  ssize_t n;
  do {
    n = read(fd, buffer, size);
  } while (n < 0 && errno == EINTR);
  return n;
}

}  // namespace

TextPieceReader::~TextPieceReader() {
  if (m_fd >= 0) {
    close(m_fd);
  }
}

Status TextPieceReader::ReadFailure(int error) const {
  return Status::Failure(m_path + ": " + std::strerror(error));
}

Status TextPieceReader::Open(const std::string& path) {
  m_path = path;
  m_fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (m_fd < 0) {
    return ReadFailure(errno);
  }
  struct stat info {};
  if (fstat(m_fd, &info) != 0) {
    return ReadFailure(errno);
  }
  if (S_ISDIR(info.st_mode)) {
    return ReadFailure(EISDIR);
  }
  if (!S_ISREG(info.st_mode)) {
    return Status::Failure(path + ": not a regular file");
  }
  m_raw.resize(kMostCarried + kBlockSize);
  return Scan();
}

Status TextPieceReader::Scan() {
  Utf8Checker checker;
  std::size_t lineLength = 0;
  for (;;) {
    const ssize_t n = ReadSome(m_fd, m_raw.data(), kBlockSize);
    if (n < 0) {
      return ReadFailure(errno);
    }
    if (n == 0) {
      break;
    }
    const char* block = m_raw.data();
    const auto size = static_cast<std::size_t>(n);
    checker.Feed(block, size);
    const char* p = block;
    const char* end = block + size;
    while (const void* found = std::memchr(p, '\n', static_cast<std::size_t>(end - p))) {
      const auto* lineFeed = static_cast<const char*>(found);
      lineLength += static_cast<std::size_t>(lineFeed - p);
      m_pieceBound += lineLength / kLongestPiece + 1;
      lineLength = 0;
      p = lineFeed + 1;
    }
    lineLength += static_cast<std::size_t>(end - p);
  }
  // The unfinished last line, and the empty line that follows a final line feed.
  m_pieceBound += lineLength / kLongestPiece + 2;
  m_convert = checker.valid() && checker.sawNonAscii();
  if (lseek(m_fd, 0, SEEK_SET) != 0) {
    return ReadFailure(errno);
  }
  return Status::Ok();
}

bool TextPieceReader::Refill() {
  while (!m_failed && !m_atEnd) {
    // The bytes held back from the block before go just ahead of the new block.
    char* text = m_raw.data() + kMostCarried - m_carry;
    std::memcpy(text, m_carried, m_carry);
    const ssize_t n = ReadSome(m_fd, m_raw.data() + kMostCarried, kBlockSize);
    if (n < 0) {
      m_failed = true;
      m_status = ReadFailure(errno);
      return false;
    }
    const std::size_t filled = m_carry + static_cast<std::size_t>(n);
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
      m_converted = Utf8ToCp1252(std::string_view(text, usable));
      m_data = m_converted.data();
      m_length = m_converted.size();
    } else {
      m_data = text;
      m_length = usable;
    }
    m_position = 0;
    if (m_length > 0) {
      return true;
    }
  }
  return false;
}

bool TextPieceReader::Next(std::string& piece) {
  piece.clear();
  while (piece.size() < kLongestPiece) {
    if (m_position == m_length && !Refill()) {
      return !m_failed && !piece.empty();
    }
    const char* start = m_data + m_position;
    const std::size_t wanted = std::min(m_length - m_position, kLongestPiece - piece.size());
    if (const void* found = std::memchr(start, '\n', wanted)) {
      const auto taken = static_cast<std::size_t>(static_cast<const char*>(found) - start);
      piece.append(start, taken);
      m_position += taken + 1;
      return true;
    }
    piece.append(start, wanted);
    m_position += wanted;
  }
  return true;
}

}  // namespace pellimore
