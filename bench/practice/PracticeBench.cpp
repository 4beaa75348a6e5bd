// The costs that decide whether practice keeps up with the learner:
//  - drawing a round from the largest language file shipped (bound: median under 5 ms);
//  - rebuilding practice from a history of 100,000 practice rounds (bound: median under
//    200 ms);
//  - a letter's confidence learning from one key (bound: under 1 microsecond).
// A verdict line for each bound follows the figures; the exit status is 1 when one fails.

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "bench/BenchVerdict.h"
#include "bench/ScratchFolder.h"
#include "history/SqliteHistory.h"
#include "language/LanguageData.h"
#include "platform/Paths.h"
#include "practice/PracticeHistory.h"
#include "practice/PracticeRandom.h"
#include "practice/PracticeState.h"
#include "practice/RoundGenerator.h"

namespace pellimore {
namespace {

using bench::MedianReporter;

constexpr double kRoundBoundMs = 5.0;
constexpr double kRebuildBoundMs = 200.0;
constexpr double kKeyBoundNs = 1000.0;
constexpr int kStoredRounds = 100'000;
constexpr int kDistinctRounds = 1'000;
constexpr int kPressesPerRound = 200;
constexpr int kRoundsSinceJoining = 50;
constexpr const char* kLayout = "US QWERTY";

const LanguageData* Largest() {
  static const std::vector<LanguageData> languages = [] {
    std::vector<LanguageData> read;
    ReadLanguageFolder(PathAppend(ExecutableFolder(), "languages"), read);
    return read;
  }();
  const LanguageData* largest = nullptr;
  for (const LanguageData& language : languages) {
    if (largest == nullptr || language.words.size() > largest->words.size()) {
      largest = &language;
    }
  }
  return largest;
}

std::vector<unsigned char> AllLetters(const LanguageData& language) {
  std::array<bool, 256> typable{};
  typable.fill(true);
  return PracticeLetters(language, typable);
}

void DrawRound(benchmark::State& state) {
  const LanguageData* language = Largest();
  if (language == nullptr) {
    state.SkipWithError("no language file could be read beside the program");
    return;
  }
  const std::vector<unsigned char> letters = AllLetters(*language);
  // Ten letters in play: few enough that most words do not fit and the whole list is read.
  const std::vector<unsigned char> inPlay(
      letters.begin(), letters.begin() + std::min<std::size_t>(10, letters.size()));
  std::uint64_t seed = 0;
  for (auto _ : state) {
    const std::string round = GenerateRound({.language = language,
                                             .lettersInPlay = inPlay,
                                             .focus = inPlay.back(),
                                             .length = 250,
                                             .options = {.capitals = true, .punctuation = true},
                                             .seed = ++seed});
    benchmark::DoNotOptimize(round.data());
  }
}

// Rounds of a learner at some speed, each of kPressesPerRound presses over the letters in
// play, one in twenty wrong.
std::vector<Press> RoundPresses(const std::vector<unsigned char>& letters, int inPlay,
                                PracticeRandom& random) {
  std::vector<Press> presses;
  for (int i = 0; i < kPressesPerRound; ++i) {
    const unsigned char letter = letters[random.Below(static_cast<std::uint64_t>(inPlay))];
    const bool wrong = random.Chance(0.05);
    presses.push_back(
        {.interval = wrong ? Press::kUntimed : static_cast<std::int32_t>(150 + random.Below(300)),
         .expected = letter,
         .wrong = wrong});
  }
  return presses;
}

// With `joinedLately`, a letter joined the newest rounds and has not been typed yet: it
// never settles, and the rounds are read back to where it joined. `unpractised` letters in
// play in every round but never typed make the worst case: every round is read.
class RoundsHistory {
 public:
  explicit RoundsHistory(bool joinedLately = false, int unpractised = 0)
      : joinedLately_(joinedLately), unpractised_(unpractised) {
    path_ = folder_.File("history.sqlite");
    ok_ = folder_.ok() && Fill();
  }
  bool ok() const { return ok_; }
  const std::string& path() const { return path_; }

 private:
  bool Fill() {
    const LanguageData* language = Largest();
    if (language == nullptr) {
      return false;
    }
    const std::vector<unsigned char> letters = AllLetters(*language);
    {
      SqliteHistory store;
      if (!store.Open(path_)) {
        return false;
      }
      PracticeRandom random(1);
      auto keys = std::make_unique<CKeyStatistics>();
      for (int i = 0; i < kDistinctRounds; ++i) {
        HistoryEntry entry;
        entry.exerciseName = "Practice: US QWERTY";
        entry.layoutName = kLayout;
        entry.kind = kPracticeKind;
        const int inPlay = std::min<int>(12, static_cast<int>(letters.size()));
        entry.practice = PracticeRoundRecord{.language = language->code,
                                             .lettersInPlay = inPlay + unpractised_,
                                             .presses = RoundPresses(letters, inPlay, random)};
        if (!store.Add(entry, *keys)) {
          return false;
        }
      }
    }
    // Storing 100,000 one by one would take the benchmark minutes: the rounds are repeated
    // by copying their rows.
    sqlite3* db = nullptr;
    bool ok = sqlite3_open(path_.c_str(), &db) == SQLITE_OK &&
              sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK;
    for (int offset = kDistinctRounds; ok && offset < kStoredRounds; offset += kDistinctRounds) {
      const std::string copy =
          "INSERT INTO exercises (id, ended_at, user_name, exercise_name, text_hash, layout_name,"
          " characters_typed, words_typed, errors_made, errors_remaining, accuracy, elapsed_ms,"
          " words_per_minute, characters_per_minute, kind) SELECT id + " +
          std::to_string(offset) +
          ", ended_at, user_name, exercise_name, text_hash, layout_name, characters_typed,"
          " words_typed, errors_made, errors_remaining, accuracy, elapsed_ms, words_per_minute,"
          " characters_per_minute, kind FROM exercises WHERE id <= " +
          std::to_string(kDistinctRounds) +
          ";"
          "INSERT INTO practice_rounds SELECT exercise_id + " +
          std::to_string(offset) +
          ", language, layout, letters_in_play, presses FROM practice_rounds"
          " WHERE exercise_id <= " +
          std::to_string(kDistinctRounds) + ";";
      ok = sqlite3_exec(db, copy.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    if (joinedLately_) {
      const std::string joined =
          "UPDATE practice_rounds SET letters_in_play = letters_in_play + 1"
          " WHERE exercise_id > " +
          std::to_string(kStoredRounds - kRoundsSinceJoining);
      ok = ok && sqlite3_exec(db, joined.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    ok = ok && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
  }

  bool joinedLately_;
  int unpractised_;
  bench::ScratchFolder folder_;
  std::string path_;
  bool ok_ = false;
};

void Rebuild(benchmark::State& state, RoundsHistory& history) {
  const LanguageData* language = Largest();
  SqliteHistory store;
  if (!history.ok() || language == nullptr || !store.Open(history.path())) {
    state.SkipWithError("the history could not be made");
    return;
  }
  const PracticeRules rules;
  for (auto _ : state) {
    PracticeState practice(AllLetters(*language));
    if (Status status = RebuildPractice(store, language->code, kLayout, rules, practice); !status) {
      state.SkipWithError(status.reason().c_str());
      break;
    }
    if (practice.lettersInPlay() < 12) {
      state.SkipWithError("the letters in play were not rebuilt");
      break;
    }
    benchmark::DoNotOptimize(practice.stats(practice.letters()[0]).smoothedMilliseconds());
  }
}

void RebuildFromHistory(benchmark::State& state) {
  static RoundsHistory history;
  Rebuild(state, history);
}

void RebuildWithALetterJustJoined(benchmark::State& state) {
  static RoundsHistory history(true);
  Rebuild(state, history);
}

void RebuildReadingEveryRound(benchmark::State& state) {
  static RoundsHistory history(false, 1);
  Rebuild(state, history);
}

void LearnFromKey(benchmark::State& state) {
  const LanguageData* language = Largest();
  if (language == nullptr) {
    state.SkipWithError("no language file could be read beside the program");
    return;
  }
  PracticeState practice(AllLetters(*language));
  PracticeRandom random(3);
  const std::vector<Press> presses = RoundPresses(practice.letters(), kFirstLetters, random);
  std::size_t next = 0;
  const PracticeRules rules;
  for (auto _ : state) {
    const Press& press = presses[next];
    next = next + 1 == presses.size() ? 0 : next + 1;
    practice.AddPress(press);
    benchmark::DoNotOptimize(practice.stats(press.expected).Confidence(rules));
  }
}

}  // namespace
}  // namespace pellimore

int main(int argc, char** argv) {
  using namespace pellimore;
  using namespace pellimore::bench;
  ForMedian(benchmark::RegisterBenchmark("DrawRound/largest-language", DrawRound)
                ->Unit(benchmark::kMillisecond));
  ForMedian(benchmark::RegisterBenchmark("RebuildPractice/rounds:100000", RebuildFromHistory)
                ->Unit(benchmark::kMillisecond));
  ForMedian(benchmark::RegisterBenchmark("RebuildPractice/rounds:100000/letter-just-joined",
                                         RebuildWithALetterJustJoined)
                ->Unit(benchmark::kMillisecond));
  ForMedian(benchmark::RegisterBenchmark("RebuildPractice/rounds:100000/every-round-read",
                                         RebuildReadingEveryRound)
                ->Unit(benchmark::kMillisecond));
  ForMedian(
      benchmark::RegisterBenchmark("LearnFromKey", LearnFromKey)->Unit(benchmark::kNanosecond));
  MedianReporter reporter;
  RunForMedians(&argc, argv, reporter);

  bool pass = true;
  pass &= MedianVerdict(reporter, "DrawRound/largest-language", "a round from the largest language",
                        3, "ms", kRoundBoundMs);
  pass &= MedianVerdict(reporter, "RebuildPractice/rounds:100000",
                        "practice rebuilt from 100,000 stored rounds", 2, "ms", kRebuildBoundMs);
  pass &= MedianVerdict(reporter, "RebuildPractice/rounds:100000/letter-just-joined",
                        "the same with a letter that joined 50 rounds ago, not typed yet", 2, "ms",
                        kRebuildBoundMs);
  // No bound: a letter in play in every round and never typed in any is what no learner
  // meets (the weakest letter is the focus of the next round), but the figure says what
  // reading every round costs.
  const std::optional<double> everyRound =
      reporter.Median("RebuildPractice/rounds:100000/every-round-read");
  std::printf(
      "INFO  a letter in play in all 100,000 rounds and never typed, every round read: "
      "median %.1f ms\n",
      everyRound.value_or(-1));
  pass &= MedianVerdict(reporter, "LearnFromKey", "a letter learning from one key", 1, "ns",
                        kKeyBoundNs);
  return pass ? 0 : 1;
}
