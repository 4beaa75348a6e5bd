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
#include "platform/Translate.h"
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
    N_("No exercises yet.\n\nOnce you have typed an exercise, its words per minute and accuracy "
       "appear here as a chart, with the keys you miss most and the words you mistype.");
// The weakest keys' table: the columns' least widths, each with a blank column after it but
// the last: the key, its error rate ("  2.5%"), its time per press ("   240 ms"), its trend.
constexpr int kKeyColumn = 8;
constexpr int kRateColumn = 9;
constexpr int kPressColumn = 9;
constexpr int kTrendGap = 2;
// The words' table keeps at least this many columns beside the keys'.
constexpr int kMinWordsWidth = 20;

enum Button { kCourse, kPractise, kExport, kClose, kButtonCount };

// TRANSLATORS: %s is why, as the system says it.
constexpr const char* kHistoryNotRead = N_("The history could not be read: %s");

// TRANSLATORS: the buttons of the terminal's Progress page; its help repeats them.
constexpr const char* kButtonLabels[kButtonCount] = {
    N_("Build course from history"), N_("Practise weak keys"), N_("Export CSV..."), N_("Close")};

constexpr KeyHelp kProgressKeys[] = {
    {"a, t", N_("all exercises, or this exercise alone")},
    {"k", N_("the kind of exercises shown, in turn")},
    {"b", kButtonLabels[kCourse]},
    {"p", kButtonLabels[kPractise]},
    {"x", kButtonLabels[kExport]},
    {"Tab, Left, Right", N_("the next button, the one before")},
    {"Enter, Space", N_("press the button that has the focus")},
    {"Esc", kButtonLabels[kClose]},
};

// A figure right-aligned in `width` columns, with the language's decimal separator.
std::wstring Figure(double value, int decimals, int width) {
  const std::wstring text = CellsFromUtf8(UiNumber(value, decimals));
  return std::wstring(static_cast<std::size_t>(std::max(0, width - CellWidth(text))), L' ') + text;
}

std::wstring KeyLabel(unsigned char code) {
  if (code == ' ') {
    // TRANSLATORS: the space bar in the table of weakest keys.
    return CellsFromUtf8(TranslateIn("key", "space"));
  }
  return CellsFromCp1252(std::string(1, static_cast<char>(code)));
}

// The time per press in nine cells, as "   240 ms": "none" when no press was right, and a
// dash under the figures' last digit when those that were had no time (each was the first
// key of an exercise or the first after a Backspace).
std::wstring PressTime(const KeyRate& rate) {
  if (rate.correct == 0) {
    // TRANSLATORS: no time per press, as no press of the key was right.
    return PadToWidth(L"", kPressColumn - CellWidth(TranslatedCells(N_("none")))) +
           TranslatedCells(N_("none"));
  }
  if (rate.timed == 0) {
    return L"     \u2014   ";
  }
  return Figure(rate.millisecondsPerPress, 0, 6) + L" ms";
}

std::wstring TrendLabel(Trend trend) {
  // TRANSLATORS: how a key's error rate went over the recent exercises.
  switch (trend) {
    case Trend::kBetter:
      return TranslatedCells(N_("better"));
    case Trend::kWorse:
      return TranslatedCells(N_("worse"));
    case Trend::kSteady:
      return TranslatedCells(N_("steady"));
    case Trend::kNew:
      break;
  }
  return TranslatedCells(N_("new"));
}

// The columns of the weakest keys' table: each at least as wide as its heading.
struct KeyColumns {
  int key = kKeyColumn;
  int rate = kRateColumn;
  int press = kPressColumn;
  int trend = 0;
  int Width() const { return key + rate + press + kTrendGap + trend; }
};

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
          ShowHelpScreen(m_events, N_("Progress"), kProgressKeys);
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
  // The course and the practice need history to work from. The export needs just a store, even
  // when the chosen scope has nothing to show, and Close is enabled in every state.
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
      m_problem = FillIn(Translate(kHistoryNotRead), {m_why.reason()});
      return;
    }
    if (Status status = ReadProgress(
            *m_store, WithKind(m_thisExercise ? m_current : ExerciseFilter::All(), m_kindChoice),
            m_progress);
        !status) {
      m_problem = FillIn(Translate(kHistoryNotRead), {status.reason()});
      m_progress = ProgressData();
    }
  }

  // A chart with its scale at the left: the highest value on the top row, the lowest on the
  // bottom one.
  void DrawChart(int top, int rows, const std::vector<double>& values, double low, double high,
                 const std::wstring& title, int mark) {
    const int width = COLS - 4 - kAxisWidth;
    PutText(top, 2, title, COLS - 4);
    const TextChart chart = DrawBrailleChart(values, width, rows, low, high, mark);
    for (int row = 0; row < rows; ++row) {
      const int y = top + 1 + row;
      if (row == 0) {
        PutText(y, 2, Figure(high, 0, 5), kAxisWidth);
      } else if (row == rows - 1) {
        PutText(y, 2, Figure(low, 0, 5), kAxisWidth);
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

  // The speed chart's title: how many exercises, and the personal best where it fits.
  std::wstring SpeedTitle() const {
    const std::size_t count = m_progress.points.size();
    const std::string exercises =
        // TRANSLATORS: the title of the chart of speeds; %s is the number of exercises.
        FillIn(TranslatePlural("Words per minute, %s exercise", "Words per minute, %s exercises",
                               count),
               {UiNumber(static_cast<double>(count), 0)});
    if (m_progress.bestIndex < 0) {
      return CellsFromUtf8(exercises);
    }
    const double best =
        m_progress.points[static_cast<std::size_t>(m_progress.bestIndex)].wordsPerMinute;
    // TRANSLATORS: after the speed chart's title: the point in reverse video is the best.
    const std::wstring title = CellsFromUtf8(
        exercises + FillIn(Translate(N_(" (marked: personal best %s)")), {UiNumber(best, 2)}));
    return CellWidth(title) <= COLS - 4 ? title : CellsFromUtf8(exercises);
  }

  // The accuracy chart's title, and where some exercises were not typed by hand, what
  // became of them, in as many words as fit.
  std::wstring AccuracyTitle() const {
    // TRANSLATORS: the title of the chart of accuracies.
    std::wstring title = TranslatedCells(N_("Accuracy (%)"));
    const int pasted = m_progress.notTypedByHand;
    if (pasted <= 0) {
      return title;
    }
    const std::string count = UiNumber(pasted, 0);
    const auto many = static_cast<unsigned long>(pasted);
    const std::wstring longer = CellsFromUtf8(FillIn(
        // TRANSLATORS: exercises typed faster than a person can (pasted): they count as no
        // personal best, and neither in the chart's scale nor in the weakest keys.
        TranslatePlural("%s faster than by hand: not a best, not in the scale or keys",
                        "%s faster than by hand: not a best, not in the scale or keys", many),
        {count}));
    const std::wstring shorter = CellsFromUtf8(
        FillIn(TranslatePlural("%s faster than by hand", "%s faster than by hand", many), {count}));
    const std::wstring parts[] = {
        title, CellWidth(title + L"   " + longer) <= COLS - 4 ? longer : shorter};
    return JoinWhatFits(parts, L"   ", COLS - 4);
  }

  KeyColumns Columns() const {
    KeyColumns columns;
    // TRANSLATORS: the headings of the weakest keys' table: the key, its error rate (as
    // "2.5%"), its time per press (as "240 ms"), its trend (better, worse). Keep them short:
    // the table shares the line with the mistyped words.
    columns.key = std::max(kKeyColumn, CellWidth(TranslatedCells(N_("Key"))) + 1);
    columns.rate = std::max(kRateColumn, CellWidth(TranslatedCells(N_("Err rate"))) + 1);
    columns.press = std::max(kPressColumn, CellWidth(TranslatedCells(N_("Per press"))));
    columns.trend = CellWidth(TranslatedCells(N_("Trend")));
    for (Trend trend : {Trend::kBetter, Trend::kWorse, Trend::kSteady, Trend::kNew}) {
      columns.trend = std::max(columns.trend, CellWidth(TrendLabel(trend)));
    }
    return columns;
  }

  // Draws a heading in bold, wrapped in `width`; returns the rows it took.
  static int DrawHeading(int top, int x, const std::wstring& text, int width) {
    attron(A_BOLD);
    const std::vector<std::wstring> lines = WrapText(text, width);
    for (int i = 0; i < static_cast<int>(lines.size()); ++i) {
      PutText(top + i, x, lines[static_cast<std::size_t>(i)], width);
    }
    attroff(A_BOLD);
    return static_cast<int>(lines.size());
  }

  void DrawTables(int top, int bottom) {
    // The keys' table takes half the width, or what its columns need; the words the rest.
    const KeyColumns columns = Columns();
    const int half = (COLS - 4) / 2;
    const int keysWidth = std::clamp(columns.Width() + 1, half, COLS - 4 - kMinWordsWidth);
    const int wordsWidth = COLS - 4 - keysWidth;
    const std::wstring keysHeading = CellsFromUtf8(FillIn(
        // TRANSLATORS: the heading of the weakest keys' table; %s is the number of exercises.
        TranslatePlural("Weakest keys, last %s exercise", "Weakest keys, last %s exercises",
                        kRecentExercises),
        {UiNumber(kRecentExercises, 0)}));
    const int keysTop = top + DrawHeading(top, 2, keysHeading, keysWidth - 1);
    const int wordsTop =
        top + DrawHeading(top, 2 + keysWidth, TranslatedCells(N_("Most often mistyped words")),
                          wordsWidth);
    const std::wstring header = PadToWidth(TranslatedCells(N_("Key")), columns.key) +
                                PadToWidth(TranslatedCells(N_("Err rate")), columns.rate) +
                                PadToWidth(TranslatedCells(N_("Per press")), columns.press) +
                                L"  " + TranslatedCells(N_("Trend"));
    PutText(keysTop, 2, header, keysWidth - 1);
    int y = keysTop + 1;
    for (const WeakKey& key : m_progress.weakKeys) {
      if (y >= bottom) {
        break;
      }
      std::wstring line = PadToWidth(KeyLabel(key.code), columns.key);
      line += PadToWidth(Figure(key.recent.errorRate * kPercent, 1, 5) + L"%", columns.rate);
      line += PadToWidth(PressTime(key.recent), columns.press);
      line += L"  ";
      line += TrendLabel(key.trend);
      PutText(y++, 2, line, keysWidth - 1);
    }
    y = wordsTop;
    for (const MistypedWord& word : m_progress.mistypedWords) {
      if (y >= bottom) {
        break;
      }
      PutText(
          y++, 2 + keysWidth,
          CellsFromCp1252(word.word) + L" (" + CellsFromUtf8(UiNumber(word.exercises, 0)) + L")",
          wordsWidth);
    }
  }

  void Draw() {
    if (!BeginScreen(kMinWidth, kMinHeight, TranslatedCells(N_("Progress")))) {
      return;
    }
    const std::string scope =
        m_thisExercise
            // TRANSLATORS: what the Progress page shows: one exercise, named after the colon.
            ? FillIn(Translate(N_("This exercise: %s")), {m_name})
            : std::string(Translate(N_("All exercises")));
    std::vector<std::wstring> choices = {KeyHintText({"a", N_("all exercises")})};
    if (!m_current.all()) {
      choices.push_back(KeyHintText({"t", N_("this exercise")}));
    }
    // TRANSLATORS: the key that shows another kind of exercises on the Progress page.
    choices.push_back(KeyHintText({"k", N_("kind")}));
    const char* kind = Translate(kKindChoices[static_cast<std::size_t>(m_kindChoice)].label);
    // TRANSLATORS: what the Progress page shows: the exercises, then their kind.
    const std::wstring showing =
        CellsFromUtf8(FillIn(Translate(N_("Showing: %s, %s")), {scope, kind}));
    // The keys that change it follow where they fit.
    const std::wstring keys = JoinWhatFits(choices, L"   ", COLS - 4 - CellWidth(showing) - 6);
    PutText(1, 2, keys.empty() ? showing : showing + L"    (" + keys + L")", COLS - 4);

    std::wstring labels[kButtonCount];
    ButtonFace faces[kButtonCount];
    for (int i = 0; i < kButtonCount; ++i) {
      labels[i] = TranslatedCells(kButtonLabels[i]);
      faces[i] = {labels[i], m_focus == i, Enabled(i)};
    }
    const std::vector<std::span<const ButtonFace>> buttonRows = ButtonRows(faces);
    // The buttons stand on the bottom rows, with a blank one under them where they take one.
    const int buttonsRow = LINES - std::max(2, static_cast<int>(buttonRows.size()));
    if (m_progress.empty()) {
      const std::string text = m_problem.empty() ? Translate(kEmptyText) : m_problem;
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
      DrawChart(2, speedRows, speeds, 0.0, std::max(10.0, fastest), SpeedTitle(),
                m_progress.bestIndex);
      const int accuracyTop = 3 + speedRows;
      DrawChart(accuracyTop, kAccuracyRows, accuracies, std::min(90.0, lowestAccuracy), kPercent,
                AccuracyTitle(), -1);
      DrawTables(accuracyTop + kAccuracyRows + 1, buttonsRow - 1);
    }
    PutText(buttonsRow - 1, 2, CellsFromUtf8(m_note), COLS - 4);
    std::vector<CellRect> places;
    for (std::size_t i = 0; i < buttonRows.size(); ++i) {
      const std::vector<CellRect> row =
          DrawButtonRow(buttonsRow + static_cast<int>(i), 2, buttonRows[i]);
      places.insert(places.end(), row.begin(), row.end());
    }
    std::copy(places.begin(), places.end(), m_buttons.begin());
    refresh();
  }

  // The buttons' rows: all on one where they fit (a wide terminal); else "Export CSV..." and
  // "Close" go to a second row, and a row still too wide for the terminal is parted further,
  // a button to a row at the most.
  static std::vector<std::span<const ButtonFace>> ButtonRows(std::span<const ButtonFace> faces) {
    const int width = COLS - 4;
    if (ButtonRowWidth(faces) <= width) {
      return {faces};
    }
    std::vector<std::span<const ButtonFace>> rows;
    for (const std::span<const ButtonFace> half : {faces.first(kExport), faces.subspan(kExport)}) {
      std::size_t start = 0;
      for (std::size_t end = 1; end <= half.size(); ++end) {
        const bool last = end == half.size();
        if (last || ButtonRowWidth(half.subspan(start, end + 1 - start)) > width) {
          rows.push_back(half.subspan(start, end - start));
          start = end;
        }
      }
    }
    return rows;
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
  // Takes the place of kEmptyText when the last Reload failed, and is empty otherwise.
  std::string m_problem;
  std::string m_note;
  int m_focus = kClose;
  // Until the first full Draw these are default rectangles of width 0, which contain no click.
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
