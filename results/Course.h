#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "exercise/KeyStatistics.h"
#include "platform/Status.h"
#include "settings/KeyboardLayouts.h"

namespace pellimore {

// A bounded list of (key, score, second score) kept in descending order of score, then of
// second score; among entries equal in both, the one inserted later comes first.
class RankedKeyList {
 public:
  // Room for every character code, so that no key asked for is ever left out.
  static constexpr int kCapacity = kRecordedCodes;

  // Inserts in order; ignored once the list holds kCapacity entries. A NaN second score
  // compares false, so such an entry goes after every entry of equal score.
  void Insert(unsigned char key, float score, float second);

  // Sets `keys` to every entry's key in list order and returns the index of the first
  // entry whose score is 0 (the number of entries when none is).
  int GetKeyString(std::string& keys) const;

  int size() const { return m_count; }

 private:
  struct Entry {
    unsigned char key;
    float score;
    float second;
  };
  Entry m_entries[kCapacity] = {};
  int m_count = 0;
};

// An array of strings whose size is fixed at creation. An index out of range shows
// "STRING OUT OF RANGE!!!"; Get then yields "bad string" and Set and Swap change nothing.
class WordArray {
 public:
  explicit WordArray(int count);

  std::string Get(int index) const;
  void Set(int index, std::string word);
  void Swap(int first, int second);

 private:
  bool InRange(long long index) const;
  std::vector<std::string> m_words;
};

// Ranks every code that was asked for (correct + errors > 0) by error score
// (errors + errors / correct), then mean time per press. `keys` receives them in ranked
// order; the result is the number of keys with at least one error.
int RankProblemKeys(const CKeyStatistics& stats, std::string& keys);

// The codes from 33 up counted in the table, most frequent first, equal counts in descending
// code order.
std::string RankCharacters(const CharCounts& counts);

// The course text (Windows-1252, LF line ends) for the problem keys. `shuffle` orders the
// word lines; the pair drill uses the current layout of `layouts`.
std::string BuildCourseText(const CKeyStatistics& stats, const CKeyboardLayouts& layouts,
                            std::mt19937& shuffle);

// Writes the course to `path` through a temporary file beside it, so that a failure never
// leaves a half-written file nor destroys an earlier one. When the file cannot be created,
// shows "File could not be opened: %d\n" with the cause code; when writing fails (a full
// disk), "File could not be written: %d\n". The status carries the reason either way.
Status WriteCourse(const CKeyStatistics& stats, const std::string& path,
                   const CKeyboardLayouts& layouts, std::mt19937& shuffle);

// As above, with a shuffle seeded at random.
Status WriteCourse(const CKeyStatistics& stats, const std::string& path,
                   const CKeyboardLayouts& layouts);

}  // namespace pellimore
