// Feeds arbitrary bytes to the reading of an exercise's description and counts, and
// compares them with a plain count over the whole converted file.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "choice/ExerciseLibrary.h"
#include "exercise/LineList.h"
#include "exercise/TextPieceReader.h"
#include "exercise/TypingExercise.h"
#include "fuzz/FuzzSupport.h"
#include "platform/TextFile.h"

using namespace pellimore;

namespace {

// The block in which the reader reads a file larger than it.
constexpr std::size_t kReaderBlock = 256 * 1024;

PELLIMORE_FUZZ_REFERENCE inline bool IsWordByte(char byte) {
  return IsWordChar(static_cast<unsigned char>(byte));
}

// The rule spelt out byte by byte: the separator is the first '=' that begins a piece of a
// line (every 255 bytes of it), the rest of that piece is skipped, and the bytes after it are
// counted.
PELLIMORE_FUZZ_REFERENCE ExerciseInfo CountPlainly(std::string_view file) {
  const std::string text = DecodeTextFile(file);
  constexpr std::size_t kPiece = TextPieceReader::kLongestPiece;
  ExerciseInfo info;
  std::size_t column = 0;
  std::size_t separator = std::string::npos;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '=' && column % kPiece == 0) {
      separator = i;
      break;
    }
    column = text[i] == '\n' ? 0 : column + 1;
  }
  info.description = text.substr(0, separator);
  if (separator == std::string::npos) {
    return info;
  }
  info.hasSeparator = true;
  std::size_t at = separator + 1;
  for (std::size_t taken = 1; at < text.size(); ++at) {
    if (text[at] == '\n' || ++taken == kPiece) {
      ++at;
      break;
    }
  }
  // Counted in locals over the bytes: a padded input has a quarter of a megabyte of them.
  const char* const end = text.data() + text.size();
  bool inWord = false;
  char previous = 0;
  std::int32_t lines = 0;
  std::int32_t words = 0;
  std::int32_t crBeforeLf = 0;
  for (const char* byte = text.data() + std::min(at, text.size()); byte < end; ++byte) {
    lines += *byte == '\n';
    crBeforeLf += previous == '\r' && *byte == '\n';
    const bool wordByte = IsWordByte(*byte);
    words += wordByte && !inWord;
    inWord = wordByte;
    previous = *byte;
  }
  info.characters = static_cast<std::int32_t>(text.size() - std::min(at, text.size()));
  info.lines = lines;
  info.words = words;
  info.charactersToType = info.characters - lines - crBeforeLf;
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
  fuzz::Check(info.hasSeparator == expected.hasSeparator, "the separator differs");
  fuzz::Check(info.charactersToType == expected.charactersToType, "the characters to type differ");
  // One reading: the choice finds text to type exactly where the exercise's reader loads it.
  MemorySource again = input.Source();
  CLineList lines;
  const Status loaded = lines.ReadText(again);
  fuzz::Check(loaded.ok() == info.hasSeparator, "the reader disagrees on the separator");
  fuzz::Check(!loaded.ok() || lines.TotalChars() == info.charactersToType,
              "the reader loads other characters");
  return 0;
}
