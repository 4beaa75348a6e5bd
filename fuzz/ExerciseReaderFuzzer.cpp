// Feeds arbitrary bytes to the loading of an exercise file.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "exercise/TypingExercise.h"
#include "fuzz/FuzzSupport.h"

using namespace pellimore;

namespace {

// Longest piece the reader makes of one physical line.
constexpr int kLongestLine = 255;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::MemoryFile file(std::string_view(reinterpret_cast<const char*>(data), size));
  CTypingExercise exercise;
  exercise.LoadExercise(file.path());

  const CLineList& source = exercise.m_sourceLines;
  const CLineList& typed = exercise.m_typedLines;
  const int lines = source.GetLineCount();
  fuzz::Check(lines >= 0 && static_cast<std::size_t>(lines) <= size, "more lines than bytes");
  fuzz::Check(typed.GetLineCount() >= lines, "fewer typed lines than source lines");
  for (int i = 0; i < lines; ++i) {
    const std::string line = source.GetLine(i);
    fuzz::Check(static_cast<int>(line.size()) == source.GetLineLength(i), "length disagrees");
    fuzz::Check(line.size() <= kLongestLine, "a line longer than 255 bytes");
    fuzz::Check(line.find('\n') == std::string::npos, "a line holds its line feed");
  }
  for (int i = 0; i < typed.GetLineCount(); ++i) {
    fuzz::Check(typed.GetLineLength(i) == 0, "a typed line filled by loading");
  }
  fuzz::Check(source.GetLineLength(lines) == -1 && source.GetLine(lines) == "!",
              "the line after the last exists");
  fuzz::Check(exercise.GetProgress() == 0, "progress before any keystroke");
  fuzz::Check(!exercise.m_finished && exercise.m_startTime == 0, "loading started the exercise");
  return 0;
}
