/*
 * Works out a learner's progress from the records a HistoryStore hands to callbacks. ReadProgress
 * clears the result, collects the points and the best of them, then passes on to ReadWeakSpots,
 * which sums two adjoining windows of exercises and ranks the keys of the newer against the older.
 * The mistyped words come from another pass over the newer window. The first failing read ends the
 * chain and its status is returned, with the results gathered until then left in place.
 */
#include "history/Progress.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_set>
#include <vector>

namespace pellimore {

namespace {

// Error rates closer than this (half a percentage point) count as holding steady.
constexpr double kSteadyErrorRate = 0.005;

// The sum is made in 64 bits, where two 32-bit values cannot overflow, and then capped: 2147483000
// + 1000 gives 2147483647. Only the upper end is capped, which is enough for values that are not
// negative.
std::int32_t SaturatingAdd(std::int32_t a, std::int32_t b) {
  const std::int64_t sum = static_cast<std::int64_t>(a) + b;
  return static_cast<std::int32_t>(
      std::min<std::int64_t>(sum, std::numeric_limits<std::int32_t>::max()));
}

void AddCounts(CharCounts& into, const CharCounts& from) {
  for (std::size_t code = 0; code < into.m_counts.size(); ++code) {
    into.m_counts[code] = SaturatingAdd(into.m_counts[code], from.m_counts[code]);
  }
}

// Calls `each` with every word of a list ",word1,word2,".
template <typename Each>
void ForEachWord(const std::string& wordList, Each each) {
  // Starts behind the leading comma. In ",the,cat," the words are found at 1 and 5, and the next
  // start, 9, is the size and ends the loop. An empty list yields nothing, two commas in a row
  // yield no empty word, and a last word without its comma is still passed on.
  std::size_t start = 1;
  while (start < wordList.size()) {
    const std::size_t comma = wordList.find(',', start);
    const std::size_t end = comma == std::string::npos ? wordList.size() : comma;
    if (end > start) {
      each(wordList.substr(start, end - start));
    }
    start = end + 1;
  }
}

KeyRate RateOf(const KeyRecord& record) {
  KeyRate rate;
  rate.correct = record.m_correct;
  rate.errors = record.m_errors;
  if (rate.presses() > 0) {
    rate.errorRate = static_cast<double>(rate.errors) / static_cast<double>(rate.presses());
  }
  // A press with no time before it (the first of an exercise) is no press of 0 ms.
  rate.timed = std::max(record.m_correct - record.m_untimed, 0);
  if (rate.timed > 0) {
    rate.millisecondsPerPress =
        static_cast<double>(record.m_totalTime) / static_cast<double>(rate.timed);
  }
  return rate;
}

Trend TrendOf(const KeyRate& recent, const KeyRate& before) {
  if (before.presses() == 0) {
    return Trend::kNew;
  }
  // Negative when the key got better. From 0.040 to 0.037 the change of 0.003 is steady; from
  // 0.040 to 0.030 it is better.
  const double change = recent.errorRate - before.errorRate;
  if (std::fabs(change) < kSteadyErrorRate) {
    return Trend::kSteady;
  }
  return change < 0 ? Trend::kBetter : Trend::kWorse;
}

Status ReadPoints(HistoryStore& store, const ExerciseFilter& filter, ProgressData& progress) {
  return store.ForEachPoint(filter, [&](const ProgressPoint& point) {
    progress.points.push_back(point);
    const auto index = static_cast<int>(progress.points.size()) - 1;
    if (point.endedEarly) {
      ++progress.endedEarly;
    }
    // The point stays in the list but cannot become the best. It may have been counted as ended
    // early as well, so the two counts can overlap.
    if (!point.typedByHand) {
      ++progress.notTypedByHand;
      return;
    }
    // The best is kept as an index because the vector may move its elements as it grows. The
    // comparison is strict, so the first of several equally fast points stays the best.
    if (progress.bestIndex < 0 ||
        point.wordsPerMinute >
            progress.points[static_cast<std::size_t>(progress.bestIndex)].wordsPerMinute) {
      progress.bestIndex = index;
    }
  });
}

Status ReadMistypedWords(HistoryStore& store, const ExerciseFilter& filter,
                         ProgressData& progress) {
  // Each word counts once for each exercise it was mistyped in, on whatever key.
  std::set<std::pair<std::int64_t, std::string>> seen;
  std::map<std::string, int> counts;
  Status status = store.ForEachKeyRecord(
      filter, 0, kRecentExercises, [&](std::int64_t exerciseId, int, const KeyRecord& record) {
        ForEachWord(record.m_wordList, [&](std::string word) {
          // A word mistyped on two keys of one exercise comes up twice, but only the first
          // insertion succeeds and counts. The set takes a copy of the word, which leaves the
          // original free to be moved into the map.
          if (seen.emplace(exerciseId, word).second) {
            ++counts[std::move(word)];
          }
        });
      });
  if (!status) {
    return status;
  }
  for (auto& [word, exercises] : counts) {
    progress.mistypedWords.push_back({.word = word, .exercises = exercises});
  }
  // Most often first; equal counts in the order of their bytes, as the map holds them.
  std::stable_sort(
      progress.mistypedWords.begin(), progress.mistypedWords.end(),
      [](const MistypedWord& a, const MistypedWord& b) { return a.exercises > b.exercises; });
  if (progress.mistypedWords.size() > static_cast<std::size_t>(kMistypedWordsShown)) {
    progress.mistypedWords.resize(kMistypedWordsShown);
  }
  return Status::Ok();
}

}  // namespace

Status SumKeyFigures(HistoryStore& store, const ExerciseFilter& filter, int skipNewest, int count,
                     CKeyStatistics& sum) {
  // The words each key's list holds, so that adding one is a look-up instead of a search
  // through the list: the sum takes time in proportion to the words read, however many.
  std::vector<std::unordered_set<std::string>> listed(kRecordedCodes);
  // Starts from the words already in `sum`, as nothing is cleared here: a second call on the same
  // `sum` adds to it without listing a word twice.
  for (int code = 0; code < kRecordedCodes; ++code) {
    ForEachWord(sum.m_records[static_cast<std::size_t>(code)].m_wordList, [&](std::string word) {
      listed[static_cast<std::size_t>(code)].insert(std::move(word));
    });
  }
  return store.ForEachKeyRecord(
      filter, skipNewest, count, [&](std::int64_t, int code, const KeyRecord& record) {
        KeyRecord& into = sum.m_records[static_cast<std::size_t>(code)];
        into.m_correct = SaturatingAdd(into.m_correct, record.m_correct);
        into.m_errors = SaturatingAdd(into.m_errors, record.m_errors);
        into.m_totalTime = SaturatingAdd(into.m_totalTime, record.m_totalTime);
        into.m_untimed = SaturatingAdd(into.m_untimed, record.m_untimed);
        AddCounts(into.m_typedInstead, record.m_typedInstead);
        AddCounts(into.m_typedBefore, record.m_typedBefore);
        std::unordered_set<std::string>& words = listed[static_cast<std::size_t>(code)];
        ForEachWord(record.m_wordList, [&](std::string word) {
          // Once a key's list is full, further words are dropped, while the counts and times above
          // still take in the whole record.
          if (words.size() >= static_cast<std::size_t>(kMaxKeyWords)) {
            return;
          }
          // Cut before the look-up, so that long words with the same first kMaxWordBytes bytes are
          // listed once. The minimum keeps resize from padding a shorter word.
          word.resize(std::min(word.size(), kMaxWordBytes));
          if (const auto [at, added] = words.insert(std::move(word)); added) {
            // `at` is used because the word itself has been moved from. Only the comma after the
            // word is written; the list has to begin with one already, as ForEachWord skips its
            // first byte.
            into.m_wordList += *at;
            into.m_wordList += ',';
          }
        });
        sum.m_errorCount = SaturatingAdd(sum.m_errorCount, record.m_errors);
      });
}

std::vector<WeakKey> RankWeakKeys(const CKeyStatistics& recent, const CKeyStatistics& before,
                                  int limit) {
  std::vector<WeakKey> keys;
  for (int code = 0; code < kRecordedCodes; ++code) {
    const KeyRecord& record = recent.m_records[static_cast<std::size_t>(code)];
    // A key not typed in the recent window is left out, even if it has figures in the window
    // before.
    if (record.m_correct == 0 && record.m_errors == 0) {
      continue;
    }
    WeakKey key;
    key.code = static_cast<unsigned char>(code);
    key.recent = RateOf(record);
    key.before = RateOf(before.m_records[static_cast<std::size_t>(code)]);
    key.trend = TrendOf(key.recent, key.before);
    keys.push_back(key);
  }
  // The codes are in ascending order already, so a stable sort keeps the lower code first
  // among keys equal in both figures.
  std::stable_sort(keys.begin(), keys.end(), [](const WeakKey& a, const WeakKey& b) {
    if (a.recent.errorRate != b.recent.errorRate) {
      return a.recent.errorRate > b.recent.errorRate;
    }
    return a.recent.millisecondsPerPress > b.recent.millisecondsPerPress;
  });
  // A negative limit counts as 0 and gives an empty list; converted to size_t unclamped, it would
  // become a huge number and cut nothing.
  if (keys.size() > static_cast<std::size_t>(std::max(limit, 0))) {
    keys.resize(static_cast<std::size_t>(std::max(limit, 0)));
  }
  return keys;
}

Status ReadProgress(HistoryStore& store, const ExerciseFilter& filter, ProgressData& progress) {
  progress = ProgressData();
  if (Status status = ReadPoints(store, filter, progress); !status) {
    return status;
  }
  return ReadWeakSpots(store, filter, progress);
}

Status ReadWeakSpots(HistoryStore& store, const ExerciseFilter& filter, ProgressData& progress) {
  progress.weakKeys.clear();
  progress.mistypedWords.clear();
  auto recent = std::make_unique<CKeyStatistics>();
  auto before = std::make_unique<CKeyStatistics>();
  if (Status status = SumKeyFigures(store, filter, 0, kRecentExercises, *recent); !status) {
    return status;
  }
  // Skips the newest kRecentExercises and takes as many again, so the two windows touch but share
  // no exercise.
  if (Status status = SumKeyFigures(store, filter, kRecentExercises, kRecentExercises, *before);
      !status) {
    return status;
  }
  progress.weakKeys = RankWeakKeys(*recent, *before, kWeakestKeysShown);
  return ReadMistypedWords(store, filter, progress);
}

ExerciseFilter WithKind(ExerciseFilter filter, int choice) {
  // The kind is dropped first, so that a choice without one also widens a filter that came in
  // narrowed. Choice 2 sets kPracticeKind; 0, -1 and 4 leave every kind.
  filter.kind.reset();
  if (choice >= 0 && choice < static_cast<int>(std::size(kKindChoices)) &&
      kKindChoices[choice].kind != nullptr) {
    filter.kind = kKindChoices[choice].kind;
  }
  return filter;
}

}  // namespace pellimore
