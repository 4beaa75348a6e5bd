// The costs that decide whether a long exercise stays pleasant to type:
//  - one correct keystroke deep in a 200,000-line text against one near its start (the
//    line lists must not walk their lines), and the progress asked after it;
//  - loading a 20 MB exercise file: its time against `wc -l` on the same file, and the
//    growth of the peak resident memory against the file's size.
// A verdict line for each bound follows the figures; the exit status is 1 when one fails.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bench/BenchVerdict.h"
#include "bench/NewRun.h"
#include "bench/ScratchFolder.h"
#include "exercise/TypingExercise.h"
#include "tests/support/TypingExerciseEdit.h"

extern char** environ;

namespace pellimore {
namespace {

constexpr int kLongTextLines = 200'000;
constexpr int kLineLength = 60;
// Keystrokes timed together, as one iteration: one clock reading per keystroke would cost
// more than the keystroke itself.
constexpr int kStrokesPerBatch = 50;
constexpr std::size_t kLargeFileBytes = 20u * 1024 * 1024;

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double>(to - from).count();
}

// A line of the long text: letters and spaces that vary from line to line.
std::string TextLine(int index) {
  static const char* const kWords[] = {"the",   "quick", "brown",  "fox",   "jumps",
                                       "over",  "a",     "lazy",   "dog",   "while",
                                       "every", "keen",  "typist", "keeps", "going"};
  std::string line;
  for (int w = index; line.size() < kLineLength; w = w * 7 + 3) {
    line += kWords[static_cast<unsigned>(w) % 15];
    line += ' ';
  }
  line.resize(kLineLength);
  return line;
}

CTypingExercise& LongExercise() {
  static auto exercise = [] {
    auto made = std::make_unique<CTypingExercise>();
    for (int i = 0; i < kLongTextLines; ++i) {
      Edit(*made).m_sourceLines.AppendLine(TextLine(i));
    }
    Edit(*made).m_typedLines.EnsureLines(kLongTextLines);
    return made;
  }();
  return *exercise;
}

// Places the position at the start of `line` and empties the typed line there. The lines
// before it are left untyped: a keystroke never looks at them, so they change no cost.
void PlaceAt(CTypingExercise& exercise, int line) {
  while (exercise.typedLines().GetLineLength(exercise.line()) > 0) {
    Edit(exercise).m_typedLines.DeleteChar(exercise.line(), 0);
  }
  Edit(exercise).m_line = line;
  Edit(exercise).m_column = 0;
}

void CorrectKeystroke(benchmark::State& state, int line) {
  CTypingExercise& exercise = LongExercise();
  const std::string text = exercise.sourceLines().GetLine(line);
  for (auto _ : state) {
    PlaceAt(exercise, line);
    const auto start = Clock::now();
    for (int k = 0; k < kStrokesPerBatch; ++k) {
      benchmark::DoNotOptimize(exercise.ProcessChar(static_cast<unsigned char>(text[k])));
    }
    state.SetIterationTime(Seconds(start, Clock::now()));
  }
  state.SetItemsProcessed(state.iterations() * kStrokesPerBatch);
  if (exercise.keyStats().m_errorCount != 0) {
    state.SkipWithError("a keystroke meant to be correct was counted wrong");
  }
  PlaceAt(exercise, 0);
}

void Progress(benchmark::State& state, int line) {
  CTypingExercise& exercise = LongExercise();
  PlaceAt(exercise, line);
  for (auto _ : state) {
    benchmark::DoNotOptimize(exercise.GetProgress());
  }
  PlaceAt(exercise, 0);
}

// The large exercise file, written once into a folder of its own.
class LargeFile {
 public:
  LargeFile() {
    if (!folder_.ok()) {
      return;
    }
    path_ = folder_.File("large exercise.txt");
    std::ofstream out(path_, std::ios::binary);
    out << "A long text for the benchmark\n=====\n";
    std::size_t written = 0;
    for (int i = 0; written < kLargeFileBytes; ++i) {
      // Lines of 30 to 89 characters, as prose is.
      std::string line = TextLine(i).substr(0, 30 + static_cast<std::size_t>(i * 37 % 60));
      line += '\n';
      out << line;
      written += line.size();
    }
    out.close();
    size_ = std::filesystem::file_size(path_);
  }

  const std::string& path() const { return path_; }
  std::uintmax_t size() const { return size_; }

 private:
  bench::ScratchFolder folder_;
  std::string path_;
  std::uintmax_t size_ = 0;
};

LargeFile& TheLargeFile() {
  static LargeFile file;
  return file;
}

void LoadLargeExercise(benchmark::State& state) {
  const LargeFile& file = TheLargeFile();
  for (auto _ : state) {
    auto exercise = std::make_unique<CTypingExercise>();
    const auto start = Clock::now();
    const Status status = exercise->LoadExercise(file.path());
    state.SetIterationTime(Seconds(start, Clock::now()));
    if (!status) {
      state.SkipWithError(status.reason().c_str());
      break;
    }
    benchmark::DoNotOptimize(exercise->sourceLines().GetLineCount());
  }
}

// `wc -l` on the same file: the cost of merely reading it and finding its line feeds.
void CountLinesWithWc(benchmark::State& state) {
  const LargeFile& file = TheLargeFile();
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  std::string wc = "wc";
  std::string option = "-l";
  std::string path = file.path();
  char* argv[] = {wc.data(), option.data(), path.data(), nullptr};
  for (auto _ : state) {
    const auto start = Clock::now();
    pid_t child = 0;
    int status = 0;
    if (posix_spawnp(&child, "wc", &actions, nullptr, argv, environ) != 0 ||
        waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      state.SkipWithError("wc -l could not be run");
      break;
    }
    state.SetIterationTime(Seconds(start, Clock::now()));
  }
  posix_spawn_file_actions_destroy(&actions);
}

constexpr const char* kPeakOption = "--load-peak";

// Run as `bench-exercise --load-peak PATH`: loads the file and prints the growth of the peak
// resident memory in kB, -1 when it could not be measured.
int ReportPeakGrowthOfLoad(const char* path) {
  // Resets the peak to the present size, so that the peak after the load is its own.
  std::ofstream("/proc/self/clear_refs") << "5";
  const long before = bench::StatusKilobytes("VmRSS").value_or(-1);
  auto exercise = std::make_unique<CTypingExercise>();
  const bool loaded = exercise->LoadExercise(path).ok();
  const long peak = bench::StatusKilobytes("VmHWM").value_or(-1);
  std::printf("%ld\n", loaded && before >= 0 && peak >= 0 ? peak - before : -1L);
  return 0;
}

// The growth of the peak resident memory while loading the large file, measured in a new
// run of this program: in this one, memory freed by the benchmarks before would be taken
// again without counting. -1 when it could not be measured.
long PeakGrowthOfLoadKilobytes() {
  return bench::NumberFromNewRun({"bench-exercise", kPeakOption, TheLargeFile().path()});
}

}  // namespace
}  // namespace pellimore

int main(int argc, char** argv) {
  using namespace pellimore;
  using bench::MedianReporter;
  using bench::Verdict;
  using benchmark::RegisterBenchmark;

  if (argc == 3 && std::string(argv[1]) == kPeakOption) {
    return ReportPeakGrowthOfLoad(argv[2]);
  }

  RegisterBenchmark("ProcessCharX50/line:10", CorrectKeystroke, 10)
      ->UseManualTime()
      ->Unit(benchmark::kNanosecond)
      ->Repetitions(bench::kMedianRepetitions)
      ->ReportAggregatesOnly(true);
  RegisterBenchmark("ProcessCharX50/line:100000", CorrectKeystroke, 100'000)
      ->UseManualTime()
      ->Unit(benchmark::kNanosecond)
      ->Repetitions(bench::kMedianRepetitions)
      ->ReportAggregatesOnly(true);
  RegisterBenchmark("GetProgress/line:10", Progress, 10)->Unit(benchmark::kNanosecond);
  RegisterBenchmark("GetProgress/line:100000", Progress, 100'000)->Unit(benchmark::kNanosecond);
  RegisterBenchmark("LoadExercise/20MB", LoadLargeExercise)
      ->UseManualTime()
      ->Unit(benchmark::kMillisecond)
      ->Iterations(1)
      ->Repetitions(bench::kMedianRepetitions)
      ->ReportAggregatesOnly(true);
  RegisterBenchmark("WcLines/20MB", CountLinesWithWc)
      ->UseManualTime()
      ->Unit(benchmark::kMillisecond)
      ->Iterations(1)
      ->Repetitions(bench::kMedianRepetitions)
      ->ReportAggregatesOnly(true);

  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
    return 2;
  }
  if (TheLargeFile().size() == 0) {
    std::fprintf(stderr, "bench-exercise: could not write the large exercise file\n");
    return 1;
  }
  MedianReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();

  bool passed = true;
  const auto nearBatch = reporter.Median("ProcessCharX50/line:10");
  const auto deepBatch = reporter.Median("ProcessCharX50/line:100000");
  if (nearBatch && deepBatch) {
    const double near = *nearBatch / kStrokesPerBatch;
    const double deep = *deepBatch / kStrokesPerBatch;
    char text[160];
    std::snprintf(text, sizeof text,
                  "keystroke at line 100,000: %.1f ns, at line 10: %.1f ns (%.2fx)", deep, near,
                  deep / near);
    passed &= Verdict(deep <= 2 * near && near <= 2 * deep, std::string(text) + ", within 2x");
    passed &= Verdict(deep < 1000 && near < 1000, "a keystroke under 1 us");
  }
  const auto load = reporter.Median("LoadExercise/20MB");
  const auto wc = reporter.Median("WcLines/20MB");
  if (load && wc) {
    char text[160];
    std::snprintf(text, sizeof text, "load of 20 MB: %.1f ms, wc -l: %.1f ms (%.2fx), within 5x",
                  *load, *wc, *load / *wc);
    passed &= Verdict(*load <= 5 * *wc, text);
  }
  const long growth = PeakGrowthOfLoadKilobytes();
  const double fileKilobytes = static_cast<double>(TheLargeFile().size()) / 1024;
  char text[160];
  std::snprintf(text, sizeof text,
                "peak memory growth of the load: %ld kB for a file of %.0f kB (%.2fx), under 3x",
                growth, fileKilobytes, static_cast<double>(growth) / fileKilobytes);
  passed &= Verdict(growth > 0 && static_cast<double>(growth) < 3 * fileKilobytes, text);
  return passed ? 0 : 1;
}
