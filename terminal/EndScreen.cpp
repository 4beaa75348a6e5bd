#include "terminal/EndScreen.h"
#include "results/EndSheetTexts.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "platform/Clock.h"
#include "platform/CodePage.h"
#include "platform/MessageBox.h"
#include "platform/Translate.h"
#include "session/Session.h"
#include "terminal/HelpScreen.h"
#include "terminal/MessageScreen.h"
#include "terminal/ProgressScreen.h"
#include "terminal/ScreenText.h"
#include "terminal/TerminalGuide.h"

namespace pellimore {
namespace {

constexpr int kMinWidth = 60;
// The title, the thanks, the buttons and a row for what became of a report or course.
constexpr int kSingleRows = 4;

// The window's texts, in the terminal's keys.
constexpr const char* kTerminalReportIntroduction =
    N_("Information about your typing appears below. Press Enter on \"Make Report...\" for a "
       "more detailed report.");
constexpr const char* kTerminalCourseIntroduction =
    N_("Tab to \"Build Exercise course...\" and press Enter to generate a series of exercises for "
       "the freeware Wrenlow program that will focus on problems picked up during your typing.");

// P and T are told of nowhere else but in the help: they go before Tab where the line is
// short.
constexpr KeyHint kKeysHelp[] = {
    {"Tab", N_("next button"), nullptr, kPlainHint},
    {"Enter", N_("press"), nullptr, kLeavingHint},
    {"P", N_("Progress")},
    // TRANSLATORS: a key's hint: T shows the keyboard by time per press or by errors.
    {"T", N_("time/errors")},
    {"Esc", kCloseText, nullptr, kLeavingHint},
    {"F1", N_("help"), nullptr, kLeavingHint},
};
// Said in the help's place by a key that does nothing here, until the next key.
constexpr const char* kCloseFirst =
    N_("Esc first: close this screen, then Ctrl+N for a new exercise");

constexpr KeyHelp kEndKeys[] = {
    {"Tab, Left, Right", N_("the next button, the one before")},
    {"Enter, Space", N_("press the button that has the focus (\"Make Report...\" at first)")},
    {"P", N_("the Progress page: your exercises over time, the weakest keys")},
    {"T", N_("where the errors were: by error rate or by time per press")},
    {"Esc", N_("Close, back to the finished exercise (then Ctrl+N for a new one)")},
};
constexpr int kKeysPollMs = 50;

enum Button { kReport, kCourse, kClose, kButtonCount };
// TRANSLATORS: the end screen's buttons; the texts above them name the first two, as
// "Make Report..." and "Build Exercise course...".
constexpr const char* kButtonLabels[kButtonCount] = {N_("Make Report..."),
                                                     N_("Build Exercise course..."), kCloseText};

// The summary's lines with the figures lined up after their labels, as the tab stop of
// the windowed page does.
std::vector<std::wstring> SummaryLines(const std::string& summary) {
  std::vector<std::pair<std::wstring, std::wstring>> rows;
  std::size_t start = 0;
  while (start <= summary.size()) {
    std::size_t end = summary.find('\n', start);
    if (end == std::string::npos) {
      end = summary.size();
    }
    std::string line = summary.substr(start, end - start);
    std::erase(line, '\r');
    const std::size_t tab = line.find('\t');
    if (tab == std::string::npos) {
      rows.emplace_back(CellsFromCp1252(line), L"");
    } else {
      rows.emplace_back(CellsFromCp1252(line.substr(0, tab)),
                        CellsFromCp1252(line.substr(tab + 1)));
    }
    start = end + 1;
  }
  std::size_t labelWidth = 0;
  for (const auto& row : rows) {
    if (!row.second.empty()) {
      labelWidth = std::max(labelWidth, static_cast<std::size_t>(CellWidth(row.first)));
    }
  }
  std::vector<std::wstring> lines;
  lines.reserve(rows.size());
  for (const auto& [label, value] : rows) {
    std::wstring& line = lines.emplace_back(label);
    if (!value.empty()) {
      line = PadToWidth(label, static_cast<int>(labelWidth) + 2) + value;
    }
  }
  return lines;
}

class EndScreen {
 public:
  EndScreen(TerminalSession& terminal, EventSource& events, Session& session, SessionHost& host,
            ViewerLauncher& viewer)
      : m_terminal(terminal), m_events(events), m_session(session), m_host(host), m_viewer(viewer) {
    m_keyboard.SetKeyboard(session.guideKeyboard());
  }

  // True when the screen closed for a practice exercise that the session now holds.
  bool Run() {
    // The summary is computed when the page shows; the exercise no longer changes.
    m_summary = SummaryLines(m_session.summary());
    for (;;) {
      Draw();
      const Event event = m_events.Next(MillisecondsToKeys());
      m_viewer.Reap();
      if (event.kind == Event::Kind::kQuit) {
        return false;
      }
      if (event.kind == Event::Kind::kClick) {
        for (int i = 0; i < kButtonCount; ++i) {
          if (m_buttons[i].Contains(event.y, event.x)) {
            m_focus = i;
            if (Press(i)) {
              return false;
            }
          }
        }
        continue;
      }
      if (event.kind != Event::Kind::kKey || !m_session.EndKeysAccepted()) {
        continue;
      }
      m_notice = nullptr;
      if (IsHelpKey(event)) {
        // TRANSLATORS: the screen whose keys the help lists, after "Keys: ".
        ShowHelpScreen(m_events, N_("the end of the exercise"), kEndKeys);
        continue;
      }
      if (event.IsChar(CtrlKey('N'))) {
        m_notice = kCloseFirst;
        continue;
      }
      if (event.IsChar(kEscapeKey)) {
        return false;
      }
      if (event.IsChar(L't') || event.IsChar(L'T')) {
        m_measure = m_measure == ErrorMeasure::kErrorRate ? ErrorMeasure::kTimePerPress
                                                          : ErrorMeasure::kErrorRate;
        continue;
      }
      if (event.IsChar(L'p') || event.IsChar(L'P')) {
        if (ShowProgress()) {
          return true;
        }
        continue;
      }
      if (const int step = event.ButtonStep(); step != 0) {
        m_focus = (m_focus + step + kButtonCount) % kButtonCount;
      } else if (event.IsEnter() || event.IsChar(L' ')) {
        if (Press(m_focus)) {
          return false;
        }
      }
    }
  }

 private:
  // How long to wait for an event: while keys are still dropped, a short while, so that
  // the keys' help shows as soon as they are taken; then for as long as it takes.
  int MillisecondsToKeys() const { return m_session.EndKeysAccepted() ? -1 : kKeysPollMs; }

  // The Progress page; true when it started a practice exercise, for which the screen
  // closes.
  bool ShowProgress() {
    Status why = Status::Ok();
    HistoryStore* store = m_session.history().Store(why);
    const ProgressAction action = RunProgressScreen(
        m_events, store, why, m_session.currentExercise(), m_session.exerciseName(),
        [this] { return m_session.BuildCourseFromHistory(m_host).note; },
        [this] { return m_session.ExportHistory(m_host).note; });
    if (action != ProgressAction::kPractise) {
      return false;
    }
    if (Status started = m_session.StartPractice(); !started) {
      ShowMessageScreen(m_events, kAppTitle, started.reason());
      return false;
    }
    return true;
  }

  // Runs the button; true when the screen is to close.
  bool Press(int button) {
    if (button == kReport) {
      m_note = m_session.MakeReport(m_host).note;
    }
    if (button == kCourse) {
      m_note = m_session.BuildCourse(m_host).note;
    }
    return button == kClose;
  }

  void Draw() {
    std::vector<std::wstring> texts;
    for (const char* text : {kTerminalReportIntroduction, kTerminalCourseIntroduction}) {
      for (auto& line : WrapText(CellsFromUtf8(Translate(text)), COLS - 4)) {
        texts.push_back(std::move(line));
      }
    }
    const int summaryHeight = static_cast<int>(m_summary.size()) + 2;
    const int minHeight = kSingleRows + summaryHeight;
    if (!BeginScreen(kMinWidth, minHeight, CellsFromUtf8(Translate(kEndSheetTitle)))) {
      return;
    }

    // Rows beyond the least that holds the summary and the buttons go to the rest of the
    // note, then to a blank row before the buttons, then to the keys' help on the bottom
    // row (the only place that tells of P and T), then to the page's two texts, then to
    // blank rows around them.
    int spare = LINES - minHeight;
    auto take = [&spare](int rows) {
      if (rows > spare) {
        return 0;
      }
      spare -= rows;
      return rows;
    };
    const auto note = WrapText(CellsFromUtf8(m_note), COLS - 4);
    const int noteRows = 1 + std::min(spare, std::max(0, static_cast<int>(note.size()) - 1));
    spare -= noteRows - 1;
    const int gapBeforeButtons = take(1);
    take(1);  // the help's row
    const bool showTexts = take(static_cast<int>(texts.size())) > 0;
    const int gapAfterTitle = take(1);
    const int gapBeforeThanks = showTexts ? take(1) : 0;
    const int gapBeforeNote = take(1);

    int y = 1 + gapAfterTitle;
    if (showTexts) {
      for (const auto& line : texts) {
        PutText(y++, 2, line, COLS - 4);
      }
    }
    y += gapBeforeThanks;
    attron(A_BOLD);
    PutText(y++, 2, CellsFromUtf8(Translate(kThanksText)), COLS - 4);
    attroff(A_BOLD);

    DrawFrame(y, 2, summaryHeight, COLS - 4);
    for (int i = 0; i < static_cast<int>(m_summary.size()); ++i) {
      PutText(y + 1 + i, 4, m_summary[i], COLS - 8);
    }
    y += summaryHeight + gapBeforeButtons;

    // "Close" stands apart at the right, as the sheet's own button; on a narrow terminal it
    // moves up to the page's buttons.
    // While the keys struck at the end are still dropped, the buttons are dim: they press
    // nothing yet.
    const bool live = m_session.EndKeysAccepted();
    std::wstring labels[kButtonCount];
    for (int i = 0; i < kButtonCount; ++i) {
      labels[i] = TranslatedCells(kButtonLabels[i]);
    }
    const ButtonFace pageButtons[] = {{labels[kReport], m_focus == kReport, live},
                                      {labels[kCourse], m_focus == kCourse, live}};
    const ButtonFace closeButton[] = {{labels[kClose], m_focus == kClose, live}};
    const auto pagePlaces = DrawButtonRow(y, 2, pageButtons);
    const int closeX =
        std::max(2 + ButtonRowWidth(pageButtons) + 1, COLS - 2 - ButtonRowWidth(closeButton));
    m_buttons[kReport] = pagePlaces[0];
    m_buttons[kCourse] = pagePlaces[1];
    m_buttons[kClose] = DrawButtonRow(y, closeX, closeButton)[0];
    y += 1 + gapBeforeNote;

    for (int i = 0; i < static_cast<int>(note.size()) && i < noteRows; ++i) {
      PutText(y + i, 2, note[i], COLS - 4);
    }
    // Where the errors were, in the rows still free above the help.
    const CKeyStatistics& stats = m_session.exercise().keyStats();
    const int errorsTop = y + noteRows + 1;
    if (errorsTop + m_keyboard.ErrorsHeight(stats) < LINES - 1 && COLS >= m_keyboard.Width()) {
      m_keyboard.DrawErrors(m_terminal, stats, m_measure, errorsTop);
    }
    // The help shows once keys are taken, on the bottom row where the screen has one to
    // spare.
    if (m_session.EndKeysAccepted() && y + noteRows <= LINES - 1) {
      const attr_t look = m_notice != nullptr ? A_BOLD : A_DIM;
      // A notice too long for the row takes the rows above it too, up to the note's.
      const std::vector<std::wstring> lines =
          m_notice != nullptr ? WrapText(TranslatedCells(m_notice), COLS - 2)
                              : std::vector<std::wstring>{HintLine(kKeysHelp, COLS - 2)};
      const int free = y + (m_note.empty() ? 0 : noteRows);
      const int first = std::max(free, LINES - static_cast<int>(lines.size()));
      attron(look);
      for (int row = first; row < LINES; ++row) {
        move(row, 0);
        clrtoeol();
        PutText(row, 1, lines[static_cast<std::size_t>(row - first)], COLS - 2);
      }
      attroff(look);
    }
    refresh();
  }

  TerminalSession& m_terminal;
  EventSource& m_events;
  Session& m_session;
  SessionHost& m_host;
  ViewerLauncher& m_viewer;
  std::vector<std::wstring> m_summary;
  std::string m_note;              // what became of the last report or course
  const char* m_notice = nullptr;  // why the last key did nothing; null: none
  int m_focus = kReport;           // "Make Report..." is the default button
  CellRect m_buttons[kButtonCount];
  TerminalGuide m_keyboard;
  ErrorMeasure m_measure = ErrorMeasure::kErrorRate;
};

}  // namespace

bool RunEndScreen(TerminalSession& terminal, EventSource& events, Session& session,
                  SessionHost& host, ViewerLauncher& viewer) {
  EndScreen screen(terminal, events, session, host, viewer);
  return screen.Run();
}

}  // namespace pellimore
