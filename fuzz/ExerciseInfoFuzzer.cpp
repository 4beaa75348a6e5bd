// Feeds arbitrary bytes to the reading of an exercise's description and counts, and
// compares them with a plain count over the whole converted file.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "choice/ExerciseLibrary.h"
#include "fuzz/FuzzSupport.h"
#include "platform/TextFile.h"

using namespace pellimore;

namespace {

// The block in which the reader reads a file larger than it.
constexpr std::size_t kReaderBlock = 256 * 1024;

PELLIMORE_FUZZ_REFERENCE inline bool SeparatesWords(char byte) {
  return byte == ' ' || byte == '\n' || byte == ',' || byte == '.';
}

PELLIMORE_FUZZ_REFERENCE ExerciseInfo CountPlainly(std::string_view file) {
  const std::string text = DecodeTextFile(file);
  ExerciseInfo info;
  const std::size_t separator = text.find('=');
  info.description = text.substr(0, separator);
  if (separator == std::string::npos) {
    return info;
  }
  std::size_t at = text.find_first_not_of('=', separator);
  if (at == std::string::npos) {
    return info;
  }
  // Counted in locals over the bytes: a padded input has a quarter of a megabyte of them.
  const char* const end = text.data() + text.size();
  bool inWord = false;
  std::int32_t lines = 0;
  std::int32_t words = 0;
  for (const char* byte = text.data() + at + 1; byte < end; ++byte) {
    lines += *byte == '\n';
    const bool wordByte = !SeparatesWords(*byte);
    words += wordByte && !inWord;
    inWord = wordByte;
  }
  info.characters = static_cast<std::int32_t>(text.size() - (at + 1));
  info.lines = lines;
  info.words = words;
  return info;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fuzz::ReaderInput input = fuzz::PlaceAcrossBlocks(data, size, kReaderBlock);
  MemorySource source = input.Source();
  const ExerciseInfo info = ReadExerciseInfo(source);
  const ExerciseInfo expected = CountPlainly(input.bytes);

  fuzz::Check(info.status.ok(), "a readable exercise is reported unreadable");
  fuzz::Check(info.description == expected.description, "the description differs");
  fuzz::Check(info.characters == expected.characters, "the characters differ");
  fuzz::Check(info.lines == expected.lines, "the lines differ");
  fuzz::Check(info.words == expected.words, "the words differ");
  return 0;
}
