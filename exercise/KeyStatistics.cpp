#include "exercise/KeyStatistics.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string_view>

namespace pellimore {
namespace {

bool HasRecord(int code) {
  return code >= 0 && code < kRecordedCodes;
}

}  // namespace

void CharCounts::Increment(int code) {
  if (HasRecord(code)) {
    ++m_counts[static_cast<std::size_t>(code)];
  }
}

void KeyRecord::AddCorrect(std::optional<std::int32_t> interval) {
  ++m_correct;
  if (!interval) {
    ++m_untimed;
    return;
  }
  // A sum that would pass the largest 32-bit value stays there rather than wrapping into
  // a negative time.
  const std::int64_t sum = static_cast<std::int64_t>(m_totalTime) + *interval;
  constexpr std::int64_t kMost = std::numeric_limits<std::int32_t>::max();
  constexpr std::int64_t kLeast = std::numeric_limits<std::int32_t>::min();
  m_totalTime = static_cast<std::int32_t>(sum > kMost ? kMost : sum < kLeast ? kLeast : sum);
}

void KeyRecord::AddError(int previous, int typed, const std::string& word) {
  ++m_errors;
  m_typedInstead.Increment(typed);
  m_typedBefore.Increment(previous);
  AddWord(word);
}

void KeyRecord::AddWord(const std::string& word) {
  if (word.empty()) {
    return;
  }
  // The list is at most kMaxKeyWords short words, so looking through it stays cheap.
  const auto words = std::count(m_wordList.begin(), m_wordList.end(), ',') - 1;
  if (words >= kMaxKeyWords) {
    return;
  }
  // The commas on both sides make only a whole entry match: "the" is not in ",there,".
  const std::string_view kept = std::string_view(word).substr(0, kMaxWordBytes);
  std::string entry = ",";
  entry += kept;
  entry += ',';
  if (m_wordList.find(entry) == std::string::npos) {
    m_wordList += kept;
    m_wordList += ',';
  }
}

void CKeyStatistics::RecordCorrect(int code, std::optional<std::int32_t> interval) {
  if (HasRecord(code)) {
    m_records[static_cast<std::size_t>(code)].AddCorrect(interval);
  }
}

void CKeyStatistics::RecordError(int expected, int previous, int typed, const std::string& word) {
  if (HasRecord(expected)) {
    m_records[static_cast<std::size_t>(expected)].AddError(previous, typed, word);
  }
}

}  // namespace pellimore
