#include "settings/Settings.h"

#include <cstddef>
#include <initializer_list>
#include <limits>

#include "platform/ByteSource.h"
#include "platform/TextFile.h"

namespace pellimore {
namespace {

// A line is read at most this many bytes at a time, line feed included; the rest of a
// longer line is read as the next line.
constexpr std::size_t kLinePiece = 255;
// Keys shorter than this are skipped before they are compared.
constexpr std::size_t kShortestKey = 2;
// What a negative font size is replaced by, in tenths of a point.
constexpr std::int32_t kFontSizeForNegative = 120;
constexpr char kCaretBarValue = '|';

bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') {
    return c - '0';
  }
  if (c >= 'a' && c <= 'f') {
    return c - 'a' + 10;
  }
  if (c >= 'A' && c <= 'F') {
    return c - 'A' + 10;
  }
  return -1;
}

std::size_t SkipSpace(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && IsSpace(text[i])) {
    ++i;
  }
  return i;
}

// A decimal number as "%d" reads it: white space, an optional sign, digits. A number
// beyond the 32-bit range is held at its end of the range.
bool ReadDecimal(std::string_view text, std::int32_t& value) {
  std::size_t i = SkipSpace(text);
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  const std::size_t firstDigit = i;
  std::int64_t number = 0;
  constexpr std::int64_t kLimit = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    if (number <= kLimit) {
      number = number * 10 + (text[i] - '0');
    }
  }
  if (i == firstDigit) {
    return false;
  }
  if (negative) {
    number = -number;
  }
  if (number > std::numeric_limits<std::int32_t>::max()) {
    number = std::numeric_limits<std::int32_t>::max();
  } else if (number < std::numeric_limits<std::int32_t>::min()) {
    number = std::numeric_limits<std::int32_t>::min();
  }
  value = static_cast<std::int32_t>(number);
  return true;
}

// A hexadecimal number as "%x" reads it: white space, an optional 0x or 0X, then hex
// digits up to the first other character. A number of more than 32 bits is held at
// 0xFFFFFFFF.
bool ReadHex(std::string_view text, Colour& value) {
  std::size_t i = SkipSpace(text);
  bool anyDigit = false;
  if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
    // The 0 of the prefix is a digit by itself when no hex digit follows ("0xg" reads 0).
    anyDigit = true;
    i += 2;
  }
  std::uint64_t number = 0;
  for (; i < text.size() && HexDigit(text[i]) >= 0; ++i) {
    anyDigit = true;
    if (number <= std::numeric_limits<Colour>::max()) {
      number = number * 16 + static_cast<std::uint64_t>(HexDigit(text[i]));
    }
  }
  if (!anyDigit) {
    return false;
  }
  value = number > std::numeric_limits<Colour>::max() ? std::numeric_limits<Colour>::max()
                                                      : static_cast<Colour>(number);
  return true;
}

bool SetColour(Colour& field, std::string_view value) {
  Colour read = 0;
  if (ReadHex(value, read)) {
    field = read;
    return true;
  }
  return false;
}

// A word of a key's value and the number it selects.
struct Word {
  std::string_view word;
  std::int32_t selects;
};

// Sets the field to the number of the word the value begins with; a value that begins
// with none of them leaves the field as it was.
void SetByWord(std::int32_t& field, std::string_view value, std::initializer_list<Word> words) {
  for (const Word& word : words) {
    if (value.starts_with(word.word)) {
      field = word.selects;
      return;
    }
  }
}

// A value beginning with "off" switches a feature off, one beginning with "on" switches it on;
// any other value leaves it as it was.
void SetOnOff(bool& field, std::string_view value) {
  if (value.starts_with("off")) {
    field = false;
  } else if (value.starts_with("on")) {
    field = true;
  }
}

// A decimal value from `lowest` to `highest`; anything else leaves the field as it was.
void SetInRange(std::int32_t& field, std::string_view value, std::int32_t lowest,
                std::int32_t highest) {
  std::int32_t number = 0;
  if (ReadDecimal(value, number) && number >= lowest && number <= highest) {
    field = number;
  }
}
}  // namespace

bool IsLanguageList(std::string_view value) {
  if (value.empty()) {
    return false;
  }
  for (const char ch : value) {
    const bool letterOrDigit =
        (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9');
    if (!letterOrDigit && ch != '_' && ch != '@' && ch != '.' && ch != ':' && ch != '-') {
      return false;
    }
  }
  return true;
}

bool WantsDarkColours(Theme theme, bool desktopIsDark) {
  switch (theme) {
    case Theme::kLight:
      return false;
    case Theme::kDark:
      return true;
    case Theme::kAuto:
      break;
  }
  return desktopIsDark;
}

void CSettings::UseColourSet(const ColourSet& set) {
  if (colours_set) {
    return;
  }
  col_bgnd = set.background;
  col_srce = set.source;
  col_good = set.good;
  col_bad = set.bad;
}

void CSettings::ApplyLine(std::string_view line) {
  // The line is a C string to the matcher: a NUL byte ends it.
  line = line.substr(0, line.find('\0'));

  // "%[^:]:%[^\n#]": a key of at least one byte before the first colon, then a value of
  // at least one byte up to the first line feed or '#'.
  const std::size_t colon = line.find(':');
  if (colon == std::string_view::npos || colon == 0) {
    return;
  }
  const std::string_view key = line.substr(0, colon);
  std::string_view value = line.substr(colon + 1);
  value = value.substr(0, value.find_first_of("\n#"));
  if (value.empty() || key.size() < kShortestKey) {
    return;
  }

  if (key == "font_name") {
    font_name = value;
  } else if (key == "font_size") {
    std::int32_t size = 0;
    if (ReadDecimal(value, size)) {
      font_size = size < 0 ? kFontSizeForNegative : size;
    }
  } else if (key == "other_pathname") {
    other_pathname = value;
  } else if (key == "filename") {
    SetByWord(filename, value, {{"username", 1}, {"date", 2}});
  } else if (key == "bigname") {
    if (value.starts_with("true")) {
      bigname = true;
    }
  } else if (key == "col_bgnd") {
    colours_set = SetColour(col_bgnd, value) || colours_set;
  } else if (key == "col_srce") {
    colours_set = SetColour(col_srce, value) || colours_set;
  } else if (key == "col_good") {
    colours_set = SetColour(col_good, value) || colours_set;
  } else if (key == "col_bad") {
    colours_set = SetColour(col_bad, value) || colours_set;
  } else if (key == "default_course") {
    SetByWord(default_course, value, {{"courses", 1}, {"desktop", 2}, {"other", 3}});
  } else if (key == "default_report") {
    SetByWord(default_report, value, {{"desktop", 2}, {"other", 3}});
  } else if (key == "col_caret") {
    SetColour(col_caret, value);
  } else if (key == "cursor_shape") {
    if (value.front() == kCaretBarValue) {
      cursor_shape = false;
    }
  } else if (key == "history") {
    SetOnOff(history, value);
  } else if (key == "keyboard") {
    SetOnOff(keyboard, value);
  } else if (key == "speech") {
    std::int32_t detail = static_cast<std::int32_t>(speech);
    SetByWord(detail, value, {{"off", 0}, {"key", 1}, {"word", 2}});
    speech = static_cast<SpeechDetail>(detail);
  } else if (key == "sound") {
    SetOnOff(sound, value);
  } else if (key == "practice_speed") {
    SetInRange(practice_speed, value, kSlowestPracticeSpeed, kFastestPracticeSpeed);
  } else if (key == "practice_accuracy") {
    SetInRange(practice_accuracy, value, kLowestPracticeAccuracy, kHighestPracticeAccuracy);
  } else if (key == "language") {
    if (IsLanguageList(value)) {
      language = value;
    }
  } else if (key == "theme") {
    if (value.starts_with("auto")) {
      theme = Theme::kAuto;
    } else if (value.starts_with("light")) {
      theme = Theme::kLight;
    } else if (value.starts_with("dark")) {
      theme = Theme::kDark;
    }
  } else if (key == "cursor_flash") {
    if (value.starts_with("no")) {
      cursor_flash = false;
    }
  }
}

Status CSettings::Load(const std::string& path) {
  FileSource file;
  if (Status opened = file.Open(path); !opened) {
    return opened;
  }
  return Load(file);
}

Status CSettings::Load(ByteSource& source) {
  return ReadLinePieces(source, kLinePiece, kMaxSettingsFileBytes, [this](LinePieces& pieces) {
    std::string_view piece;
    while (pieces.Next(piece)) {
      ApplyLine(piece);
    }
  });
}

}  // namespace pellimore
