// The code-page rules that every reader and the keyboard go through: any bytes, taken as
// Windows-1252, survive the trip to UTF-8 and back; UTF-8 is told apart from other bytes as
// a strict decoder would; and key presses map to the byte that stands for them.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/FuzzSupport.h"
#include "platform/CodePage.h"

using namespace pellimore;

namespace {

// A plain strict UTF-8 check: shortest forms only, no surrogates, nothing above U+10FFFF.
bool StrictUtf8(std::string_view bytes) {
  std::size_t i = 0;
  while (i < bytes.size()) {
    const auto lead = static_cast<unsigned char>(bytes[i]);
    int length = 0;
    char32_t value = 0;
    if (lead < 0x80) {
      ++i;
      continue;
    } else if ((lead & 0xE0) == 0xC0) {
      length = 2, value = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
      length = 3, value = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
      length = 4, value = lead & 0x07;
    } else {
      return false;
    }
    if (i + static_cast<std::size_t>(length) > bytes.size()) {
      return false;
    }
    for (int k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(bytes[i + static_cast<std::size_t>(k)]);
      if ((next & 0xC0) != 0x80) {
        return false;
      }
      value = (value << 6) | (next & 0x3F);
    }
    constexpr char32_t kShortest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (value < kShortest[length] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
      return false;
    }
    i += static_cast<std::size_t>(length);
  }
  return true;
}

bool HasNonAscii(std::string_view bytes) {
  for (char byte : bytes) {
    if (static_cast<unsigned char>(byte) >= 0x80) {
      return true;
    }
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);

  const bool valid = IsValidUtf8(bytes);
  fuzz::Check(valid == StrictUtf8(bytes), "IsValidUtf8 disagrees with a strict decoder");

  const std::string asUtf8 = Cp1252ToUtf8(bytes);
  fuzz::Check(IsValidUtf8(asUtf8), "Windows-1252 text made invalid UTF-8");
  fuzz::Check(Utf8ToCp1252(asUtf8) == bytes, "a byte lost on the way to UTF-8 and back");

  const std::string decoded = DecodeFileText(bytes);
  if (valid && HasNonAscii(bytes)) {
    fuzz::Check(decoded == Utf8ToCp1252(bytes), "UTF-8 file text left unconverted");
    fuzz::Check(decoded.size() <= bytes.size(), "conversion made the text longer");
  } else {
    fuzz::Check(decoded == bytes, "non-UTF-8 file text changed");
  }

  // Whatever the bytes, the conversion takes them without reading past them.
  const std::string lenient = Utf8ToCp1252(bytes);
  fuzz::Check(lenient.size() <= bytes.size(), "lenient conversion made the text longer");

  for (std::size_t i = 0; i + 3 < size; i += 4) {
    const char32_t key = static_cast<char32_t>(data[i] | (data[i + 1] << 8) | (data[i + 2] << 16) |
                                               ((data[i + 3] & 0x1F) << 24));
    const int byte = UnicodeToCp1252(key);
    fuzz::Check(byte >= -1 && byte <= 255, "a key mapped outside a byte");
    if (byte >= 0) {
      fuzz::Check(Cp1252ToUnicode(static_cast<unsigned char>(byte)) == key,
                  "a key does not come back from its byte");
    }
  }
  return 0;
}
