#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace pellimore {

// The program works on Windows-1252 bytes. These convert at its edges: files that are
// UTF-8 are converted as they are read, key presses arrive as Unicode, and bytes are
// drawn as their Unicode characters.

// The byte that stands for the Unicode character in Windows-1252, or -1 when it has none.
int UnicodeToCp1252(char32_t ch);

// The Unicode character of a Windows-1252 byte. The five bytes that Windows-1252 leaves
// undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the C1 control of the same number.
char32_t Cp1252ToUnicode(unsigned char byte);

// True when the bytes are well-formed UTF-8 (no overlong forms, no surrogates).
bool IsValidUtf8(std::string_view bytes);

// Checks UTF-8 fed in blocks, as a file is read, carrying an unfinished sequence over the
// end of a block.
class Utf8Checker {
 public:
  void Feed(const char* data, std::size_t size);

  // The bytes fed so far are well-formed UTF-8 and end on a whole character.
  bool valid() const { return m_valid && m_needed == 0; }
  // A byte of 0x80 or above has been fed.
  bool sawNonAscii() const { return m_nonAscii; }

 private:
  void Lead(unsigned char byte);

  bool m_valid = true;
  bool m_nonAscii = false;
  int m_needed = 0;
  unsigned char m_low = 0x80;
  unsigned char m_high = 0xBF;
};

// Decodes the character at the start of non-empty `bytes`: its length in bytes, or 0 when
// they do not start with a well-formed UTF-8 character (overlong, surrogate, cut short).
std::size_t DecodeUtf8Char(std::string_view bytes, char32_t& ch);

// Appends the UTF-8 bytes of a character (at most U+10FFFF).
void AppendUtf8(std::string& out, char32_t ch);

// Converts UTF-8 text to Windows-1252; a character with no byte there becomes '?'.
// The input must be valid UTF-8.
std::string Utf8ToCp1252(std::string_view utf8);

// Converts Windows-1252 bytes to UTF-8.
std::string Cp1252ToUtf8(std::string_view bytes);

// The rule for text read from files: bytes that are valid UTF-8 and hold a non-ASCII
// character are converted to Windows-1252; anything else is taken byte for byte.
std::string DecodeFileText(std::string_view bytes);

// The capital of a Windows-1252 small letter, or 0 for a character that has none.
unsigned char Cp1252Capital(unsigned char ch);

// The small letter of a Windows-1252 capital, or the character itself for any other.
unsigned char Cp1252SmallLetter(unsigned char ch);

}  // namespace pellimore
