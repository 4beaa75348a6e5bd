#include "terminal/ProgressScreen.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "history/ChartPoints.h"
#include "history/HistoryCsv.h"
#include "history/Progress.h"
#include "platform/MessageBox.h"
#include "platform/Paths.h"
#include "terminal/HelpScreen.h"
#include "terminal/MessageScreen.h"
#include "terminal/ScreenText.h"

namespace pellimore {
namespace {

constexpr int kMinWidth = 60;
constexpr int kMinHeight = 20;
constexpr int kAxisWidth = 7;  // "100.0 " and the axis line
constexpr int kSpeedRows = 6;  // at the least size; more rows go to the charts
constexpr int kAccuracyRows = 3;
constexpr int kPercent = 100;
constexpr const char* kEmptyText =
    "No exercises yet.\n\nOnce you have typed an exercise, its words per minute and accuracy "
    "appear here as a chart, with the keys you miss most and the words you mistype.";

enum Button { kCourse, kPractise, kExport, kClose, kButtonCount };

constexpr KeyHelp kProgressKeys[] = {
    {L"a, t", L"all exercises, or this exercise alone"},
    {L"b", L"Build course from history"},
    {L"p", L"Practise weak keys"},
    {L"x", L"Export CSV..."},
    {L"Tab, Left, Right", L"the next button, the one before"},
    {L"Enter, Space", L"press the button that has the focus"},
    {L"Esc", L"Close"},
};
constexpr const wchar_t* kButtonLabels[kButtonCount] = {
    L"Build course from history", L"Practise weak keys", L"Export CSV...", L"Close"};

std::wstring Format(const char* format, double value) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, format, value);
  return CellsFromUtf8(buffer);
}

std::wstring KeyLabel(unsigned char code) {
  if (code == ' ') {
    return L"space";
  }
  return CellsFromCp1252(std::string(1, static_cast<char>(code)));
}

// The time per press in nine cells, as "   240 ms": "none" when no press was right, and a
// dash under the figures' last digit when those that were had no time (each was the first
// key of an exercise or the first after a Backspace).
std::wstring PressTime(const KeyRate& rate) {
  if (rate.correct == 0) {
    return L"     none";
  }
  if (rate.timed == 0) {
    return L"     \u2014   ";
  }
  return Format("%6.0f ms", rate.millisecondsPerPress);
}

const wchar_t* TrendLabel(Trend trend) {
  switch (trend) {
    case Trend::kBetter:
      return L"better";
    case Trend::kWorse:
      return L"worse";
    case Trend::kSteady:
      return L"steady";
    case Trend::kNew:
      break;
  }
  return L"new";
}

class ProgressScreen {
 public:
  ProgressScreen(EventSource& events, HistoryStore* store, const Status& why,
                 const ExerciseFilter& current, const std::string& currentName,
                 const BuildCourseFromHistory& buildCourse, const ExportHistory& exportHistory)
      : m_events(events),
        m_store(store),
        m_why(why),
        m_current(current),
        m_name(currentName),
        m_buildCourse(buildCourse),
        m_exportHistory(exportHistory) {}

  ProgressAction Run() {
    Reload();
    for (;;) {
      Draw();
      const Event event = m_events.Next(-1);
      if (event.kind == Event::Kind::kQuit) {
        return ProgressAction::kClose;
      }
      int pressed = -1;
      if (event.kind == Event::Kind::kClick) {
        for (int i = 0; i < kButtonCount; ++i) {
          if (m_buttons[static_cast<std::size_t>(i)].Contains(event.y, event.x)) {
            pressed = i;
          }
        }
      } else if (event.kind == Event::Kind::kKey) {
        if (event.IsChar(kEscapeKey)) {
          return ProgressAction::kClose;
        }
        if (IsHelpKey(event)) {
          ShowHelpScreen(m_events, L"Progress", kProgressKeys);
          continue;
        }
        if (const int step = event.ButtonStep(); step != 0) {
          m_focus = (m_focus + step + kButtonCount) % kButtonCount;
        } else if (event.IsEnter() || event.IsChar(L' ')) {
          pressed = m_focus;
        } else if (event.IsChar(L'b')) {
          pressed = kCourse;
        } else if (event.IsChar(L'p')) {
          pressed = kPractise;
        } else if (event.IsChar(L'x')) {
          pressed = kExport;
        } else if (event.IsChar(L'a') || (event.IsChar(L't') && !m_current.all())) {
          m_thisExercise = event.IsChar(L't');
          Reload();
        } else if (event.IsChar(L'k')) {
          m_kindChoice = (m_kindChoice + 1) % static_cast<int>(std::size(kKindChoices));
          Reload();
        }
      }
      if (pressed < 0 || !Enabled(pressed)) {
        continue;
      }
      m_focus = pressed;
      switch (pressed) {
        case kCourse:
          m_note = m_buildCourse();
          break;
        case kPractise:
          return ProgressAction::kPractise;
        case kExport:
          m_note = m_exportHistory();
          break;
        default:
          return ProgressAction::kClose;
      }
    }
  }

 private:
  bool Enabled(int button) const {
    if (button == kCourse || button == kPractise) {
      return !m_progress.empty();
    }
    return button != kExport || m_store != nullptr;
  }

  void Reload() {
    m_progress = ProgressData();
    m_problem.clear();
    if (m_store == nullptr) {
      m_problem = "The history could not be read: " + m_why.reason();
      return;
    }
    if (Status status = ReadProgress(
            *m_store, WithKind(m_thisExercise ? m_current : ExerciseFilter::All(), m_kindChoice),
            m_progress);
        !status) {
      m_problem = "The history could not be read: " + status.reason();
      m_progress = ProgressData();
    }
  }

  // A chart with its scale at the left: the highest value on the top row, the lowest on the
  // bottom one.
  void DrawChart(int top, int rows, const std::vector<double>& values, double low, double high,
                 const wchar_t* title, int mark) {
    const int width = COLS - 4 - kAxisWidth;
    PutText(top, 2, title, COLS - 4);
    const TextChart chart = DrawBrailleChart(values, width, rows, low, high, mark);
    for (int row = 0; row < rows; ++row) {
      const int y = top + 1 + row;
      if (row == 0) {
        PutText(y, 2, Format("%5.0f", high), kAxisWidth);
      } else if (row == rows - 1) {
        PutText(y, 2, Format("%5.0f", low), kAxisWidth);
      }
      mvaddwstr(y, 2 + kAxisWidth - 1, L"\u2502");
      PutText(y, 2 + kAxisWidth, CellsFromUtf8(chart.rows[static_cast<std::size_t>(row)]), width);
    }
    if (chart.markRow >= 0) {
      // The best point stands out in reverse video, with the legend saying what it is.
      mvchgat(top + 1 + chart.markRow, 2 + kAxisWidth + chart.markColumn, 1, A_REVERSE | A_BOLD, 0,
              nullptr);
    }
  }

  // The accuracy chart's title, and where some exercises were not typed by hand, what
  // became of them.
  std::wstring AccuracyTitle() const {
    std::wstring title = L"Accuracy (%)";
    const int pasted = m_progress.notTypedByHand;
    if (pasted > 0) {
      title += L"   " + std::to_wstring(pasted) +
               L" faster than by hand: not a best, not in the scale or keys";
    }
    return title;
  }

  void DrawTables(int top, int bottom) {
    const int half = (COLS - 4) / 2;
    attron(A_BOLD);
    PutText(top, 2, L"Weakest keys, last 20 exercises", half - 1);
    PutText(top, 2 + half, L"Most often mistyped words", half);
    attroff(A_BOLD);
    PutText(top + 1, 2, L"Key     Err rate Per press  Trend", half - 1);
    int y = top + 2;
    for (const WeakKey& key : m_progress.weakKeys) {
      if (y >= bottom) {
        break;
      }
      std::wstring line = KeyLabel(key.code);
      line.resize(8, L' ');
      line += Format("%5.1f%%", key.recent.errorRate * kPercent) + L"   ";
      line += PressTime(key.recent);
      line += L"  ";
      line += TrendLabel(key.trend);
      PutText(y++, 2, line, half - 1);
    }
    y = top + 1;
    for (const MistypedWord& word : m_progress.mistypedWords) {
      if (y >= bottom) {
        break;
      }
      PutText(y++, 2 + half,
              CellsFromCp1252(word.word) + L" (" + std::to_wstring(word.exercises) + L")", half);
    }
  }

  void Draw() {
    if (!BeginScreen(kMinWidth, kMinHeight, L"Progress")) {
      return;
    }
    const std::wstring scope = m_thisExercise ? L"This exercise: " + CellsFromUtf8(m_name)
                                              : std::wstring(L"All exercises");
    std::wstring choices = L"a: all exercises";
    if (!m_current.all()) {
      choices += L"   t: this exercise";
    }
    choices += L"   k: kind";
    const std::wstring kind =
        CellsFromUtf8(kKindChoices[static_cast<std::size_t>(m_kindChoice)].label);
    PutText(1, 2, L"Showing: " + scope + L", " + kind + L"    (" + choices + L")", COLS - 4);

    const int buttonsRow = LINES - 2;
    if (m_progress.empty()) {
      const std::string text = m_problem.empty() ? kEmptyText : m_problem;
      int y = 3;
      for (const auto& line : WrapText(CellsFromUtf8(text), COLS - 4)) {
        PutText(y++, 2, line, COLS - 4);
      }
    } else {
      // Rows beyond the least go to the speed chart first, up to twice its height.
      const int spare = LINES - kMinHeight;
      const int speedRows = kSpeedRows + std::min(spare, kSpeedRows);
      std::vector<double> speeds;
      std::vector<double> accuracies;
      double fastest = 0.0;
      double lowestAccuracy = kPercent;
      for (const ProgressPoint& point : m_progress.points) {
        speeds.push_back(point.wordsPerMinute);
        accuracies.push_back(point.accuracy);
        // An exercise not typed by hand would flatten every other point: it stands at the
        // top of the scale instead.
        if (point.typedByHand) {
          fastest = std::max(fastest, point.wordsPerMinute);
        }
        lowestAccuracy = std::min(lowestAccuracy, point.accuracy);
      }
      char legend[96];
      if (m_progress.bestIndex >= 0) {
        const double best =
            m_progress.points[static_cast<std::size_t>(m_progress.bestIndex)].wordsPerMinute;
        std::snprintf(legend, sizeof legend,
                      "Words per minute, %zu exercise%s (marked: personal best %.2f)",
                      m_progress.points.size(), m_progress.points.size() == 1 ? "" : "s", best);
      } else {
        std::snprintf(legend, sizeof legend, "Words per minute, %zu exercise%s",
                      m_progress.points.size(), m_progress.points.size() == 1 ? "" : "s");
      }
      DrawChart(2, speedRows, speeds, 0.0, std::max(10.0, fastest), CellsFromUtf8(legend).c_str(),
                m_progress.bestIndex);
      const int accuracyTop = 3 + speedRows;
      DrawChart(accuracyTop, kAccuracyRows, accuracies, std::min(90.0, lowestAccuracy), kPercent,
                AccuracyTitle().c_str(), -1);
      DrawTables(accuracyTop + kAccuracyRows + 1, buttonsRow - 1);
    }
    PutText(buttonsRow - 1, 2, CellsFromUtf8(m_note), COLS - 4);
    ButtonFace faces[kButtonCount];
    for (int i = 0; i < kButtonCount; ++i) {
      faces[i] = {kButtonLabels[i], m_focus == i, Enabled(i)};
    }
    // Too wide for one row (an 80-column terminal), "Export CSV..." and "Close" go to the
    // bottom row, which is otherwise left blank.
    const std::span<const ButtonFace> row(faces);
    const bool oneRow = 2 + ButtonRowWidth(row) <= COLS - 2;
    std::vector<CellRect> places = DrawButtonRow(buttonsRow, 2, oneRow ? row : row.first(kExport));
    if (!oneRow) {
      const std::vector<CellRect> rest = DrawButtonRow(buttonsRow + 1, 2, row.subspan(kExport));
      places.insert(places.end(), rest.begin(), rest.end());
    }
    std::copy(places.begin(), places.end(), m_buttons.begin());
    refresh();
  }

  EventSource& m_events;
  HistoryStore* m_store;
  Status m_why;
  ExerciseFilter m_current;
  std::string m_name;
  BuildCourseFromHistory m_buildCourse;
  ExportHistory m_exportHistory;
  bool m_thisExercise = false;
  int m_kindChoice = 0;  // in kKindChoices
  ProgressData m_progress;
  std::string m_problem;
  std::string m_note;
  int m_focus = kClose;
  std::array<CellRect, kButtonCount> m_buttons{};
};

}  // namespace

ProgressAction RunProgressScreen(EventSource& events, HistoryStore* store, const Status& why,
                                 const ExerciseFilter& current, const std::string& currentName,
                                 const BuildCourseFromHistory& buildCourse,
                                 const ExportHistory& exportHistory) {
  return ProgressScreen(events, store, why, current, currentName, buildCourse, exportHistory).Run();
}

}  // namespace pellimore
