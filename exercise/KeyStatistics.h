#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace pellimore {

// Number of character codes that have per-character figures: every byte, 0 to 255, so that
// accented letters count like any other key.
inline constexpr int kRecordedCodes = 256;

// The most distinct words a key keeps (see KeyRecord::AddWord), and the longest word, in
// bytes: what a report or a course shows of a key, and no record grows past it.
inline constexpr int kMaxKeyWords = 50;
inline constexpr std::size_t kMaxWordBytes = 255;

// One counter for each character code.
class CharCounts {
 public:
  // Adds one to the counter of the code; codes outside 0..255 are ignored.
  void Increment(int code);

  std::array<std::int32_t, kRecordedCodes> m_counts{};
};

// The figures of one character, the character the text expected at the keystroke.
class KeyRecord {
 public:
  // A correct keystroke on this character, `interval` milliseconds after the previous
  // correct keystroke. The first of the exercise and the first after a Backspace have no
  // keystroke before them to be timed from: they come with no interval, add 0 to
  // m_totalTime and are counted in m_untimed as well as m_correct.
  void AddCorrect(std::optional<std::int32_t> interval);

  // A wrong keystroke while this character was expected: `typed` was typed instead,
  // `previous` had been typed just before (0 for none), inside `word` of the text.
  void AddError(int previous, int typed, const std::string& word);

  // Adds the word to m_wordList unless it is empty, already there as a whole entry, or the
  // list holds kMaxKeyWords words already. A word longer than kMaxWordBytes is cut to it.
  void AddWord(const std::string& word);

  std::int32_t m_correct = 0;
  std::int32_t m_errors = 0;
  std::int32_t m_totalTime = 0;
  // Of m_correct, the keystrokes that had no time (see AddCorrect): the mean time per
  // press is m_totalTime over the others.
  std::int32_t m_untimed = 0;
  CharCounts m_typedBefore;
  CharCounts m_typedInstead;
  // The distinct words in which this character was mistyped, in the order of their first
  // error, each followed by a comma, after a leading comma: ",word1,word2,".
  std::string m_wordList = ",";
};

// The error count of an exercise and the record of every character code.
class CKeyStatistics {
 public:
  // Records a correct keystroke on `code`, with no interval when it has none (see
  // KeyRecord::AddCorrect); codes outside 0..255 change nothing.
  void RecordCorrect(int code, std::optional<std::int32_t> interval);

  // Records a wrong keystroke in the record of `expected`; codes outside 0..255 change no
  // record. The caller has already raised m_errorCount.
  void RecordError(int expected, int previous, int typed, const std::string& word);

  std::int32_t m_errorCount = 0;
  std::array<KeyRecord, kRecordedCodes> m_records{};
};

}  // namespace pellimore
