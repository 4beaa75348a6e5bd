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
