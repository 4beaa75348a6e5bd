// Feeds arbitrary bytes to the history as its file, and reads back everything the program
// reads from it: the Progress page, the export and the course and practice built from it.
// A file from anywhere may be refused, but must never crash the program or make it hand
// on figures it could not have stored.
//
// The export is made from every input that opens. The Progress page (with the word lists of
// every key read and summed, each within what a key keeps) is read on one input
// in kProgressShare and the practice built on one in kPracticeShare, chosen by the input:
// both sum the statistics of the recent exercises in tables of every character, a fresh
// quarter of a megabyte each, which took more time than all the rest of an input. Inputs
// run as files (a replay) take both.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <random>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "history/HistoryCsv.h"
#include "history/HistoryPractice.h"
#include "history/Progress.h"
#include "history/SqliteHistory.h"

using namespace pellimore;

namespace {

constexpr std::uint32_t kProgressShare = 4;
constexpr std::uint32_t kPracticeShare = 8;

CKeyboardLayouts OneLayout() {
  CKeyboardLayouts layouts;
  KeyboardLayout layout;
  layout.m_name = "Fuzz";
  layout.m_fingers[0] = "aqz";
  layout.m_fingers[3] = "frvtgb";
  layouts.m_entries.push_back(layout);
  layouts.m_count = 1;
  return layouts;
}

void CheckProgress(const ProgressData& progress) {
  fuzz::Check(
      progress.bestIndex >= -1 && progress.bestIndex < static_cast<int>(progress.points.size()),
      "the best point is not a point");
  fuzz::Check(progress.points.empty() == (progress.bestIndex == -1),
              "points without a best, or a best without points");
  fuzz::Check(progress.weakKeys.size() <= static_cast<std::size_t>(kWeakestKeysShown),
              "more weak keys than are shown");
  fuzz::Check(progress.mistypedWords.size() <= static_cast<std::size_t>(kMistypedWordsShown),
              "more mistyped words than are shown");
  for (std::size_t i = 0; i < progress.weakKeys.size(); ++i) {
    const WeakKey& key = progress.weakKeys[i];
    fuzz::Check(key.recent.presses() > 0, "a weak key that was never asked for");
    fuzz::Check(key.recent.errorRate >= 0 && key.recent.errorRate <= 1,
                "an error rate outside 0 to 1");
    fuzz::Check(key.recent.millisecondsPerPress >= 0, "a negative time per press");
    if (i > 0) {
      fuzz::Check(progress.weakKeys[i - 1].recent.errorRate >= key.recent.errorRate,
                  "weak keys out of order");
    }
  }
  for (const MistypedWord& word : progress.mistypedWords) {
    fuzz::Check(!word.word.empty() && word.word.find(',') == std::string::npos,
                "a mistyped word that is no word");
    fuzz::Check(word.exercises > 0 && word.exercises <= kRecentExercises,
                "a word counted in more exercises than were read");
  }
}

void CheckWordList(const std::string& list) {
  fuzz::Check(list.starts_with(',') && list.ends_with(','), "a word list without its commas");
  const auto words = std::count(list.begin(), list.end(), ',') - 1;
  fuzz::Check(words <= kMaxKeyWords, "more words for a key than it keeps");
  fuzz::Check(list.size() <= 1 + static_cast<std::size_t>(words) * (kMaxWordBytes + 1),
              "a word longer than a key keeps");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzz::NoteWhatIsRun(*argc, *argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::SilenceMessageBoxes();
  SqliteHistory store;
  // The bytes as the history file, read from memory as Open reads them from disk.
  if (!store.OpenCopyOf(std::string_view(reinterpret_cast<const char*>(data), size))) {
    return 0;
  }
  std::string csv;
  if (FormatHistoryCsv(store, csv)) {
    fuzz::Check(csv.starts_with("Date,"), "an export without its header");
  }
  const std::uint32_t hash = fuzz::InputHash(data, size);
  if (fuzz::InShare(hash, kProgressShare)) {
    ProgressData progress;
    if (ReadProgress(store, ExerciseFilter::All(), progress)) {
      CheckProgress(progress);
    }
    // However long a file's lists, a key never hands on more words than it keeps.
    store.ForEachKeyRecord(
        ExerciseFilter::All(), 0, kRecentExercises,
        [](std::int64_t, int, const KeyRecord& record) { CheckWordList(record.m_wordList); });
    auto sum = std::make_unique<CKeyStatistics>();
    if (SumKeyFigures(store, ExerciseFilter::All(), 0, kRecentExercises, *sum)) {
      for (const KeyRecord& record : sum->m_records) {
        CheckWordList(record.m_wordList);
      }
    }
  }
  if (fuzz::InShare(hash, kPracticeShare, 1)) {
    const CKeyboardLayouts layouts = OneLayout();
    std::mt19937 shuffle(1);
    std::string text;
    if (BuildPracticeText(store, layouts, shuffle, text)) {
      fuzz::Check(text.find('\t') == std::string::npos, "a title line in the practice text");
    }
  }
  return 0;
}
