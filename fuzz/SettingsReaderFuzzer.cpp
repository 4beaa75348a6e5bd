// Feeds arbitrary bytes to the reader of config.txt, from memory.

#include <cstddef>
#include <cstdint>

#include "fuzz/FuzzSupport.h"
#include "settings/Settings.h"

using namespace pellimore;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  MemorySource file = fuzz::WholeInput(data, size);
  CSettings settings;
  fuzz::Check(settings.Load(file).ok(), "a readable settings file is reported unreadable");

  // The value of a line stops at the first line feed or '#', so neither can reach a field.
  for (const std::string* text : {&settings.font_name, &settings.other_pathname}) {
    fuzz::Check(text->find_first_of("\n#") == std::string::npos, "text field holds '\\n' or '#'");
  }
  fuzz::Check(settings.font_size >= 0, "negative font size kept");
  fuzz::Check(
      settings.default_report == 0 || settings.default_report == 2 || settings.default_report == 3,
      "default_report outside 0, 2, 3");
  fuzz::Check(settings.default_course >= 0 && settings.default_course <= 3,
              "default_course outside 0..3");
  fuzz::Check(settings.filename >= 0 && settings.filename <= 2, "filename outside 0..2");
  return 0;
}
