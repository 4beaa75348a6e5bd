// Feeds arbitrary bytes to the loading of an exercise file and compares the lines with a
// plain reading of the whole file: convert it as a whole, drop the carriage returns before
// line feeds, and cut it as a text-mode line reader with a 256-byte buffer would.
//
// The conversion is DecodeTextFile, the rule of every reader of the program's own files:
// a byte-order mark in front of a valid UTF-8 file is dropped, so that a separator line
// right after it is found. Decoding with the bare code-page rule (DecodeFileText) would
// keep the mark and expect no separator where the loader rightly finds one.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "exercise/LineList.h"
#include "fuzz/FuzzSupport.h"
#include "platform/TextFile.h"

using namespace pellimore;

namespace {

// The block in which the reader reads a file larger than it.
constexpr std::size_t kReaderBlock = 64 * 1024;

constexpr std::size_t kLongestPiece = 255;

// The lines are views of `text`: a copy of each would cost more than reading it. Filled
// in place, as a move could leave the views behind.
struct ExpectedText {
  ExpectedText() = default;
  ExpectedText(const ExpectedText&) = delete;
  ExpectedText& operator=(const ExpectedText&) = delete;

  bool separator = false;
  std::string text;
  std::vector<std::string_view> lines;
};

PELLIMORE_FUZZ_REFERENCE void ReadPlainly(std::string_view file, ExpectedText& expected) {
  const std::string decoded = DecodeTextFile(file);
  std::string& text = expected.text;
  text.reserve(decoded.size());
  for (std::size_t from = 0; from < decoded.size();) {
    const std::size_t pair = decoded.find("\r\n", from);
    const std::size_t stop = pair == std::string::npos ? decoded.size() : pair;
    text.append(decoded, from, stop - from);
    from = pair == std::string::npos ? stop : pair + 1;  // keep the line feed
  }
  std::size_t at = 0;
  bool atEnd = false;
  // As fgets: false when nothing is left; the end is met when a piece runs out of text.
  auto next = [&](std::string_view& piece) PELLIMORE_FUZZ_REFERENCE {
    if (at >= text.size()) {
      atEnd = true;
      return false;
    }
    const std::size_t feed = text.find('\n', at);
    const std::size_t stop = feed == std::string::npos ? text.size() : feed;
    const std::size_t length = std::min(stop - at, kLongestPiece);
    piece = std::string_view(text).substr(at, length);
    at += length;
    if (length < kLongestPiece) {
      if (at < text.size()) {
        ++at;  // the line feed
      } else {
        atEnd = true;
      }
    }
    return true;
  };
  std::string_view piece;
  while (next(piece)) {
    if (!piece.empty() && piece[0] == '=') {
      expected.separator = true;
      break;
    }
  }
  if (!expected.separator) {
    return;
  }
  while (!atEnd) {
    expected.lines.emplace_back();
    if (next(piece)) {
      expected.lines.back() = piece;
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fuzz::ReaderInput input = fuzz::PlaceAcrossBlocks(data, size, kReaderBlock);
  MemorySource file = input.Source();
  // The lines alone, as LoadExercise reads them: a whole exercise holds the statistics of
  // every code, half a megabyte to clear per input. What loading adds (a typed line for
  // every line, nothing started) is checked by the keystroke target on every input.
  CLineList source;
  const Status status = source.ReadText(file);
  ExpectedText expected;
  ReadPlainly(input.bytes, expected);

  fuzz::Check(status.ok() == expected.separator, "the status disagrees about the separator");
  fuzz::Check(status.ok() || !status.reason().empty(), "a failure without a reason");
  fuzz::Check(static_cast<std::size_t>(source.GetLineCount()) == expected.lines.size(),
              "a different number of lines");
  // Views of the lines, not copies: GetLine is LineView copied, asked below.
  for (int i = 0; i < source.GetLineCount(); ++i) {
    fuzz::Check(source.LineView(i) == expected.lines[static_cast<std::size_t>(i)],
                "a line differs from the plain reading");
    fuzz::Check(source.GetLineLength(i) == static_cast<int>(source.LineView(i).size()),
                "a length disagrees with its line");
  }
  const int lines = source.GetLineCount();
  fuzz::Check(lines == 0 || source.GetLine(lines - 1) == source.LineView(lines - 1),
              "a copy of a line differs from the line");
  fuzz::Check(source.GetLineLength(lines) == -1 && source.GetLine(lines) == "!",
              "the line after the last exists");
  return 0;
}
