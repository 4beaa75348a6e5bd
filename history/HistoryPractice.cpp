#include "history/HistoryPractice.h"

#include <algorithm>
#include <memory>

#include "history/Progress.h"
#include "results/Course.h"

namespace pellimore {

namespace {

// A line of mistyped words is ended once it is longer than this, like the course's word
// lines.
constexpr std::size_t kWordLineLength = 40;

Status SumRecent(HistoryStore& store, CKeyStatistics& sum) {
  return SumKeyFigures(store, ExerciseFilter::All(), 0, kRecentExercises, sum);
}

// Every line of the text except the title lines, which start with a tab.
std::string WithoutTitleLines(const std::string& course) {
  std::string drills;
  std::size_t start = 0;
  while (start < course.size()) {
    std::size_t end = course.find('\n', start);
    end = end == std::string::npos ? course.size() : end + 1;
    if (course[start] != '\t') {
      drills.append(course, start, end - start);
    }
    start = end;
  }
  return drills;
}

std::string WordLines(const std::vector<MistypedWord>& words) {
  std::string lines;
  std::string line;
  for (const MistypedWord& word : words) {
    if (!line.empty()) {
      line += ' ';
    }
    line += word.word;
    if (line.size() >= kWordLineLength) {
      lines += line + '\n';
      line.clear();
    }
  }
  if (!line.empty()) {
    lines += line + '\n';
  }
  return lines;
}

// A practice asks only for keys a typist presses while typing text: a tab or control code
// that a history holds (typed in place of a letter, or from a damaged file) is left out.
std::string WithoutControlCodes(std::string text) {
  constexpr unsigned char kFirstPrintable = 0x20;
  constexpr unsigned char kDelete = 0x7F;
  std::erase_if(text, [](char c) {
    const auto code = static_cast<unsigned char>(c);
    return c != '\n' && (code < kFirstPrintable || code == kDelete);
  });
  return text;
}

// The typist presses the space bar at the end of a line, as between two words, so every
// line that another follows ends in the one space that joins them, and the last in none.
// Empty lines, which typing skips, are left out so that no line is a lone space.
std::string JoinedLines(const std::string& text) {
  std::string joined;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    std::size_t last = end;
    while (last > start && text[last - 1] == ' ') {
      --last;
    }
    if (last > start) {
      if (!joined.empty()) {
        joined.back() = ' ';
        joined += '\n';
      }
      joined.append(text, start, last - start);
      joined += '\n';
    }
    start = end + 1;
  }
  return joined;
}

}  // namespace

Status BuildCourseTextFromHistory(HistoryStore& store, const CKeyboardLayouts& layouts,
                                  std::mt19937& shuffle, std::string& course) {
  auto sum = std::make_unique<CKeyStatistics>();
  if (Status status = SumRecent(store, *sum); !status) {
    return status;
  }
  course = BuildCourseText(*sum, layouts, shuffle);
  return Status::Ok();
}

Status BuildPracticeText(HistoryStore& store, const CKeyboardLayouts& layouts,
                         std::mt19937& shuffle, std::string& text) {
  text.clear();
  ProgressData progress;
  if (Status status = ReadWeakSpots(store, ExerciseFilter::All(), progress); !status) {
    return status;
  }
  auto recent = std::make_unique<CKeyStatistics>();
  if (Status status = SumRecent(store, *recent); !status) {
    return status;
  }
  // Only the weakest keys keep their figures, so the course drills exactly those.
  auto weakest = std::make_unique<CKeyStatistics>();
  for (const WeakKey& key : progress.weakKeys) {
    weakest->m_records[key.code] = recent->m_records[key.code];
  }
  text = JoinedLines(
      WithoutControlCodes(WithoutTitleLines(BuildCourseText(*weakest, layouts, shuffle)) +
                          WordLines(progress.mistypedWords)));
  return Status::Ok();
}

}  // namespace pellimore
