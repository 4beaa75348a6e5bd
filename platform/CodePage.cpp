#include "platform/CodePage.h"

#include <array>
#include <cstdint>
#include <cstring>

namespace pellimore {
namespace {

// Bytes 0x80-0x9F of Windows-1252. The five bytes that it leaves undefined stand for the
// C1 control of the same number, so that every byte converts to Unicode and back.
constexpr std::array<char32_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 0x80
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 0x88
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 0x90
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 0x98
};

constexpr char kUnmappable = '?';

bool IsContinuation(unsigned char byte) {
  return (byte & 0xC0) == 0x80;
}

}  // namespace

std::size_t DecodeUtf8Char(std::string_view bytes, char32_t& ch) {
  const auto b0 = static_cast<unsigned char>(bytes[0]);
  if (b0 < 0x80) {
    ch = b0;
    return 1;
  }
  std::size_t length;
  char32_t lowest;
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    length = 2, ch = b0 & 0x1F, lowest = 0x80;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    length = 3, ch = b0 & 0x0F, lowest = 0x800;
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    length = 4, ch = b0 & 0x07, lowest = 0x10000;
  } else {
    return 0;
  }
  if (bytes.size() < length) {
    return 0;
  }
  for (std::size_t i = 1; i < length; ++i) {
    const auto b = static_cast<unsigned char>(bytes[i]);
    if (!IsContinuation(b)) {
      return 0;
    }
    ch = (ch << 6) | (b & 0x3F);
  }
  if (ch < lowest || ch > 0x10FFFF || (ch >= 0xD800 && ch <= 0xDFFF)) {
    return 0;
  }
  return length;
}

void AppendUtf8(std::string& out, char32_t ch) {
  if (ch < 0x80) {
    out += static_cast<char>(ch);
  } else if (ch < 0x800) {
    out += static_cast<char>(0xC0 | (ch >> 6));
    out += static_cast<char>(0x80 | (ch & 0x3F));
  } else if (ch < 0x10000) {
    out += static_cast<char>(0xE0 | (ch >> 12));
    out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (ch & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (ch >> 18));
    out += static_cast<char>(0x80 | ((ch >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (ch & 0x3F));
  }
}

int UnicodeToCp1252(char32_t ch) {
  if (ch < 0x80 || (ch >= 0xA0 && ch <= 0xFF)) {
    return static_cast<int>(ch);
  }
  for (std::size_t i = 0; i < kHighControls.size(); ++i) {
    if (kHighControls[i] == ch) {
      return static_cast<int>(0x80 + i);
    }
  }
  return -1;
}

char32_t Cp1252ToUnicode(unsigned char byte) {
  if (byte >= 0x80 && byte <= 0x9F) {
    return kHighControls[byte - 0x80];
  }
  return byte;
}

bool IsValidUtf8(std::string_view bytes) {
  Utf8Checker checker;
  checker.Feed(bytes.data(), bytes.size());
  return checker.valid();
}

void Utf8Checker::Feed(const char* data, std::size_t size) {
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

// The ranges of the second byte rule out overlong forms, surrogates and code points above
// U+10FFFF.
void Utf8Checker::Lead(unsigned char byte) {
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

std::string Utf8ToCp1252(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  std::size_t i = 0;
  while (i < utf8.size()) {
    // Runs of ASCII, most of any text, are the same bytes in both and copied as they are;
    // they are found eight bytes at a time, as the checker passes them.
    std::size_t ascii = i;
    for (std::uint64_t word = 0; ascii + 8 <= utf8.size(); ascii += 8) {
      std::memcpy(&word, utf8.data() + ascii, 8);
      if ((word & 0x8080808080808080ull) != 0) {
        break;
      }
    }
    while (ascii < utf8.size() && static_cast<unsigned char>(utf8[ascii]) < 0x80) {
      ++ascii;
    }
    out.append(utf8, i, ascii - i);
    i = ascii;
    if (i == utf8.size()) {
      break;
    }
    char32_t ch;
    std::size_t length = DecodeUtf8Char(utf8.substr(i), ch);
    if (length == 0) {
      // Not UTF-8 after all: one '?' for the byte, never a read past the end.
      out += kUnmappable;
      ++i;
      continue;
    }
    const int byte = UnicodeToCp1252(ch);
    out += byte < 0 ? kUnmappable : static_cast<char>(byte);
    i += length;
  }
  return out;
}

std::string Cp1252ToUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (char c : bytes) {
    AppendUtf8(out, Cp1252ToUnicode(static_cast<unsigned char>(c)));
  }
  return out;
}

std::string DecodeFileText(std::string_view bytes) {
  Utf8Checker checker;
  checker.Feed(bytes.data(), bytes.size());
  if (checker.valid() && checker.sawNonAscii()) {
    return Utf8ToCp1252(bytes);
  }
  return std::string(bytes);
}

// Windows-1252 keeps most letters in pairs 0x20 apart: a-z and the Latin-1 letters from
// 0xE0 (not the division sign, whose place among the capitals the multiplication sign has).
// Three capitals of 0x80-0x9F (Š, Œ, Ž) lie 0x10 below their small letters, and Ÿ stands
// apart from ÿ.
namespace {
constexpr unsigned char kLatin1CaseOffset = 0x20;
constexpr unsigned char kCaronCaseOffset = 0x10;
constexpr unsigned char kMultiplicationSign = 0xD7;
constexpr unsigned char kDivisionSign = 0xF7;
constexpr unsigned char kCapitalYDiaeresis = 0x9F;
constexpr unsigned char kSmallYDiaeresis = 0xFF;
}  // namespace

unsigned char Cp1252Capital(unsigned char ch) {
  if ((ch >= 'a' && ch <= 'z') || (ch >= 0xE0 && ch <= 0xFE && ch != kDivisionSign)) {
    return static_cast<unsigned char>(ch - kLatin1CaseOffset);
  }
  switch (ch) {
    case 0x9A:  // š
    case 0x9C:  // œ
    case 0x9E:  // ž
      return static_cast<unsigned char>(ch - kCaronCaseOffset);
    case kSmallYDiaeresis:
      return kCapitalYDiaeresis;
    default:
      return 0;
  }
}

unsigned char Cp1252SmallLetter(unsigned char ch) {
  if ((ch >= 'A' && ch <= 'Z') || (ch >= 0xC0 && ch <= 0xDE && ch != kMultiplicationSign)) {
    return static_cast<unsigned char>(ch + kLatin1CaseOffset);
  }
  switch (ch) {
    case 0x8A:  // Š
    case 0x8C:  // Œ
    case 0x8E:  // Ž
      return static_cast<unsigned char>(ch + kCaronCaseOffset);
    case kCapitalYDiaeresis:
      return kSmallYDiaeresis;
    default:
      return ch;
  }
}

}  // namespace pellimore
