#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/Status.h"
#include "platform/Translate.h"

namespace pellimore {

class ByteSource;

// A colour laid out 0x00BBGGRR: red in the lowest byte.
using Colour = std::uint32_t;

inline constexpr Colour RgbColour(int red, int green, int blue) {
  return static_cast<Colour>(red) | (static_cast<Colour>(green) << 8) |
         (static_cast<Colour>(blue) << 16);
}

// How much is spoken to a screen reader while typing (`speech:`): nothing of the program's
// own, the next character after every key, or the next word after every word.
enum class SpeechDetail : std::int32_t { kOff = 0, kKey = 1, kWord = 2 };
// Which colours the typing view, the keyboard guide and the charts take where config.txt
// sets none of its own: the desktop's choice (auto), or light or dark whatever it is.
enum class Theme { kAuto, kLight, kDark };

// The text colours of the typing view as one set.
struct ColourSet {
  Colour background = 0;
  Colour source = 0;  // still to type
  Colour good = 0;    // typed right
  Colour bad = 0;     // typed wrong
};

// The two sets the program ships. Each reads on its own ground (text at 4.5:1 or more) and
// keeps right, wrong and untyped text apart for red-green colour blind eyes too.
inline constexpr ColourSet kLightColours{.background = RgbColour(0xE3, 0xE3, 0xDD),
                                         .source = RgbColour(0x60, 0x60, 0x60),
                                         .good = RgbColour(0x00, 0x30, 0x7A),
                                         .bad = RgbColour(0xB8, 0x30, 0x00)};
inline constexpr ColourSet kDarkColours{.background = RgbColour(0x1E, 0x1F, 0x22),
                                        .source = RgbColour(0x90, 0x90, 0x90),
                                        .good = RgbColour(0x80, 0xC0, 0xFF),
                                        .bad = RgbColour(0xF0, 0x80, 0x30)};

// Whether the dark set is the one to use: as `theme` says, or for auto as the desktop is.
bool WantsDarkColours(Theme theme, bool desktopIsDark);

// The values of config.txt, one field per key, named as the key. Construction gives the
// defaults; Load reads a file over them.
class CSettings {
 public:
  CSettings() = default;

  // Reads the settings file at `path` line by line over the current values. A file that
  // cannot be opened leaves every field as it was and says why.
  Status Load(const std::string& path);

  // The same for the rest of a source (platform/ByteSource.h): a file or bytes in memory.
  Status Load(ByteSource& source);

  // Applies one line of the settings file ("key:value # comment"); a line that does not
  // fit the syntax, names no known key or holds no usable value changes nothing.
  void ApplyLine(std::string_view line);

  bool bigname = false;
  std::int32_t default_report = 0;
  std::string other_pathname;
  std::int32_t default_course = 0;
  std::int32_t filename = 0;
  bool cursor_flash = true;
  bool cursor_shape = true;
  Colour col_caret = 0x000000;
  Colour col_bad = 0x000000;
  Colour col_good = 0x000000;
  Colour col_srce = 0x000000;
  Colour col_bgnd = 0xDDE3E3;
  std::int32_t font_size = 140;
  std::string font_name = "MS San Serif";
  // Whether ended exercises are kept in the history file.
  bool history = true;
  // Whether the keyboard guide is shown while typing.
  bool keyboard = true;
  // What a screen reader is told while typing.
  SpeechDetail speech = SpeechDetail::kWord;
  // Whether a wrong key sounds (the desktop's error sound, the terminal's bell).
  bool sound = false;
  // Practice's target speed, in words of five characters a minute, and its accuracy gate,
  // in per cent: a letter is mastered at that speed with at most that share of errors.
  std::int32_t practice_speed = kDefaultPracticeSpeed;
  std::int32_t practice_accuracy = kDefaultPracticeAccuracy;

  // The language the program speaks ("de", "fr_FR", several joined by ':'), over the
  // environment's; empty: the environment's.
  std::string language;

  static constexpr std::int32_t kDefaultPracticeSpeed = 35;
  static constexpr std::int32_t kDefaultPracticeAccuracy = 95;
  // The values a learner can set; others leave the setting as it was.
  static constexpr std::int32_t kSlowestPracticeSpeed = 5;
  static constexpr std::int32_t kFastestPracticeSpeed = 200;
  static constexpr std::int32_t kLowestPracticeAccuracy = 50;
  static constexpr std::int32_t kHighestPracticeAccuracy = 100;
  Theme theme = Theme::kAuto;
  // Whether a line of config.txt set one of col_bgnd, col_srce, col_good and col_bad: then
  // those colours are the user's and no theme replaces them.
  bool colours_set = false;

  // The set's colours in place of the four text colours, unless config.txt set its own.
  void UseColourSet(const ColourSet& set);
};

// Whether `value` can name languages: locale names ("de", "pt_BR", "sr@latin", "de_DE.UTF-8")
// joined by ':'.
bool IsLanguageList(std::string_view value);

// The name of the settings file beside the executable.
inline constexpr const char* kSettingsFileName = "config.txt";

// String 102: shown when config.txt or fingers.txt cannot be opened; the program then
// ends with exit status 1.
inline constexpr const char* kImportantFileMissing =
    N_("Could not find an important file (config file)- exiting");
inline constexpr int kImportantFileMissingStatus = 1;

}  // namespace pellimore
