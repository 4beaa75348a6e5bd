// From a key press to the first changed pixel on screen, through a real X server: Pellimore's
// typing view against two baselines measured in the same run, a minimal Qt 6 Widgets window
// (keypixel-qt-floor, the toolkit's own floor) and xterm echoing through cat.
//
// A private Xvfb with openbox runs all three. Pellimore is started on the long prose exercise
// through its wizard, the keys as a user would press them. Each key is an XTEST press; from
// then on the row being typed (found by the caret's colour) and the row below it are read
// through MIT-SHM about every 50 microseconds (and the time a read takes) until a pixel differs,
// and on until it has been still for 30 ms: a key that ends a line shows first and then scrolls the
// view, so line ends are also timed to their last change (the view still). The region must be still
// before the next key. The three programs take turns in interleaved runs, so that a busy moment of
// this shared machine falls on all of them alike.
//
// The keys are the exercise's own text, with a wrong key now and then; Pellimore's keys are
// also told apart as correct keys, wrong keys and line ends (which scroll the view). The
// figures are medians, 90th and 99th percentiles and the worst key. The bounds are ratios
// within this one run; the exit status is 1 when one fails or the run could not be made.
//
// Usage: bench-key-to-pixel [--runs=N] [--keys=N] [--gap-ms=N] [--screenshot=FILE.ppm]
//                           [--log=FILE]
// (the Google Benchmark options the benchmark runner passes are ignored). --log writes a line
// a key: program, kind, character, press time on the monotonic clock (microseconds), the ms
// to the first pixel and to the view still.
// Without Xvfb, openbox or xterm it says so and skips (exit status 0).

#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <regex>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

// The program's own headers come before the X headers, whose macros (CurrentTime, Status)
// would otherwise rename what they declare.
#include "../ScratchFolder.h"
#include "choice/ExerciseLibrary.h"
#include "exercise/TypingExercise.h"
#include "settings/UserFiles.h"

#include "ChildProcess.h"
#include "KeyTyper.h"
#include "ShmRegion.h"
#include "VirtualDisplay.h"

namespace pellimore::bench {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::microseconds;
using std::chrono::milliseconds;

constexpr int kScreenWidth = 1600;
constexpr int kScreenHeight = 1200;
// Short beside a key's time (about a millisecond): every time falls on a step of a gap and a
// read, and with a coarse step both medians jump together, so that their ratio tells little.
constexpr auto kPollGap = microseconds(50);
constexpr auto kStillPollGap = milliseconds(1);
constexpr auto kStillFor = milliseconds(30);
constexpr auto kStillLimit = milliseconds(2000);
constexpr auto kKeyLimit = milliseconds(1000);
constexpr auto kShiftSettle = milliseconds(5);
constexpr auto kWindowLimit = milliseconds(20'000);
constexpr auto kWizardKeyGap = milliseconds(20);
// Where the keys stop arriving (a window that lost the keyboard) a run ends early rather than
// waiting out every key.
constexpr int kMissesInARowLimit = 3;
// Every so many keys one is typed wrong, never the last of a line.
constexpr int kWrongEvery = 9;
// The row of the caret and the row below it, where a key that wraps shows first, widened by
// this much above and below.
constexpr int kBandMargin = 2;
// The caret colour of Pellimore's view, also given to the Qt floor's caret and xterm's cursor.
constexpr std::uint32_t kCaretRgb = 0x880000;
constexpr const char* kCaretColourName = "#880000";
constexpr const char* kTypingFontFace = "DejaVu Sans Mono";

// The bounds: Pellimore against the toolkit's floor, and its slow keys against its fast ones.
constexpr double kAgainstQtFloorBound = 1.0;
constexpr double kAgainstCorrectKeyBound = 1.5;
// Aims that are shown beside the figures but do not fail the run: absolute times depend on
// the machine, and the terminal is the stretch.
constexpr double kAgainstXtermAim = 1.2;
constexpr double kP99AimMs = 2.5;
constexpr double kMaxAimMs = 16.7;

struct Options {
  int runs = 3;
  int keysPerRun = 150;
  int gapMs = 100;
  std::string screenshot;  // the screen after the last key, as a PPM file, when named
  std::string log;         // one line a key, when named: program, kind, key, press time, ms
};

enum class KeyKind { kCorrect, kWrong, kLineEnd };

struct PlannedKey {
  unsigned char ch = 0;
  KeyKind kind = KeyKind::kCorrect;
};

struct Summary {
  std::size_t count = 0;
  double median = 0;
  double p90 = 0;
  double p99 = 0;
  double max = 0;
};

Summary Summarise(std::vector<double> ms) {
  Summary s;
  s.count = ms.size();
  if (ms.empty()) {
    return s;
  }
  std::sort(ms.begin(), ms.end());
  const auto at = [&](double fraction) {
    return ms[std::min(ms.size() - 1, static_cast<std::size_t>(fraction * ms.size()))];
  };
  s.median = at(0.5);
  s.p90 = at(0.9);
  s.p99 = at(0.99);
  s.max = ms.back();
  return s;
}

std::optional<Options> ParseOptions(int argc, char** argv) {
  Options options;
  const std::pair<const char*, int*> numbers[] = {
      {"--runs=", &options.runs}, {"--keys=", &options.keysPerRun}, {"--gap-ms=", &options.gapMs}};
  for (int i = 1; i < argc; ++i) {
    bool known = false;
    for (const auto& [prefix, value] : numbers) {
      if (std::strncmp(argv[i], prefix, std::strlen(prefix)) == 0) {
        *value = std::atoi(argv[i] + std::strlen(prefix));
        known = true;
      }
    }
    const std::pair<std::string_view, std::string*> paths[] = {
        {"--screenshot=", &options.screenshot}, {"--log=", &options.log}};
    for (const auto& [prefix, value] : paths) {
      if (std::strncmp(argv[i], prefix.data(), prefix.size()) == 0) {
        *value = argv[i] + prefix.size();
        known = true;
      }
    }
    // The benchmark runner hands every benchmark its Google Benchmark options.
    if (!known && std::strncmp(argv[i], "--benchmark_", 12) != 0) {
      std::fprintf(stderr, "bench-key-to-pixel: unknown option %s\n", argv[i]);
      return std::nullopt;
    }
  }
  if (options.runs < 1 || options.keysPerRun < 1 || options.gapMs < 0) {
    std::fprintf(stderr, "bench-key-to-pixel: runs and keys must be at least 1\n");
    return std::nullopt;
  }
  return options;
}

// The keys typed into every program: the exercise's text as Pellimore expects it, with a
// wrong key every kWrongEvery keys, each told apart by what it does to Pellimore's view.
std::vector<PlannedKey> PlanKeys(const std::string& exercisePath, std::size_t count) {
  CTypingExercise exercise;
  if (!exercise.LoadExercise(exercisePath).ok()) {
    return {};
  }
  std::vector<PlannedKey> plan;
  while (plan.size() < count && !exercise.finished()) {
    int line = exercise.line();
    int column = exercise.column();
    // The position moves over line ends before the key lands, as the exercise does.
    while (line < exercise.sourceLines().GetLineCount() &&
           column >= exercise.sourceLines().GetLineLength(line)) {
      ++line;
      column = 0;
    }
    if (line >= exercise.sourceLines().GetLineCount()) {
      break;
    }
    const std::string_view source = exercise.sourceLines().LineView(line);
    const unsigned char expected = static_cast<unsigned char>(source[column]);
    const bool lastOfLine = column + 1 >= static_cast<int>(source.size());
    PlannedKey key{expected, KeyKind::kCorrect};
    if (!lastOfLine && plan.size() % kWrongEvery == kWrongEvery - 1) {
      key = {static_cast<unsigned char>(expected == 'x' ? 'q' : 'x'), KeyKind::kWrong};
    }
    exercise.ProcessChar(key.ch);
    if (exercise.line() != line && key.kind == KeyKind::kCorrect) {
      key.kind = KeyKind::kLineEnd;
    }
    plan.push_back(key);
  }
  return plan;
}

// One of the programs typed into.
struct Target {
  std::string label;
  ChildProcess process;
  Window window = 0;
  std::vector<double> times;
  std::map<KeyKind, std::vector<double>> byKind;
  // From the press until the band was still again, by kind.
  std::map<KeyKind, std::vector<double>> stillByKind;
  int misses = 0;
};

// The row the caret covers and the one below, across the whole window: where the next key
// shows, on its own row or, when it wraps or ends the line, on the next.
std::optional<ScreenRect> CaretBand(VirtualDisplay& display, Window window) {
  const ScreenRect frame = display.Geometry(window);
  const ScreenPicture picture = display.Capture(frame);
  int top = -1;
  int bottom = -1;
  for (int y = 0; y < picture.rect.height; ++y) {
    for (int x = 0; x < picture.rect.width; ++x) {
      if (picture.at(x, y) == kCaretRgb) {
        top = top < 0 ? y : top;
        bottom = y;
        break;
      }
    }
  }
  if (top < 0) {
    return std::nullopt;
  }
  const int y = std::max(0, top - kBandMargin);
  const int rowHeight = bottom - top + 1;
  const int height = std::min(picture.rect.height, bottom + rowHeight + kBandMargin + 1) - y;
  return ScreenRect{picture.rect.x, picture.rect.y + y, picture.rect.width, height};
}

// Reads the region until it has not changed for kStillFor; false when it kept changing.
bool WaitUntilStill(ShmRegion& region) {
  const auto limit = Clock::now() + kStillLimit;
  region.Grab();
  region.KeepAsStill();
  auto stillSince = Clock::now();
  while (Clock::now() < limit) {
    std::this_thread::sleep_for(kStillPollGap);
    region.Grab();
    if (region.Changed()) {
      region.KeepAsStill();
      stillSince = Clock::now();
    } else if (Clock::now() - stillSince >= kStillFor) {
      return true;
    }
  }
  return false;
}

// When the key was pressed, the milliseconds from then to the first changed pixel of the band
// (none when nothing changed within kKeyLimit), and to its last change before it was still
// for kStillFor: a key that scrolls shows first and then moves the view.
struct KeyTiming {
  Clock::time_point pressed;
  std::optional<double> ms;
  double stillMs = 0;
};

double MsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

KeyTiming TimeKey(KeyTyper& typer, ShmRegion& region, const KeyTyper::Stroke& stroke) {
  if (stroke.shift) {
    typer.Shift(stroke, true);
    std::this_thread::sleep_for(kShiftSettle);
  }
  region.Grab();
  region.KeepAsStill();
  KeyTiming timing{Clock::now(), std::nullopt};
  typer.Press(stroke);
  while (Clock::now() - timing.pressed < kKeyLimit) {
    std::this_thread::sleep_for(kPollGap);
    region.Grab();
    if (region.Changed()) {
      timing.ms = MsSince(timing.pressed);
      timing.stillMs = *timing.ms;
      break;
    }
  }
  typer.Release(stroke);
  typer.Shift(stroke, false);
  if (!timing.ms) {
    return timing;
  }
  // Polled as often as before the first change, so that the last change is timed as closely.
  region.KeepAsStill();
  auto lastChange = Clock::now();
  while (Clock::now() - lastChange < kStillFor && Clock::now() - timing.pressed < kStillLimit) {
    std::this_thread::sleep_for(kPollGap);
    region.Grab();
    if (region.Changed()) {
      region.KeepAsStill();
      lastChange = Clock::now();
      timing.stillMs = MsSince(timing.pressed);
    }
  }
  return timing;
}

const char* KindName(KeyKind kind) {
  switch (kind) {
    case KeyKind::kCorrect:
      return "correct";
    case KeyKind::kWrong:
      return "wrong";
    case KeyKind::kLineEnd:
      return "line-end";
  }
  return "?";
}

// One line of the key log: the program, the key's kind and character, when it was pressed (on
// the monotonic clock, in microseconds, so that a program's own trace can be laid beside it),
// and the milliseconds to its first pixel and until it was still, or "none".
void LogKey(std::FILE* log, const Target& target, const PlannedKey& key, const KeyTiming& timing,
            bool counted) {
  if (log == nullptr) {
    return;
  }
  const auto pressedUs =
      std::chrono::duration_cast<microseconds>(timing.pressed.time_since_epoch()).count();
  std::fprintf(log, "%s\t%s\t%d\t%lld\t", target.label.c_str(), KindName(key.kind), key.ch,
               static_cast<long long>(pressedUs));
  if (timing.ms) {
    std::fprintf(log, "%.3f\t%.3f%s\n", *timing.ms, timing.stillMs, counted ? "" : "\tnot counted");
  } else {
    std::fprintf(log, "none\n");
  }
}

// Types `keys` into the target, one every `gap`, timing each.
Status TypeInto(VirtualDisplay& display, KeyTyper& typer, Target& target,
                const std::vector<PlannedKey>& keys, milliseconds gap, std::FILE* log) {
  if (!display.Activate(target.window)) {
    return Status::Failure(target.label + ": its window did not get the keyboard");
  }
  ShmRegion region(display.display());
  int missesInARow = 0;
  bool first = true;
  for (const PlannedKey& key : keys) {
    const auto due = Clock::now() + gap;
    const std::optional<KeyTyper::Stroke> stroke = typer.StrokeForChar(key.ch);
    if (!stroke) {
      return Status::Failure(std::string("no key types '") + static_cast<char>(key.ch) + "'");
    }
    const std::optional<ScreenRect> band = CaretBand(display, target.window);
    if (!band) {
      return Status::Failure(target.label + ": no caret to be seen");
    }
    Status status = region.Watch(*band);
    if (!status.ok()) {
      return status;
    }
    WaitUntilStill(region);
    const KeyTiming timing = TimeKey(typer, region, *stroke);
    const std::optional<double>& ms = timing.ms;
    // The first key after the window got the keyboard also pays for what the switch left
    // to do (xterm's first key, for one, takes more than half a second): it is not counted.
    const bool counted = !std::exchange(first, false);
    LogKey(log, target, key, timing, counted);
    if (ms && counted) {
      target.times.push_back(*ms);
      target.byKind[key.kind].push_back(*ms);
      target.stillByKind[key.kind].push_back(timing.stillMs);
      missesInARow = 0;
    } else if (!ms) {
      ++target.misses;
      if (++missesInARow >= kMissesInARowLimit) {
        return Status::Failure(target.label + ": keys show nothing on screen");
      }
    }
    WaitUntilStill(region);
    std::this_thread::sleep_until(due);
  }
  return Status::Ok();
}

// Presses keys that are not timed, each named by its keysym.
void TapKeys(KeyTyper& typer, const std::vector<KeySym>& keysyms) {
  for (const KeySym keysym : keysyms) {
    if (const std::optional<KeyTyper::Stroke> stroke = typer.StrokeFor(keysym)) {
      typer.Tap(*stroke);
    }
    std::this_thread::sleep_for(kWizardKeyGap);
  }
}

// Starts Pellimore and chooses the exercise at `index` of the wizard's list by keys.
Status StartPellimore(VirtualDisplay& display, KeyTyper& typer, Target& target,
                      const std::string& program, const std::vector<std::string>& environment,
                      const std::string& exercise, const std::string& logFolder) {
  // Named on the command line, the exercise is the one the wizard opens on, whatever the
  // list holds above it (practice, the timed tests, the course of the layout).
  Status status =
      target.process.Start({program, exercise}, environment, logFolder + "/pellimore.log");
  if (!status.ok()) {
    return status;
  }
  const Window wizard = display.WaitForWindow(target.process.pid(), std::regex("."), kWindowLimit);
  if (wizard == 0 || !display.Activate(wizard)) {
    return Status::Failure("Pellimore's wizard did not come up (see " + logFolder +
                           "/pellimore.log)");
  }
  TapKeys(typer, {XK_Return});
  target.window =
      display.WaitForWindow(target.process.pid(), std::regex(" - Pellimore$"), kWindowLimit);
  if (target.window == 0) {
    return Status::Failure("Pellimore's typing window did not come up");
  }
  return Status::Ok();
}

Status StartWindow(VirtualDisplay& display, Target& target, const std::vector<std::string>& argv,
                   const std::vector<std::string>& environment, const std::string& title,
                   const std::string& log) {
  Status status = target.process.Start(argv, environment, log);
  if (!status.ok()) {
    return status;
  }
  target.window = display.WaitForWindow(0, std::regex("^" + title + "$"), kWindowLimit);
  return target.window != 0 ? Status::Ok()
                            : Status::Failure(target.label + ": its window did not come up");
}

Status WritePpm(const ScreenPicture& picture, const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) {
    return Status::Failure(path + ": " + std::strerror(errno));
  }
  std::fprintf(file, "P6\n%d %d\n255\n", picture.rect.width, picture.rect.height);
  for (const std::uint32_t pixel : picture.pixels) {
    const unsigned char rgb[] = {static_cast<unsigned char>(pixel >> 16),
                                 static_cast<unsigned char>(pixel >> 8),
                                 static_cast<unsigned char>(pixel)};
    std::fwrite(rgb, 1, sizeof rgb, file);
  }
  return std::fclose(file) == 0 ? Status::Ok()
                                : Status::Failure(path + ": " + std::strerror(errno));
}

// A row of the results: its label here and in the README's table, and its figures.
struct ResultRow {
  const char* label;
  const char* readmeLabel;
  Summary summary;
};

void PrintRows(const std::vector<ResultRow>& rows) {
  std::printf("%-26s %5s %8s %8s %8s %8s\n", "(ms)", "keys", "median", "p90", "p99", "max");
  for (const ResultRow& row : rows) {
    const Summary& s = row.summary;
    std::printf("%-26s %5zu %8.3f %8.3f %8.3f %8.3f\n", row.label, s.count, s.median, s.p90, s.p99,
                s.max);
  }
}

// The same figures as the README's table has them, to be pasted there.
void PrintReadmeTable(const std::vector<ResultRow>& rows) {
  std::printf("\nFor the README's table (ms):\n\n");
  std::printf("| | keys | median | p90 | p99 | max |\n|---|---|---|---|---|---|\n");
  for (const ResultRow& row : rows) {
    const Summary& s = row.summary;
    std::printf("| %s | %zu | %.2f | %.2f | %.2f | %.2f |\n", row.readmeLabel, s.count, s.median,
                s.p90, s.p99, s.max);
  }
}

bool Verdict(const char* what, double value, double bound, const char* unit, bool binding) {
  if (!std::isfinite(value) || value == 0) {
    std::printf("%-44s no keys of this kind\n", what);
    return true;
  }
  const bool ok = value <= bound;
  const char* outcome = ok ? "ok" : (binding ? "FAILED" : "missed");
  std::printf("%-44s %7.3f %-2s (%s %.3g) %s\n", what, value, unit, binding ? "bound" : "aim",
              bound, outcome);
  return ok || !binding;
}

int Run(const Options& options) {
  for (const char* program : {"Xvfb", "openbox", "xterm"}) {
    if (!OnPath(program)) {
      std::printf(
          "bench-key-to-pixel: skipped: %s is not installed (tools/install-deps.sh bench)\n",
          program);
      return 0;
    }
  }
  const std::filesystem::path bin = std::filesystem::read_symlink("/proc/self/exe").parent_path();
  const std::vector<ExerciseEntry> exercises = ListExercises((bin / kExercisesFolderName).string());
  // The long prose text, so that every line end scrolls the view as in any text longer than
  // a screen; a short prose text where there is none.
  auto prose = std::find_if(exercises.begin(), exercises.end(), [](const ExerciseEntry& e) {
    return e.name.find("Endurance") != std::string::npos;
  });
  if (prose == exercises.end()) {
    prose = std::find_if(exercises.begin(), exercises.end(), [](const ExerciseEntry& e) {
      return e.name.find("Prose") != std::string::npos;
    });
  }
  if (prose == exercises.end()) {
    std::fprintf(stderr, "bench-key-to-pixel: no prose exercise in %s\n",
                 (bin / kExercisesFolderName).c_str());
    return 1;
  }
  const std::size_t total = static_cast<std::size_t>(options.runs) * options.keysPerRun;
  const std::vector<PlannedKey> plan = PlanKeys(prose->path, total);
  if (plan.size() < total) {
    std::fprintf(stderr, "bench-key-to-pixel: %s is shorter than %zu keys\n", prose->path.c_str(),
                 total);
    return 1;
  }

  ScratchFolder scratch;
  if (!scratch.ok()) {
    std::fprintf(stderr, "bench-key-to-pixel: no scratch folder\n");
    return 1;
  }
  const std::string logs = scratch.path();
  VirtualDisplay display;
  Status status = display.Start(kScreenWidth, kScreenHeight, logs);
  if (!status.ok()) {
    std::fprintf(stderr, "bench-key-to-pixel: %s\n", status.reason().c_str());
    return 1;
  }
  // The programs' own files stay in the scratch folder, away from the user's.
  const std::string runtime = scratch.path() + "/runtime";
  std::filesystem::create_directories(runtime);
  std::filesystem::permissions(runtime, std::filesystem::perms::owner_all);
  const std::vector<std::string> environment{
      "DISPLAY=" + display.name(),           "QT_QPA_PLATFORM=",
      "XDG_CONFIG_HOME=" + logs + "/config", "XDG_DATA_HOME=" + logs + "/data",
      "XDG_STATE_HOME=" + logs + "/state",   "XDG_RUNTIME_DIR=" + runtime,
      "PELLIMORE_MESSAGES_TO_STDERR=1"};

  KeyTyper typer(display.display());
  std::vector<std::unique_ptr<Target>> targets;
  for (const char* label : {"Pellimore", "Qt floor", "xterm (cat)"}) {
    targets.push_back(std::make_unique<Target>());
    targets.back()->label = label;
  }
  status = StartPellimore(display, typer, *targets[0], (bin / "pellimore").string(), environment,
                          prose->path, logs);
  if (status.ok()) {
    status = StartWindow(display, *targets[1], {(bin / "keypixel-qt-floor").string(), "Qt floor"},
                         environment, "Qt floor", logs + "/qt-floor.log");
  }
  if (status.ok()) {
    status = StartWindow(display, *targets[2],
                         {"xterm", "-T", "xterm cat", "-geometry", "100x12", "-fa", kTypingFontFace,
                          "-fs", "14", "-bg", "white", "-fg", "black", "-cr", kCaretColourName,
                          "-xrm", "XTerm*cursorBlink: false", "-e", "cat"},
                         environment, "xterm cat", logs + "/xterm.log");
  }
  const milliseconds gap(options.gapMs);
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> log(nullptr, std::fclose);
  if (!options.log.empty()) {
    log.reset(std::fopen(options.log.c_str(), "w"));
    if (!log) {
      std::fprintf(stderr, "bench-key-to-pixel: %s: %s\n", options.log.c_str(),
                   std::strerror(errno));
      return 1;
    }
  }
  for (int run = 0; run < options.runs && status.ok(); ++run) {
    const auto first = plan.begin() + static_cast<std::ptrdiff_t>(run) * options.keysPerRun;
    const std::vector<PlannedKey> keys(first, first + options.keysPerRun);
    // Each run starts with another program, so none is always the first after a pause.
    for (std::size_t t = 0; t < targets.size() && status.ok(); ++t) {
      status = TypeInto(display, typer, *targets[(t + run) % targets.size()], keys, gap, log.get());
    }
  }
  if (!options.screenshot.empty()) {
    const Status written =
        WritePpm(display.Capture({0, 0, kScreenWidth, kScreenHeight}), options.screenshot);
    if (!written.ok()) {
      std::fprintf(stderr, "bench-key-to-pixel: %s\n", written.reason().c_str());
    }
  }
  if (!status.ok()) {
    std::fprintf(stderr, "bench-key-to-pixel: %s\n", status.reason().c_str());
    return 1;
  }

  std::printf("key to pixel: %d runs of %d keys, a key every %d ms, through Xvfb and openbox\n",
              options.runs, options.keysPerRun, options.gapMs);
  const Summary pellimore = Summarise(targets[0]->times);
  const Summary floor = Summarise(targets[1]->times);
  const Summary xterm = Summarise(targets[2]->times);
  const Summary correct = Summarise(targets[0]->byKind[KeyKind::kCorrect]);
  const Summary wrong = Summarise(targets[0]->byKind[KeyKind::kWrong]);
  const Summary lineEnd = Summarise(targets[0]->byKind[KeyKind::kLineEnd]);
  const std::vector<ResultRow> rows{
      {"Pellimore", "Pellimore", pellimore},
      {"  correct keys", "— correct keys", correct},
      {"  wrong keys", "— wrong keys", wrong},
      {"  line ends", "— line ends, the key shown", lineEnd},
      {"  line ends, view still", "— line ends, the view scrolled and still",
       Summarise(targets[0]->stillByKind[KeyKind::kLineEnd])},
      {"Qt floor", "Qt 6 floor", floor},
      {"xterm (cat)", "xterm + cat", xterm}};
  PrintRows(rows);
  for (const auto& target : targets) {
    if (target->misses > 0) {
      std::printf("%s: %d keys showed nothing within %lld ms\n", target->label.c_str(),
                  target->misses, static_cast<long long>(kKeyLimit.count()));
    }
  }
  bool ok = targets[0]->misses == 0;
  ok &= Verdict("Pellimore / Qt floor, median", pellimore.median / floor.median,
                kAgainstQtFloorBound, "x", true);
  ok &= Verdict("Pellimore wrong key / correct key, median", wrong.median / correct.median,
                kAgainstCorrectKeyBound, "x", true);
  ok &= Verdict("Pellimore line end / correct key, median", lineEnd.median / correct.median,
                kAgainstCorrectKeyBound, "x", true);
  Verdict("Pellimore / xterm, median", pellimore.median / xterm.median, kAgainstXtermAim, "x",
          false);
  Verdict("Pellimore p99", pellimore.p99, kP99AimMs, "ms", false);
  Verdict("Pellimore max", pellimore.max, kMaxAimMs, "ms", false);
  PrintReadmeTable(rows);
  return ok ? 0 : 1;
}

}  // namespace
}  // namespace pellimore::bench

int main(int argc, char** argv) {
  const std::optional<pellimore::bench::Options> options =
      pellimore::bench::ParseOptions(argc, argv);
  return options ? pellimore::bench::Run(*options) : 2;
}
