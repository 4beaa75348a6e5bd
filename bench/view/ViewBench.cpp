// What a typist feels: the time from a key press to the end of the paint that shows it,
// in a 750 x 600 view, for
//  - a correct key that stays on its line,
//  - a wrong key that stays on its line,
//  - the key that ends a line, which scrolls the text up by a row, and
//  - a full repaint of everything visible, as an uncovered window asks for,
// each in a 40-line exercise and deep inside a 20,000-line one. Every key is timed alone;
// the median and the 99th percentile of the timed keys are reported with the number of keys
// per paint. A verdict line for each bound follows; the exit status is 1 when one fails.
//
// The bounds are ratios between figures of the same run, never absolute times, because the
// machine that runs them may be busy: a key or a line end against a full repaint, a wrong key
// against a correct one, a long text against a short one. The absolute figures are printed beside.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "gui/pictures/DigitPictures.h"
#include "gui/typing/GaugeBar.h"
#include "gui/typing/PellimoreDoc.h"
#include "gui/typing/PellimoreView.h"
#include "session/Session.h"
#include "settings/Settings.h"

namespace {

constexpr int kShortLines = 40;
constexpr int kLongLines = 20'000;
constexpr int kWarmUpKeys = 200;
constexpr int kTimedKeys = 1'200;
// Each after a line of keys that are not timed; enough that the median of a busy machine
// holds from one run to the next.
constexpr int kTimedLineEnds = 45;

// A key repaints its own row, a small part of the cost of repainting everything.
constexpr double kKeyToFullRepaintBound = 0.5;
// A correct key draws its own cell and the caret on either side of it; a wrong key also the
// rest of its row, which it may move (the typed character is wider or narrower than the
// source's): a row of text against two cells. That it stays a small part of a full repaint
// is the bound above; this one catches a wrong key that draws more than its row. From the
// keyboard to the screen the two differ far less (bench-key-to-pixel, 1.5 at most).
constexpr double kWrongToCorrectBound = 3.0;
// A line end scrolls the text: the pixels that stay move, and only the rows it changed and
// the strip that comes into view are painted. Moving the pixels costs about as much as
// painting the text, so the bound is that it never costs twice a full repaint.
constexpr double kLineEndToFullRepaintBound = 2.0;
constexpr double kLongToShortBound = 1.5;

using Clock = std::chrono::steady_clock;

std::string TextLine(int index) {
  static const char* const kWords[] = {"the",   "quick", "brown",  "fox",   "jumps",
                                       "over",  "a",     "lazy",   "dog",   "while",
                                       "every", "keen",  "typist", "keeps", "going"};
  std::string line;
  for (int w = index; line.size() < 60; ++w) {
    if (!line.empty()) {
      line += ' ';
    }
    line += kWords[(w * 7) % 15];
  }
  return line;
}

// Counts the paints of the view's viewport.
class PaintCounter : public QObject {
 public:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) {
      ++paints;
    }
    return false;
  }
  long paints = 0;
};

struct Figures {
  double medianMs = 0;
  double p99Ms = 0;
  double keysPerPaint = 0;
};

std::map<std::string, Figures> g_figures;

// A shown view on an exercise file of `lines` lines, its position in the middle of the text.
class TypingSession {
 public:
  explicit TypingSession(int lines) {
    const std::string path = m_dir.filePath("exercise.txt").toStdString();
    {
      std::ofstream file(path);
      file << "Benchmark text.\n=====\n";
      for (int i = 0; i < lines; ++i) {
        file << TextLine(i) << '\n';
      }
    }
    m_document.LoadNewExercise(path);
    m_settings.font_name = "DejaVu Sans";
    m_view = std::make_unique<CPellimoreView>(m_document, m_settings, m_bar);
    m_view->resize(750, 600);
    m_view->show();
    m_view->LayoutExercise();
    // Deep in a long text, where a walk over the lines would show.
    pellimore::CTypingExercise& exercise = m_document.session().exercise();
    while (exercise.line() < lines / 2 - 10) {
      exercise.ProcessChar(Expected());
    }
    m_view->verticalScrollBar()->setValue(exercise.line() * m_view->layout().lineHeight);
    m_view->viewport()->installEventFilter(&m_counter);
    QApplication::processEvents();
  }

  // The character the text expects next.
  char Expected() {
    const pellimore::CTypingExercise& exercise = m_document.exercise();
    const std::string_view line = exercise.sourceLines().LineView(exercise.line());
    return exercise.column() < static_cast<int>(line.size()) ? line[exercise.column()] : ' ';
  }

  // True when the next correct key ends its line, which scrolls and repaints everything.
  bool NextKeyEndsLine() {
    const pellimore::CTypingExercise& exercise = m_document.exercise();
    return exercise.column() + 1 >= exercise.sourceLines().GetLineLength(exercise.line());
  }

  // Presses the key and lets the view paint and flush its result; the time that took.
  double Press(char ch) {
    const QString text(QChar::fromLatin1(ch));
    const int key =
        ch == ' ' ? static_cast<int>(Qt::Key_Space) : QChar::fromLatin1(ch).toUpper().unicode();
    QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier, text);
    const Clock::time_point start = Clock::now();
    QApplication::sendEvent(m_view.get(), &event);
    QApplication::processEvents();
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  }

  // Repaints everything visible, as a scroll does; the time that took.
  double RepaintAll() {
    const Clock::time_point start = Clock::now();
    m_view->viewport()->update();
    QApplication::processEvents();
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  }

  // A letter other than the one expected: as wide as the text on average, so that the typed
  // rows do not run out of the view to the right, where a key changes nothing to be seen.
  char Wrong() { return Expected() == 'x' ? 'q' : 'x'; }

  long paints() const { return m_counter.paints; }

 private:
  QTemporaryDir m_dir;
  pellimore::CSettings m_settings;
  CPellimoreDoc m_document;
  CDigitPictures m_pictures;
  CGaugeBar m_bar{m_pictures};
  std::unique_ptr<CPellimoreView> m_view;
  PaintCounter m_counter;
};

void Record(benchmark::State& state, const std::string& name, std::vector<double> times, long keys,
            long paints) {
  std::sort(times.begin(), times.end());
  Figures figures;
  figures.medianMs = times[times.size() / 2];
  figures.p99Ms = times[std::min(times.size() - 1, times.size() * 99 / 100)];
  figures.keysPerPaint = paints > 0 ? static_cast<double>(keys) / paints : 0;
  g_figures[name] = figures;
  state.counters["median_ms"] = figures.medianMs;
  state.counters["p99_ms"] = figures.p99Ms;
  state.counters["keys_per_paint"] = figures.keysPerPaint;
}

// A correct key that stays on its line; the keys that end a line are typed but not timed.
void BM_CorrectKey(benchmark::State& state) {
  const int lines = static_cast<int>(state.range(0));
  TypingSession session(lines);
  const auto skipLineEnds = [&] {
    while (session.NextKeyEndsLine()) {
      session.Press(session.Expected());
    }
  };
  for (int i = 0; i < kWarmUpKeys; ++i) {
    skipLineEnds();
    session.Press(session.Expected());
  }
  std::vector<double> times;
  long paints = 0;
  for (auto _ : state) {
    skipLineEnds();
    const long paintsBefore = session.paints();
    const double ms = session.Press(session.Expected());
    paints += session.paints() - paintsBefore;
    state.SetIterationTime(ms / 1000.0);
    times.push_back(ms);
  }
  Record(state, "correct/" + std::to_string(lines), times, static_cast<long>(times.size()), paints);
}

void BM_WrongKey(benchmark::State& state) {
  const int lines = static_cast<int>(state.range(0));
  TypingSession session(lines);
  for (int i = 0; i < kWarmUpKeys; ++i) {
    session.Press(session.Wrong());
  }
  const long paintsBefore = session.paints();
  std::vector<double> times;
  for (auto _ : state) {
    const double ms = session.Press(session.Wrong());
    state.SetIterationTime(ms / 1000.0);
    times.push_back(ms);
  }
  Record(state, "wrong/" + std::to_string(lines), times, static_cast<long>(times.size()),
         session.paints() - paintsBefore);
}

// The key that ends a line, which moves to the next one and scrolls the text up by a row.
void BM_LineEnd(benchmark::State& state) {
  const int lines = static_cast<int>(state.range(0));
  TypingSession session(lines);
  std::vector<double> times;
  long paints = 0;
  for (auto _ : state) {
    while (!session.NextKeyEndsLine()) {
      session.Press(session.Expected());
    }
    const long paintsBefore = session.paints();
    const double ms = session.Press(session.Expected());
    paints += session.paints() - paintsBefore;
    state.SetIterationTime(ms / 1000.0);
    times.push_back(ms);
  }
  Record(state, "line end/" + std::to_string(lines), times, static_cast<long>(times.size()),
         paints);
}

void BM_FullRepaint(benchmark::State& state) {
  const int lines = static_cast<int>(state.range(0));
  TypingSession session(lines);
  for (int i = 0; i < kWarmUpKeys; ++i) {
    session.RepaintAll();
  }
  const long paintsBefore = session.paints();
  std::vector<double> times;
  for (auto _ : state) {
    const double ms = session.RepaintAll();
    state.SetIterationTime(ms / 1000.0);
    times.push_back(ms);
  }
  Record(state, "full/" + std::to_string(lines), times, static_cast<long>(times.size()),
         session.paints() - paintsBefore);
}

BENCHMARK(BM_CorrectKey)
    ->Arg(kShortLines)
    ->Arg(kLongLines)
    ->Iterations(kTimedKeys)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WrongKey)
    ->Arg(kShortLines)
    ->Arg(kLongLines)
    ->Iterations(kTimedKeys)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LineEnd)
    ->Arg(kShortLines)
    ->Arg(kLongLines)
    ->Iterations(kTimedLineEnds)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FullRepaint)
    ->Arg(kShortLines)
    ->Arg(kLongLines)
    ->Iterations(kTimedKeys)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// A ratio of two medians against its bound, with both medians beside it.
bool Verdict(const std::string& what, const Figures& part, const Figures& whole, double bound) {
  const double ratio = part.medianMs / whole.medianMs;
  const bool ok = ratio < bound;
  std::printf("%-44s %6.3f x (bound %.3g) %-6s  %.3f / %.3f ms\n", what.c_str(), ratio, bound,
              ok ? "ok" : "FAILED", part.medianMs, whole.medianMs);
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
  }
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();

  const auto figure = [](const char* kind, int lines) {
    return g_figures[std::string(kind) + "/" + std::to_string(lines)];
  };
  if (g_figures.size() < 8) {
    return 0;  // a filtered run: no verdicts
  }
  bool ok = true;
  for (const int lines : {kShortLines, kLongLines}) {
    const std::string in = lines == kShortLines ? ", 40 lines" : ", 20,000 lines";
    ok &= Verdict("correct key / full repaint" + in, figure("correct", lines),
                  figure("full", lines), kKeyToFullRepaintBound);
    ok &= Verdict("wrong key / full repaint" + in, figure("wrong", lines), figure("full", lines),
                  kKeyToFullRepaintBound);
    ok &= Verdict("wrong key / correct key" + in, figure("wrong", lines), figure("correct", lines),
                  kWrongToCorrectBound);
  }
  for (const int lines : {kShortLines, kLongLines}) {
    const std::string in = lines == kShortLines ? ", 40 lines" : ", 20,000 lines";
    ok &= Verdict("line end / full repaint" + in, figure("line end", lines), figure("full", lines),
                  kLineEndToFullRepaintBound);
  }
  for (const char* kind : {"correct", "wrong", "line end", "full"}) {
    ok &= Verdict(std::string(kind) + ", 20,000 / 40 lines", figure(kind, kLongLines),
                  figure(kind, kShortLines), kLongToShortBound);
  }
  for (const auto& [name, f] : g_figures) {
    std::printf("%-16s median %.3f ms, p99 %.3f ms, %.2f keys per paint\n", name.c_str(),
                f.medianMs, f.p99Ms, f.keysPerPaint);
  }
  return ok ? 0 : 1;
}
