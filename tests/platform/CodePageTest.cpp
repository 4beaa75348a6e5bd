/*
 * Checks the conversions between Windows-1252, Unicode and UTF-8 against tables, with sweeps over
 * all 256 byte values where a rule must hold for each of them. The single-character functions come
 * first, then the string conversions, then the pairing of small letters with capitals. Strings
 * with a zero byte inside are built with an explicit length, since a C string would end there.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/CodePage.h"

namespace pellimore {
namespace {

struct ByteCase {
  unsigned char byte;
  char32_t unicode;
};

// Bytes 0x81, 0x8D, 0x8F, 0x90 and 0x9D have no character in Windows-1252 and map to the control
// code of the same number, which lets them survive the round trip below.
const ByteCase kBytes[] = {
    {0x41, U'A'},   {0x00, 0x0000}, {0x80, 0x20AC}, {0x81, 0x0081}, {0x8A, 0x0160},
    {0x8D, 0x008D}, {0x8F, 0x008F}, {0x90, 0x0090}, {0x92, 0x2019}, {0x96, 0x2013},
    {0x9D, 0x009D}, {0x9F, 0x0178}, {0xA0, 0x00A0}, {0xE9, 0x00E9}, {0xFF, 0x00FF},
};

TEST(CodePage, BytesMapToTheirUnicodeCharacters) {
  for (const ByteCase& c : kBytes) {
    EXPECT_EQ(Cp1252ToUnicode(c.byte), c.unicode) << "byte " << int(c.byte);
  }
}

TEST(CodePage, EveryByteSurvivesTheRoundTrip) {
  for (int byte = 0; byte < 256; ++byte) {
    EXPECT_EQ(UnicodeToCp1252(Cp1252ToUnicode(static_cast<unsigned char>(byte))), byte);
  }
}

TEST(CodePage, CharactersWithoutAByteHaveNone) {
  // U+0080 and U+009F have no byte because 0x80 stands for the euro sign and 0x9F for U+0178.
  for (char32_t ch : {char32_t{0x0080}, char32_t{0x009F}, char32_t{0x0100}, char32_t{0x4E2D},
                      char32_t{0x1F600}}) {
    EXPECT_EQ(UnicodeToCp1252(ch), -1) << "U+" << std::hex << static_cast<unsigned>(ch);
  }
}

struct Utf8Case {
  const char* name;
  std::string bytes;
  bool valid;
};

// The refused entries include a slash spelt in two or three bytes, the surrogate U+D800 and a
// sequence for U+110000, one past the last code point.
const Utf8Case kUtf8[] = {
    {"empty", "", true},
    {"ascii", "plain text\n", true},
    {"two byte e acute", "caf\xC3\xA9", true},
    {"three byte euro", "\xE2\x82\xAC", true},
    {"four byte emoji", "\xF0\x9F\x98\x80", true},
    {"nul byte", std::string("a\0b", 3), true},
    {"latin1 e acute", "caf\xE9", false},
    {"lone continuation", "\x80", false},
    {"truncated at end", "ab\xC3", false},
    {"overlong slash", "\xC0\xAF", false},
    {"overlong three byte", "\xE0\x80\xAF", false},
    {"surrogate", "\xED\xA0\x80", false},
    {"beyond U+10FFFF", "\xF4\x90\x80\x80", false},
    {"lead byte F5", "\xF5\x80\x80\x80", false},
};

TEST(CodePage, RecognisesWellFormedUtf8) {
  for (const Utf8Case& c : kUtf8) {
    EXPECT_EQ(IsValidUtf8(c.bytes), c.valid) << c.name;
  }
}

struct ConvertCase {
  const char* name;
  std::string input;
  std::string expected;
};

// A character with no byte gives one question mark, however many bytes it took: the three before
// "x" give "?x". A sequence cut off at the end also gives one.
const ConvertCase kToCp1252[] = {
    {"ascii", "abc", "abc"},
    {"accents and euro", "caf\xC3\xA9 \xE2\x82\xAC", "caf\xE9 \x80"},
    {"curly quote", "\xE2\x80\x99", "\x92"},
    {"no byte for it",
     "\xE4\xB8\xAD"
     "x",
     "?x"},
    {"emoji", "\xF0\x9F\x98\x80", "?"},
    {"broken sequence", "a\xC3", "a?"},
};

TEST(CodePage, ConvertsUtf8ToCp1252) {
  for (const ConvertCase& c : kToCp1252) {
    EXPECT_EQ(Utf8ToCp1252(c.input), c.expected) << c.name;
  }
}

TEST(CodePage, ConvertsCp1252ToUtf8) {
  EXPECT_EQ(Cp1252ToUtf8("caf\xE9 \x80\x9F"), "caf\xC3\xA9 \xE2\x82\xAC\xC5\xB8");
  EXPECT_EQ(Cp1252ToUtf8(std::string("a\0b", 3)), std::string("a\0b", 3));
}

const ConvertCase kFileText[] = {
    {"ascii is kept", "plain\n", "plain\n"},
    {"utf8 is converted", "ni\xC3\xB1o\n", "ni\xF1o\n"},
    {"latin1 bytes are kept", "ni\xF1o\n", "ni\xF1o\n"},
    {"one bad byte keeps all", "\xC3\xA9 and \xE9", "\xC3\xA9 and \xE9"},
    {"nul bytes are kept", std::string("\xC3\xA9\0", 3), std::string("\xE9\0", 2)},
};

// The text is converted only if all of it is valid UTF-8. In the fourth case the first two bytes
// alone would become 0xE9, but the stray 0xE9 at the end leaves the whole text as it was.
TEST(CodePage, DecodesFileTextByItsWholeContent) {
  for (const ConvertCase& c : kFileText) {
    EXPECT_EQ(DecodeFileText(c.input), c.expected) << c.name;
  }
}

TEST(CodePage, LettersPairWithTheirCapitals) {
  struct Pair {
    const char* name;
    unsigned char small;
    unsigned char capital;
  };
  // No single offset pairs them: 0xE9 and 0xC9 differ by 0x20, 0x9A and 0x8A by 0x10, and 0xFF
  // pairs with 0x9F.
  const Pair kPairs[] = {
      {.name = "a", .small = 'a', .capital = 'A'},
      {.name = "z", .small = 'z', .capital = 'Z'},
      {.name = "e acute", .small = 0xE9, .capital = 0xC9},
      {.name = "thorn", .small = 0xFE, .capital = 0xDE},
      {.name = "s caron", .small = 0x9A, .capital = 0x8A},
      {.name = "oe", .small = 0x9C, .capital = 0x8C},
      {.name = "z caron", .small = 0x9E, .capital = 0x8E},
      {.name = "y diaeresis", .small = 0xFF, .capital = 0x9F},
  };
  for (const Pair& pair : kPairs) {
    SCOPED_TRACE(pair.name);
    EXPECT_EQ(Cp1252Capital(pair.small), pair.capital);
    EXPECT_EQ(Cp1252SmallLetter(pair.capital), pair.small);
  }
  // No case: a digit (1), sharp s and micro (capitals Windows-1252 lacks), and the two signs
  // among the letters.
  for (const unsigned char ch : {0x31, 0xDF, 0xB5, 0xD7, 0xF7}) {
    // Cp1252Capital answers 0 for no capital, while Cp1252SmallLetter returns the byte unchanged.
    EXPECT_EQ(Cp1252Capital(ch), 0) << int{ch};
    EXPECT_EQ(Cp1252SmallLetter(ch), ch) << int{ch};
  }
  for (int code = 0; code < 256; ++code) {
    const auto ch = static_cast<unsigned char>(code);
    if (const unsigned char capital = Cp1252Capital(ch); capital != 0) {
      EXPECT_EQ(Cp1252SmallLetter(capital), ch) << code;
    }
  }
}

}  // namespace
}  // namespace pellimore
