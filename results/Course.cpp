#include "results/Course.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "platform/MessageBox.h"
#include "platform/SafeFile.h"
#include "platform/Translate.h"

namespace pellimore {

namespace {

constexpr unsigned char kSpaceKey = 32;
constexpr int kFirstRankedCharacter = 33;  // the space and control codes are never drilled
constexpr int kMinimumDrilledKeys = 6;
constexpr std::size_t kGroupSize = 4;
constexpr std::size_t kWordLineTrigger = 25;  // a word line is written once longer than this
constexpr std::size_t kWordLineMaximum = 40;
constexpr int kMinimumWordPasses = 2;
constexpr int kMinimumWordsForLines = 2;

// TRANSLATORS: a course file that could not be made; %d is the cause's code.
constexpr const char* kOpenFailed = N_("File could not be opened: %d\n");
constexpr const char* kWriteFailed = N_("File could not be written: %d\n");

// printf into a buffer, appended by the length of the text produced.
template <typename... Args>
void AppendFormatted(std::string& out, const char* format, Args... args) {
  char buffer[256];
  const int length = std::snprintf(buffer, sizeof buffer, format, args...);
  if (length > 0) {
    out.append(buffer, std::min<std::size_t>(static_cast<std::size_t>(length), sizeof buffer - 1));
  }
}

// The first four characters of a group of two to four, repeated as needed: ab gives abab,
// abc gives abca.
void GroupCharacters(const std::string& group, unsigned char g[kGroupSize]) {
  for (std::size_t i = 0; i < kGroupSize; ++i) {
    g[i] = static_cast<unsigned char>(group[i % group.size()]);
  }
}

// The groups of four of a ranking; a group is used only while it holds two characters.
std::vector<std::string> Groups(const std::string& ranking) {
  std::vector<std::string> groups;
  for (std::size_t j = 0; j + 1 < ranking.size(); j += kGroupSize) {
    groups.push_back(ranking.substr(j, kGroupSize));
  }
  return groups;
}

void WritePairLine(std::string& out, unsigned char k, unsigned char p) {
  // A key that no finger string lists (p is 0) has no partner: it is drilled alone.
  if (p == k || p == 0) {
    AppendFormatted(out, "%c %c %c %c %c %c %c\n", k, k, k, k, k, k, k);
  } else {
    AppendFormatted(out, "%c %c %c %c%c %c%c%c %c%c %c%c%c\n", k, k, k, p, k, p, k, p, k, p, p, k,
                    p);
  }
}

void WriteSubstitutionLines(std::string& out, unsigned char k, const std::string& ranking) {
  for (const std::string& group : Groups(ranking)) {
    unsigned char g[kGroupSize];
    GroupCharacters(group, g);
    AppendFormatted(out, "%c%c %c%c%c %c%c%c %c%c%c %c%c%c%c %c%c%c%c %c%c\n", g[0], k, g[1], k,
                    g[1], k, g[2], k, g[3], k, g[3], k, g[0], k, g[2], g[1], k, g[3], k, g[0], k);
  }
}

void WritePrecedingLines(std::string& out, unsigned char k, const std::string& ranking) {
  for (const std::string& group : Groups(ranking)) {
    unsigned char g[kGroupSize];
    GroupCharacters(group, g);
    AppendFormatted(out, "%c%c %c%c %c%c %c%c %c%c %c%c %c%c %c%c\n", g[0], k, g[1], k, g[2], k,
                    g[3], k, g[0], k, g[1], k, g[2], k, g[3], k);
  }
}

void WriteWordLines(std::string& out, const std::string& wordList, std::mt19937& shuffle) {
  if (wordList.size() < 2) {
    return;
  }
  const std::string words = wordList.substr(1);
  const int count = static_cast<int>(std::count(words.begin(), words.end(), ','));
  if (count < kMinimumWordsForLines) {
    return;
  }
  WordArray array(count);
  std::size_t start = 0;
  for (int i = 0; i < count; ++i) {
    const std::size_t comma = words.find(',', start);
    array.Set(i, words.substr(start, comma - start));
    start = comma + 1;
  }

  std::string line;
  bool written = false;
  for (int pass = 0; pass < kMinimumWordPasses || !written; ++pass) {
    for (int g = 0; g < count; ++g) {
      // The remainder of the engine's output, rather than a distribution, so that a seed
      // gives the same course with every standard library.
      array.Swap(g, static_cast<int>(shuffle() % static_cast<std::uint32_t>(count)));
    }
    for (int i = 0; i < count; ++i) {
      if (!line.empty()) {
        line += ' ';
      }
      line += array.Get(i);
      if (line.size() > kWordLineTrigger) {
        if (line.size() > kWordLineMaximum) {
          line.resize(kWordLineMaximum);
        }
        out += line;
        out += '\n';
        line.clear();
        written = true;
      }
    }
  }
  // Two or more words left over make one more line; a single word is dropped.
  if (!line.empty() && line.find(' ', 1) != std::string::npos) {
    out += line;
    out += '\n';
  }
}

}  // namespace

int RankProblemKeys(const CKeyStatistics& stats, std::string& keys) {
  RankedKeyList list;
  for (int code = 0; code < kRecordedCodes; ++code) {
    const KeyRecord& record = stats.m_records[code];
    if (static_cast<long long>(record.m_correct) + record.m_errors == 0) {
      continue;
    }
    const double a = record.m_correct;
    const double b = record.m_errors;
    const double c = record.m_totalTime;
    // With no correct press the error score is infinite and the time per press undefined
    // (NaN), which ranks these keys first, in ascending code order.
    const double score =
        record.m_correct != 0 ? b + b / a : std::numeric_limits<double>::infinity();
    const double second = record.m_correct != 0 ? c / a : std::numeric_limits<double>::quiet_NaN();
    list.Insert(static_cast<unsigned char>(code), static_cast<float>(score),
                static_cast<float>(second));
  }
  return list.GetKeyString(keys);
}

std::string RankCharacters(const CharCounts& counts) {
  RankedKeyList list;
  for (int code = kFirstRankedCharacter; code < kRecordedCodes; ++code) {
    if (counts.m_counts[code] > 0) {
      list.Insert(static_cast<unsigned char>(code), static_cast<float>(counts.m_counts[code]),
                  0.0f);
    }
  }
  std::string characters;
  list.GetKeyString(characters);
  return characters;
}

std::string BuildCourseText(const CKeyStatistics& stats, const CKeyboardLayouts& layouts,
                            std::mt19937& shuffle) {
  std::string keys;
  const int errorKeys = RankProblemKeys(stats, keys);
  const int drilled =
      std::min(std::max(errorKeys, kMinimumDrilledKeys), static_cast<int>(keys.size()));
  std::string out;
  for (int i = 0; i < drilled; ++i) {
    const auto k = static_cast<unsigned char>(keys[static_cast<std::size_t>(i)]);
    if (k == kSpaceKey) {
      continue;
    }
    const KeyRecord& record = stats.m_records[k];
    AppendFormatted(out, "\t%c\n", k);
    WritePairLine(out, k, layouts.FirstKeyOfFinger(k));
    WriteSubstitutionLines(out, k, RankCharacters(record.m_typedInstead));
    WritePrecedingLines(out, k, RankCharacters(record.m_typedBefore));
    WriteWordLines(out, record.m_wordList, shuffle);
  }
  return out;
}

Status WriteCourse(const CKeyStatistics& stats, const std::string& path,
                   const CKeyboardLayouts& layouts, std::mt19937& shuffle) {
  const FileWriteResult result =
      ReplaceFileContents(path, BuildCourseText(stats, layouts, shuffle));
  if (!result.status) {
    char message[256];
    std::snprintf(message, sizeof message, Translate(result.opened ? kWriteFailed : kOpenFailed),
                  FileCauseCode(result.error));
    ShowMessageBox(kAppTitle, message);
  }
  return result.status;
}

Status WriteCourse(const CKeyStatistics& stats, const std::string& path,
                   const CKeyboardLayouts& layouts) {
  std::random_device seed;
  std::mt19937 shuffle(seed());
  return WriteCourse(stats, path, layouts, shuffle);
}

}  // namespace pellimore
