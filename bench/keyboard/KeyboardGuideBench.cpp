// The keyboard guide must not slow typing. Two figures, each the median of keys timed alone:
//  - a correct key from key press to the end of the paint, in a 750 x 600 view with the
//    guide under it, the guide shown and then hidden; shown must stay within 1.2 times
//    hidden. The guide follows a key a frame later and repaints only the keys whose light
//    changed; that paint is timed on its own after each key and reported;
//  - a full repaint of the guide (the whole keyboard, caption and legend), under 1 ms.
// A verdict line for each bound follows; the exit status is 1 when one fails.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QKeyEvent>
#include <QRegion>
#include <QVBoxLayout>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "gui/pictures/DigitPictures.h"
#include "gui/typing/GaugeBar.h"
#include "gui/typing/KeyboardGuide.h"
#include "gui/typing/PellimoreDoc.h"
#include "gui/typing/PellimoreView.h"
#include "keyboard/KeyGuide.h"
#include "keyboard/KeyboardGeometry.h"
#include "settings/KeyboardLayouts.h"
#include "settings/Settings.h"

namespace {

constexpr int kWarmUp = 100;
constexpr int kTimed = 1'000;
constexpr double kShownToHiddenBound = 1.2;
constexpr double kFullRepaintBoundMs = 1.0;
const std::string kDataFolder = PELLIMORE_SOURCE_DIR "/data";
const std::string kExercise = kDataFolder + "/exercises/29 Prose - The lighthouse keeper.txt";

using Clock = std::chrono::steady_clock;

std::map<std::string, double> g_medians;

double Median(std::vector<double> times) {
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

pellimore::GuideKeyboard UsKeyboard() {
  pellimore::CKeyboardGeometry geometry;
  pellimore::CKeyboardLayouts layouts;
  if (!geometry.Load(kDataFolder + "/keyboards.txt") ||
      !layouts.Load(kDataFolder + "/fingers.txt") || layouts.m_entries.empty()) {
    std::fprintf(stderr, "the shipped keyboards.txt and fingers.txt could not be read\n");
    std::exit(1);
  }
  return pellimore::GuideKeyboard::Build(geometry, layouts.m_entries.front());
}

// The typing view with the guide under it, wired as the main window wires them.
class GuidedTyping {
 public:
  explicit GuidedTyping(bool guideShown) : m_shown(guideShown) {
    m_document.LoadNewExercise(kExercise);
    m_settings.font_name = "DejaVu Sans";
    auto* layout = new QVBoxLayout(&m_window);
    m_view = new CPellimoreView(m_document, m_settings, m_bar);
    m_view->setMinimumSize(750, 600);
    m_guide = new CKeyboardGuide;
    m_guide->SetKeyboard(UsKeyboard());
    layout->addWidget(m_view);
    layout->addWidget(m_guide);
    QObject::connect(m_view, &CPellimoreView::positionChanged, m_guide, [this] {
      m_guide->ShowNextSoon(pellimore::ExpectedNext(m_document.exercise()));
    });
    m_guide->setVisible(guideShown);
    m_window.show();
    m_view->LayoutExercise();
    QApplication::processEvents();
  }

  char Expected() const {
    const pellimore::NextCharacter next = pellimore::ExpectedNext(m_document.exercise());
    return next.any ? static_cast<char>(next.ch) : ' ';
  }

  bool NextKeyEndsLine() const {
    const pellimore::CTypingExercise& exercise = m_document.exercise();
    return exercise.column() + 1 >= exercise.sourceLines().GetLineLength(exercise.line());
  }

  // Presses the key and lets everything paint; the time that took.
  double Press(char ch) {
    const QString text(QChar::fromLatin1(ch));
    const int key = ch == ' ' ? static_cast<int>(Qt::Key_Space)
                              : static_cast<int>(QChar::fromLatin1(ch).toUpper().unicode());
    QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier, text);
    const Clock::time_point start = Clock::now();
    QApplication::sendEvent(m_view, &event);
    QApplication::processEvents();
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  }

  // Lets the guide follow the key at once and paints what that changed, there and then
  // (a window paints at most every few milliseconds, which would put the guide's paint into
  // the next key's); the time that took.
  double Follow() {
    if (!m_shown) {
      return 0;
    }
    const Clock::time_point start = Clock::now();
    const pellimore::GuideState before = m_guide->state();
    m_guide->FollowNow();
    QRegion changed;
    for (const pellimore::Rect& rect : pellimore::ChangedRects(
             m_guide->keyboard(), m_guide->metrics(), before, m_guide->state())) {
      changed += m_guide->toWidget(rect);
    }
    m_guide->repaint(changed);
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  }

  // Types the keys that end a line, which scroll and repaint the view, untimed; and starts
  // the exercise over before it ends.
  void SkipLineEnds() {
    while (NextKeyEndsLine() || m_document.exercise().line() > 8) {
      if (m_document.exercise().line() > 8) {
        m_document.LoadNewExercise(kExercise);
        m_view->LayoutExercise();
        QApplication::processEvents();
        continue;
      }
      Press(Expected());
      Follow();
    }
  }

 private:
  pellimore::CSettings m_settings;
  CPellimoreDoc m_document;
  CDigitPictures m_pictures;
  CGaugeBar m_bar{m_pictures};
  QWidget m_window;
  CPellimoreView* m_view = nullptr;
  CKeyboardGuide* m_guide = nullptr;
  bool m_shown;
};

// The two runs side by side, a key of one and then a key of the other, so that whatever
// else the machine does weighs on both alike.
void BM_CorrectKey(benchmark::State& state) {
  GuidedTyping hidden(false);
  GuidedTyping shown(true);
  for (int i = 0; i < kWarmUp; ++i) {
    for (GuidedTyping* typing : {&hidden, &shown}) {
      typing->SkipLineEnds();
      typing->Press(typing->Expected());
      typing->Follow();
    }
  }
  std::vector<double> hiddenTimes;
  std::vector<double> shownTimes;
  std::vector<double> follows;
  for (auto _ : state) {
    hidden.SkipLineEnds();
    shown.SkipLineEnds();
    const double hiddenMs = hidden.Press(hidden.Expected());
    hidden.Follow();
    const double shownMs = shown.Press(shown.Expected());
    follows.push_back(shown.Follow());
    state.SetIterationTime((hiddenMs + shownMs) / 1000.0);
    hiddenTimes.push_back(hiddenMs);
    shownTimes.push_back(shownMs);
  }
  g_medians["hidden"] = Median(hiddenTimes);
  g_medians["shown"] = Median(shownTimes);
  g_medians["follow"] = Median(follows);
  state.counters["hidden_median_ms"] = g_medians["hidden"];
  state.counters["shown_median_ms"] = g_medians["shown"];
  state.counters["follow_median_ms"] = g_medians["follow"];
}

void BM_FullGuideRepaint(benchmark::State& state) {
  CKeyboardGuide guide;
  guide.SetKeyboard(UsKeyboard());
  guide.resize(guide.sizeHint());
  guide.show();
  guide.ShowNext({.any = true, .ch = 'F', .lineEnd = false});
  QApplication::processEvents();
  for (int i = 0; i < kWarmUp; ++i) {
    guide.repaint();
  }
  std::vector<double> times;
  for (auto _ : state) {
    const Clock::time_point start = Clock::now();
    guide.repaint();
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    state.SetIterationTime(ms / 1000.0);
    times.push_back(ms);
  }
  g_medians["repaint"] = Median(times);
  state.counters["median_ms"] = Median(times);
}

BENCHMARK(BM_CorrectKey)->Iterations(kTimed)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FullGuideRepaint)->Iterations(kTimed)->UseManualTime()->Unit(benchmark::kMicrosecond);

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
  if (g_medians.size() < 4) {
    return 0;  // a filtered run: no verdicts
  }
  bool ok = true;
  std::printf("correct key, guide hidden, median %.3f ms; shown, median %.3f ms\n",
              g_medians["hidden"], g_medians["shown"]);
  std::printf("the guide following the key a frame later, median %.3f ms\n", g_medians["follow"]);
  ok &= Verdict("correct key, guide shown / hidden", g_medians["shown"] / g_medians["hidden"],
                kShownToHiddenBound, "x");
  ok &=
      Verdict("full repaint of the guide, median", g_medians["repaint"], kFullRepaintBoundMs, "ms");
  return ok ? 0 : 1;
}
