// The wizard reads an exercise's counts each time the selection moves, so reading a big
// file must cost no more than counting it with wc. This compares ReadExerciseInfo with
// `LC_ALL=C wc -lwc` on one generated 20 MB exercise, in the same run, and fails the run
// when ReadExerciseInfo takes more than 1.5 times as long.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <random>
#include <string>

#include "bench/ScratchFolder.h"
#include "bench/TimeKeeper.h"
#include "choice/ExerciseLibrary.h"

namespace {

constexpr std::size_t kExerciseBytes = 20 * 1024 * 1024;
constexpr double kAllowedRatio = 1.5;
constexpr const char* kOwnName = "BM_ReadExerciseInfo";
constexpr const char* kWcName = "BM_WcLwc";

// Typing-drill text from a fixed seed: words of 1 to 9 letters, now and then a comma or
// full stop, lines of about 60 characters. With `accented`, one letter in 16 is an e with
// an acute accent in UTF-8, which makes the file one that is converted as it is read.
std::string GenerateExercise(bool accented) {
  std::string text = "A long drill for timing the counts.\n=====\n";
  text.reserve(kExerciseBytes);
  std::mt19937 random(20261218);
  std::uniform_int_distribution<int> wordLength(1, 9), letter('a', 'z'), punctuation(0, 15);
  std::size_t lineStart = text.size();
  while (text.size() < kExerciseBytes) {
    for (int n = wordLength(random); n > 0; --n) {
      const char ch = static_cast<char>(letter(random));
      if (accented && ch < 'b') {
        text += "\xC3\xA9";
      } else {
        text += ch;
      }
    }
    const int mark = punctuation(random);
    if (mark == 0) {
      text += ',';
    } else if (mark == 1) {
      text += '.';
    }
    if (text.size() - lineStart >= 60) {
      text += '\n';
      lineStart = text.size();
    } else {
      text += ' ';
    }
  }
  return text;
}

class ExerciseFile {
 public:
  ExerciseFile() {
    if (folder_.ok()) {
      asciiPath_ = folder_.File("drill.txt");
      utf8Path_ = folder_.File("drill-utf8.txt");
      std::ofstream(asciiPath_, std::ios::binary) << GenerateExercise(false);
      std::ofstream(utf8Path_, std::ios::binary) << GenerateExercise(true);
    }
  }
  const std::string& asciiPath() const { return asciiPath_; }
  const std::string& utf8Path() const { return utf8Path_; }

 private:
  pellimore::bench::ScratchFolder folder_;
  std::string asciiPath_;
  std::string utf8Path_;
};

const ExerciseFile* g_file = nullptr;

void ReadInfo(benchmark::State& state, const std::string& path) {
  for (auto _ : state) {
    pellimore::ExerciseInfo info = pellimore::ReadExerciseInfo(path);
    if (!info.status.ok()) {
      state.SkipWithError(info.status.reason().c_str());
      break;
    }
    benchmark::DoNotOptimize(info);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(kExerciseBytes));
}

void BM_ReadExerciseInfo(benchmark::State& state) {
  ReadInfo(state, g_file->asciiPath());
}

// Shown beside the others, not compared: the cost of a file that has to be converted.
void BM_ReadExerciseInfoUtf8(benchmark::State& state) {
  ReadInfo(state, g_file->utf8Path());
}

// Runs wc directly (no shell) with the C locale, its output thrown away.
bool RunWc(const std::string& path) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  char wc[] = "wc", options[] = "-lwc", locale[] = "LC_ALL=C";
  char* argv[] = {wc, options, const_cast<char*>(path.c_str()), nullptr};
  char* envp[] = {locale, nullptr};
  pid_t child = 0;
  const int spawned = posix_spawnp(&child, "wc", &actions, nullptr, argv, envp);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) {
    return false;
  }
  int status = 0;
  return ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void BM_WcLwc(benchmark::State& state) {
  for (auto _ : state) {
    if (!RunWc(g_file->asciiPath())) {
      state.SkipWithError("wc could not be run");
      break;
    }
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(kExerciseBytes));
}

// wc's work is done in a child process, so both are timed by the wall clock.
BENCHMARK(BM_ReadExerciseInfo)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ReadExerciseInfoUtf8)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WcLwc)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
    return 1;
  }
  const ExerciseFile file;
  if (file.asciiPath().empty()) {
    std::fprintf(stderr, "bench-choice: no temporary folder for the exercise\n");
    return 1;
  }
  g_file = &file;
  pellimore::bench::TimeKeeper keeper;
  benchmark::RunSpecifiedBenchmarks(&keeper);
  benchmark::Shutdown();

  const auto own = keeper.seconds().find(kOwnName);
  const auto wc = keeper.seconds().find(kWcName);
  if (own == keeper.seconds().end() || wc == keeper.seconds().end()) {
    return 0;  // a filter left one of them out: nothing to compare
  }
  const double ratio = own->second / wc->second;
  std::printf(
      "ReadExerciseInfo %.2f ms, LC_ALL=C wc -lwc %.2f ms on %zu bytes: %.2fx (limit %.1fx)\n",
      own->second * 1e3, wc->second * 1e3, kExerciseBytes, ratio, kAllowedRatio);
  return ratio <= kAllowedRatio ? 0 : 1;
}
