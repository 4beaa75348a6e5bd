// What a typist feels: the time from a key press to the end of the paint that shows it,
// in a 750 x 600 view, for
//  - a correct key that stays on its line (the current row is repainted), and
//  - a wrong key (everything visible is repainted through the off-screen buffer),
// each in a 40-line exercise and deep inside a 20,000-line one. Every key is timed alone;
// the median and the 99th percentile of the timed keys are reported with the number of keys
// per paint. A verdict line for each bound follows; the exit status is 1 when one fails.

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

#include "res/DigitPictures.h"
#include "settings/Settings.h"
#include "view/GaugeBar.h"
#include "view/PellimoreDoc.h"
#include "view/PellimoreView.h"

namespace {

constexpr int kShortLines = 40;
constexpr int kLongLines = 20'000;
constexpr int kWarmUpKeys = 200;
constexpr int kTimedKeys = 1'200;
constexpr char kWrongKey = '#';  // never in the text

constexpr double kCorrectKeyBoundMs = 0.3;
constexpr double kFullRepaintBoundMs = 2.0;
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
    pellimore::CTypingExercise& exercise = m_document.exercise();
    while (exercise.m_line < lines / 2 - 10) {
      exercise.ProcessChar(Expected());
    }
    m_view->verticalScrollBar()->setValue(exercise.m_line * exercise.m_lineHeight);
    m_view->viewport()->installEventFilter(&m_counter);
    QApplication::processEvents();
  }

  // The character the text expects next.
  char Expected() {
    const pellimore::CTypingExercise& exercise = m_document.exercise();
    const std::string_view line = exercise.m_sourceLines.LineView(exercise.m_line);
    return exercise.m_column < static_cast<int>(line.size()) ? line[exercise.m_column] : ' ';
  }

  // True when the next correct key ends its line, which scrolls and repaints everything.
  bool NextKeyEndsLine() {
    const pellimore::CTypingExercise& exercise = m_document.exercise();
    return exercise.m_column + 1 >= exercise.m_sourceLines.GetLineLength(exercise.m_line);
  }

  // Presses the key and lets the view paint and flush its result; the time that took.
  double Press(char ch) {
    const QString text(QChar::fromLatin1(ch));
    const int key = ch == ' ' ? Qt::Key_Space : QChar::fromLatin1(ch).toUpper().unicode();
    QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier, text);
    const Clock::time_point start = Clock::now();
    QApplication::sendEvent(m_view.get(), &event);
    QApplication::processEvents();
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  }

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
    session.Press(kWrongKey);
  }
  const long paintsBefore = session.paints();
  std::vector<double> times;
  for (auto _ : state) {
    const double ms = session.Press(kWrongKey);
    state.SetIterationTime(ms / 1000.0);
    times.push_back(ms);
  }
  Record(state, "wrong/" + std::to_string(lines), times, static_cast<long>(times.size()),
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

bool Verdict(const char* what, double value, double bound, const char* unit) {
  const bool ok = value < bound;
  std::printf("%-58s %8.3f %s (bound %.3g) %s\n", what, value, unit, bound, ok ? "ok" : "FAILED");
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
  if (g_figures.size() < 4) {
    return 0;  // a filtered run: no verdicts
  }
  bool ok = true;
  ok &= Verdict("correct key, 40 lines, median", figure("correct", kShortLines).medianMs,
                kCorrectKeyBoundMs, "ms");
  ok &= Verdict("correct key, 20,000 lines, median", figure("correct", kLongLines).medianMs,
                kCorrectKeyBoundMs, "ms");
  ok &= Verdict("wrong key (full repaint), 40 lines, median", figure("wrong", kShortLines).medianMs,
                kFullRepaintBoundMs, "ms");
  ok &= Verdict("wrong key (full repaint), 20,000 lines, median",
                figure("wrong", kLongLines).medianMs, kFullRepaintBoundMs, "ms");
  ok &= Verdict("correct key, 20,000 / 40 lines",
                figure("correct", kLongLines).medianMs / figure("correct", kShortLines).medianMs,
                kLongToShortBound, "x");
  ok &= Verdict("wrong key, 20,000 / 40 lines",
                figure("wrong", kLongLines).medianMs / figure("wrong", kShortLines).medianMs,
                kLongToShortBound, "x");
  for (const auto& [name, f] : g_figures) {
    std::printf("%-16s median %.3f ms, p99 %.3f ms, %.2f keys per paint\n", name.c_str(),
                f.medianMs, f.p99Ms, f.keysPerPaint);
  }
  return ok ? 0 : 1;
}
