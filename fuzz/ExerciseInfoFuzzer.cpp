// Feeds arbitrary bytes to the reading of an exercise's description and counts.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "choice/ExerciseLibrary.h"
#include "fuzz/FuzzSupport.h"

using namespace pellimore;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  fuzz::MemoryFile file(bytes);
  const ExerciseInfo info = ReadExerciseInfo(file.path());

  fuzz::Check(info.status.ok(), "a readable exercise is reported unreadable");
  fuzz::Check(info.description.find('=') == std::string::npos, "the description holds '='");
  fuzz::Check(info.characters >= 0 && static_cast<std::size_t>(info.characters) <= size,
              "more characters than bytes");
  fuzz::Check(info.lines >= 0 && info.lines <= info.characters, "more lines than characters");
  fuzz::Check(info.words >= 0 && info.words <= info.characters, "more words than characters");
  if (bytes.find('=') == std::string_view::npos) {
    fuzz::Check(info.characters == 0 && info.lines == 0 && info.words == 0,
                "counts without a separator");
  }
  return 0;
}
