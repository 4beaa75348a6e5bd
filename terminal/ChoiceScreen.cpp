#include "terminal/ChoiceScreen.h"
#include "choice/ChoiceTexts.h"

#include <algorithm>
#include <array>
#include <cwctype>
#include <span>
#include <vector>

#include "platform/Clock.h"
#include "platform/MessageBox.h"
#include "platform/Translate.h"
#include "session/ChoiceModel.h"
#include "session/Session.h"
#include "terminal/HelpScreen.h"
#include "terminal/MessageScreen.h"
#include "terminal/ScreenText.h"

namespace pellimore {
namespace {

// The window's instructions, in the terminal's keys.
constexpr const char* kTerminalChoiceInstructions =
    N_("Select an exercise from the list below (Up, Down, or its number). Information about "
       "it will appear below. Then press Enter to begin the typing exercise.");

// The help line names the keys of the part that has the focus.
constexpr KeyHint kListKeys[] = {
    {"Up/Down", N_("choose"), nullptr, kPurposeHint},
    {"PgUp/PgDn", N_("page")},
    {"0-9", N_("jump")},
    {"Left/Right", N_("layout")},
    {"Tab", N_("next")},
    {"Enter", kStartText, nullptr, kLeavingHint},
    {"F1", N_("help"), nullptr, kLeavingHint},
};
constexpr KeyHint kDescriptionKeys[] = {
    {"Up/Down, PgUp/PgDn", N_("scroll the description"), nullptr, kPurposeHint},
    {"Tab", N_("next")},
    {"Enter", kStartText, nullptr, kLeavingHint},
    {"Esc", N_("Cancel"), nullptr, kLeavingHint},
    {"F1", N_("help"), nullptr, kLeavingHint},
};
constexpr KeyHint kLayoutKeys[] = {
    {"Left/Right", N_("layout"), nullptr, kPurposeHint},
    {"Tab", N_("next")},
    {"Enter", kStartText, nullptr, kLeavingHint},
    {"Esc", N_("Cancel"), nullptr, kLeavingHint},
    {"F1", N_("help"), nullptr, kLeavingHint},
};
constexpr KeyHint kProfileKeys[] = {
    {"Left/Right", N_("learner"), nullptr, kPurposeHint},
    {"Tab", N_("next")},
    {"Enter", kStartText, nullptr, kLeavingHint},
    {"Esc", N_("Cancel"), nullptr, kLeavingHint},
    {"F1", N_("help"), nullptr, kLeavingHint},
};
constexpr KeyHint kLanguageKeys[] = {
    {"Left/Right", N_("lesson language"), nullptr, kPurposeHint},
    {"Tab", N_("next")},
    {"Enter", kStartText, nullptr, kLeavingHint},
    {"Esc", N_("Cancel"), nullptr, kLeavingHint},
    {"F1", N_("help"), nullptr, kLeavingHint},
};
constexpr KeyHint kButtonKeys[] = {
    {"Left/Right, Tab", N_("next")},
    {"Enter, Space", N_("press"), nullptr, kPurposeHint},
    {"Esc", N_("Cancel"), nullptr, kLeavingHint},
    {"F1", N_("help"), nullptr, kLeavingHint},
};

constexpr KeyHelp kChoiceKeys[] = {
    {"Up, Down", N_("choose an exercise")},
    {"PgUp, PgDn, Home, End",
     N_("page through the list; once Tab has moved to the description, scroll it")},
    // TRANSLATORS: in the keys' column of the help, for the digits of an exercise's number.
    {N_("a number"), N_("the exercise of that number (29 for \"29 ...\")"), true},
    // TRANSLATORS: in the keys' column of the help, for any letter key.
    {N_("a letter"), N_("the next exercise whose name starts with it"), true},
    {"Left, Right", N_("the keyboard layout; the lesson language once Tab has moved to it")},
    {"Tab, Shift+Tab", N_("the next part, the part before")},
    {"Enter", N_("Start (Cancel when it has the focus)")},
    {"Space", N_("press the button that has the focus")},
    {"Esc", N_("Cancel")},
};

// Digits typed within this long of each other make one number.
constexpr Tick kNumberTypingMs = 1000;

constexpr int kMinWidth = 60;
constexpr int kStatisticsWidth = 24;
constexpr int kStatisticsHeight = 5;  // the frame and three counts
constexpr int kMinListHeight = kStatisticsHeight;
constexpr int kListHeight = 14;  // twelve entries, before the description takes more rows
constexpr int kMaxListWidth = 48;
// Columns between the layout and the lesson language.
constexpr int kLanguageGap = 3;
// The frame's two rows and one line of text.
constexpr int kMinDescriptionHeight = 3;
constexpr int kDescriptionHeight = 5;  // three lines, enough for most descriptions
constexpr int kMaxDescriptionHeight = 8;
// The title, the "Exercise :" label, the layout and the buttons: one row each.
constexpr int kSingleRows = 4;

enum class Focus { kList, kDescription, kLayout, kLanguage, kProfile, kStart, kCancel };

// Rows the description moves for one turn of the mouse wheel.
constexpr int kWheelRows = 3;

class ChoiceScreen {
 public:
  // Opens the choice at once; Run cancels it before each return of false.
  ChoiceScreen(EventSource& events, Session& session)
      : m_events(events), m_session(session), m_choice(session.BeginChoice()) {}

  // True after a successful start, false once cancelled or told to quit. Every pass draws first,
  // so an event that falls to the default case still refreshes the screen.
  bool Run() {
    for (;;) {
      Draw();
      const Event event = m_events.Next(-1);
      switch (event.kind) {
        case Event::Kind::kQuit:
          m_session.CancelChoice();
          return false;
        case Event::Kind::kClick:
          OnClick(event);
          break;
        case Event::Kind::kWheel:
          OnWheel(event);
          // The wheel cannot press a button, so there is no result to look at. A click can, and
          // therefore goes on to the checks below.
          continue;
        case Event::Kind::kKey:
          break;
        default:
          continue;
      }
      if (m_result == Result::kNone && event.kind == Event::Kind::kKey) {
        OnKey(event);
      }
      if (m_result == Result::kCancel) {
        m_session.CancelChoice();
        return false;
      }
      if (m_result == Result::kStart) {
        const Status started = m_session.StartChosen();
        if (started) {
          return true;
        }
        // The file went away or changed since it was selected: the user is told why, and
        // the choice shows it as it is now.
        ShowMessageScreen(m_events, kAppTitle, started.reason());
        // Left at kStart, the result would keep OnKey from being called and the next key would try
        // the same start again.
        m_result = Result::kNone;
        // The message screen takes events too, so the request to end may have arrived there; the
        // choice is still open and has to be cancelled.
        if (m_events.quitting()) {
          m_session.CancelChoice();
          return false;
        }
      }
    }
  }

 private:
  enum class Result { kNone, kStart, kCancel };

  bool startEnabled() const { return m_choice.startAllowed(); }
  int selected() const { return m_choice.selected(); }

  // With Start disabled the result stays as it was, so Enter, Space and a click on the button have
  // no effect.
  void Press(Focus button) {
    if (button == Focus::kCancel) {
      m_result = Result::kCancel;
    }
    if (button == Focus::kStart && startEnabled()) {
      m_result = Result::kStart;
    }
  }

  void MoveFocus(int step) {
    static constexpr Focus kOrder[] = {Focus::kList,     Focus::kDescription, Focus::kLayout,
                                       Focus::kLanguage, Focus::kProfile,     Focus::kStart,
                                       Focus::kCancel};
    constexpr int kCount = static_cast<int>(std::size(kOrder));
    int at = 0;
    while (kOrder[at] != m_focus) {
      ++at;
    }
    // The description takes the focus only while there is more of it than it shows.
    do {
      at = (at + step + kCount) % kCount;
    } while ((kOrder[at] == Focus::kStart && !startEnabled()) ||
             (kOrder[at] == Focus::kDescription && !DescriptionScrolls()) ||
             (kOrder[at] == Focus::kLanguage && m_choice.languageNames().empty()));
    m_focus = kOrder[at];
  }

  void OnKey(const Event& event) {
    if (OnScreenKey(event)) {
      return;
    }
    switch (m_focus) {
      case Focus::kDescription:
        return OnDescriptionKey(event);
      case Focus::kLayout:
        return OnLayoutKey(event);
      case Focus::kProfile:
        return OnProfileKey(event);
      case Focus::kLanguage:
        return OnLanguageKey(event);
      case Focus::kStart:
      case Focus::kCancel:
        return OnButtonKey(event);
      case Focus::kList:
        return OnListKey(event);
    }
  }

  // The keys that mean the same wherever the focus is; true when the key was one of them.
  bool OnScreenKey(const Event& event) {
    if (IsHelpKey(event)) {
      // TRANSLATORS: the screen whose keys the help lists, after "Keys: ".
      ShowHelpScreen(m_events, N_("choosing an exercise"), kChoiceKeys);
      return true;
    }
    if (event.IsChar(kEscapeKey)) {
      m_result = Result::kCancel;
    } else if (event.IsChar(kTabKey)) {
      MoveFocus(1);
    } else if (event.IsFunction(KEY_BTAB)) {
      MoveFocus(-1);
    } else if (event.IsEnter()) {
      // Enter presses the focused button, elsewhere the default one.
      Press(m_focus == Focus::kCancel ? Focus::kCancel : Focus::kStart);
    } else if (event.IsChar(L' ') && (m_focus == Focus::kStart || m_focus == Focus::kCancel)) {
      Press(m_focus);
    } else {
      return false;
    }
    return true;
  }

  void OnDescriptionKey(const Event& event) {
    const int page = std::max(1, m_descriptionRows - 1);
    if (event.IsFunction(KEY_NPAGE) || event.IsFunction(KEY_DOWN)) {
      ScrollDescription(event.IsFunction(KEY_NPAGE) ? page : 1);
    }
    if (event.IsFunction(KEY_PPAGE) || event.IsFunction(KEY_UP)) {
      ScrollDescription(event.IsFunction(KEY_PPAGE) ? -page : -1);
    }
  }

  void OnLayoutKey(const Event& event) {
    if (event.IsFunction(KEY_LEFT) || event.IsFunction(KEY_UP)) {
      m_choice.StepLayout(-1);
    }
    if (event.IsFunction(KEY_RIGHT) || event.IsFunction(KEY_DOWN)) {
      m_choice.StepLayout(1);
    }
  }

  void OnProfileKey(const Event& event) {
    if (event.IsFunction(KEY_LEFT) || event.IsFunction(KEY_UP)) {
      m_choice.StepProfile(-1);
    }
    if (event.IsFunction(KEY_RIGHT) || event.IsFunction(KEY_DOWN)) {
      m_choice.StepProfile(1);
    }
  }

  void OnLanguageKey(const Event& event) {
    if (event.IsFunction(KEY_LEFT) || event.IsFunction(KEY_UP)) {
      m_choice.StepLanguage(-1);
    }
    if (event.IsFunction(KEY_RIGHT) || event.IsFunction(KEY_DOWN)) {
      m_choice.StepLanguage(1);
    }
  }

  void OnButtonKey(const Event& event) {
    if (event.IsFunction(KEY_LEFT)) {
      MoveFocus(-1);
    }
    if (event.IsFunction(KEY_RIGHT)) {
      MoveFocus(1);
    }
  }

  void OnListKey(const Event& event) {
    // The list has no use for Left and Right; they choose the layout from there too, as
    // the help line says.
    if (event.IsFunction(KEY_LEFT)) {
      m_choice.StepLayout(-1);
    }
    if (event.IsFunction(KEY_RIGHT)) {
      m_choice.StepLayout(1);
    }
    const int page = std::max(1, m_listRows - 1);
    const int last = static_cast<int>(m_choice.entries().size()) - 1;
    if (event.IsFunction(KEY_DOWN)) {
      m_choice.Step(1);
    }
    if (event.IsFunction(KEY_UP)) {
      m_choice.Step(-1);
    }
    if (event.IsFunction(KEY_NPAGE)) {
      m_choice.Step(page);
    }
    if (event.IsFunction(KEY_PPAGE)) {
      m_choice.Step(-page);
    }
    if (event.IsFunction(KEY_HOME)) {
      m_choice.Select(0);
    }
    if (event.IsFunction(KEY_END)) {
      m_choice.Select(last);
    }
    if (!event.function && event.key >= L'0' && event.key <= L'9') {
      return TypeDigit(static_cast<char>(event.key));
    }
    if (!event.function && event.key > L' ') {
      m_choice.SelectByLetter(static_cast<char32_t>(event.key));
    }
  }

  // Digits typed one after the other make a number, as in a file manager: "2", "9" selects
  // exercise 29.
  void TypeDigit(char digit) {
    const Tick now = GetTickCount();
    if (static_cast<Tick>(now - m_lastDigitAt) > kNumberTypingMs) {
      m_number.clear();
    }
    m_lastDigitAt = now;
    m_number += digit;
    if (!m_choice.SelectByNumber(m_number)) {
      m_number = digit;
      m_choice.SelectByNumber(m_number);
    }
  }

  std::span<const KeyHint> KeysHelp() const {
    switch (m_focus) {
      case Focus::kList:
        return kListKeys;
      case Focus::kDescription:
        return kDescriptionKeys;
      case Focus::kLayout:
        return kLayoutKeys;
      case Focus::kProfile:
        return kProfileKeys;
      case Focus::kLanguage:
        return kLanguageKeys;
      case Focus::kStart:
      case Focus::kCancel:
        break;
    }
    return kButtonKeys;
  }

  // The wheel scrolls the description under the pointer, and moves the list's selection.
  void OnWheel(const Event& event) {
    // Only the row is compared, so the wheel works across the whole width of the screen.
    if (event.y >= m_descriptionTop && event.y < m_descriptionTop + m_descriptionRows) {
      ScrollDescription(event.wheel * kWheelRows);
    } else if (event.y >= m_listTop && event.y < m_listTop + m_listRows) {
      m_choice.Step(event.wheel);
    }
  }

  // The learner beside the layout, where the row has room for it; other learners come with
  // --profile NAME.
  // The cells that DrawProfile takes: its label and its choice.
  int ProfileWidth() const {
    if (m_choice.profiles().empty()) {
      return 0;
    }
    return CellWidth(LearnerLabel()) + CellWidth(L"< " + CellsFromUtf8(m_choice.profile()) + L" >");
  }

  // TRANSLATORS: the label before the learner's name on the choice screen.
  static std::wstring LearnerLabel() { return TranslatedCells(N_("Learner")) + L" "; }

  void DrawProfile(int y, int x) {
    m_profileRect = {};
    if (m_choice.profiles().empty()) {
      return;
    }
    const std::wstring label = LearnerLabel();
    const std::wstring combo = L"< " + CellsFromUtf8(m_choice.profile()) + L" >";
    if (x + CellWidth(label) + CellWidth(combo) > COLS - 2) {
      return;
    }
    PutText(y, x, label, COLS - x - 2);
    const int comboX = x + CellWidth(label);
    if (m_focus == Focus::kProfile) {
      attron(A_REVERSE);
    }
    const int width = PutText(y, comboX, combo, COLS - comboX - 2);
    if (m_focus == Focus::kProfile) {
      attroff(A_REVERSE);
    }
    m_profileRect = {y, comboX, width};
  }

  bool DescriptionScrolls() const { return m_descriptionLines > m_descriptionRows; }

  void ScrollDescription(int rows) {
    // With 10 lines in 3 rows the first line shown ranges from 0 to 7. For a text that fits, the
    // inner max makes the range 0 to 0, since std::clamp needs an upper bound no less than the
    // lower.
    m_descriptionFirst = std::clamp(m_descriptionFirst + rows, 0,
                                    std::max(0, m_descriptionLines - m_descriptionRows));
  }

  void OnClick(const Event& event) {
    if (event.y >= m_listTop && event.y < m_listTop + m_listRows && event.x >= m_listLeft &&
        event.x < m_listLeft + m_listWidth) {
      m_focus = Focus::kList;
      const int index = m_listFirst + event.y - m_listTop;
      if (index < static_cast<int>(m_choice.entries().size())) {
        m_choice.Select(index);
      }
    } else if (m_layoutRect.Contains(event.y, event.x)) {
      m_focus = Focus::kLayout;
      m_choice.StepLayout(event.x < m_layoutRect.x + m_layoutRect.width / 2 ? -1 : 1);
    } else if (m_profileRect.Contains(event.y, event.x)) {
      m_focus = Focus::kProfile;
      m_choice.StepProfile(event.x < m_profileRect.x + m_profileRect.width / 2 ? -1 : 1);
    } else if (m_languageRect.Contains(event.y, event.x)) {
      m_focus = Focus::kLanguage;
      m_choice.StepLanguage(event.x < m_languageRect.x + m_languageRect.width / 2 ? -1 : 1);
    } else if (m_startRect.Contains(event.y, event.x)) {
      Press(Focus::kStart);
    } else if (m_cancelRect.Contains(event.y, event.x)) {
      Press(Focus::kCancel);
    }
  }

  void Draw() {
    // Below the least width the instructions are counted as wrapped at that width, so that
    // the size asked for is the size that holds the screen.
    const auto instructions = WrapText(CellsFromUtf8(Translate(kTerminalChoiceInstructions)),
                                       std::max(COLS, kMinWidth) - 4);
    const int instructionRows = static_cast<int>(instructions.size());
    // The lesson language stands beside the layout, or on a row of its own below it where
    // the two do not fit side by side.
    const int languageWidth = LanguageWidth();
    const int layoutEnd = 2 + CellWidth(LayoutLabel()) + CellWidth(LayoutCombo());
    const bool languageBeside =
        languageWidth == 0 || layoutEnd + kLanguageGap + languageWidth <= COLS - 2;
    const int minHeight = kSingleRows + instructionRows + kMinListHeight + kMinDescriptionHeight +
                          (languageBeside ? 0 : 1);
    if (!BeginScreen(kMinWidth, minHeight, CellsFromUtf8(Translate(kChoiceTitle)))) {
      return;
    }

    // Rows beyond the least that holds everything go to blank rows between the parts and
    // the keys' help first, then by turns to the description and the list.
    int spare = LINES - minHeight;
    auto take = [&spare](int rows) {
      const int taken = std::clamp(rows, 0, spare);
      spare -= taken;
      return taken;
    };
    const int gapAfterInstructions = take(1);
    const int gapBeforeButtons = take(1);
    const bool showHelp = take(1) > 0;
    const int gapAfterTitle = take(1);
    const int gapBeforeLayout = take(1);
    int descriptionHeight =
        kMinDescriptionHeight + take(kDescriptionHeight - kMinDescriptionHeight);
    const int entryRows = static_cast<int>(m_choice.entries().size()) + 2;
    int listHeight = kMinListHeight + take(std::min(entryRows, kListHeight) - kMinListHeight);
    descriptionHeight += take(kMaxDescriptionHeight - descriptionHeight);
    listHeight += take(entryRows - listHeight);

    int y = 1 + gapAfterTitle;
    for (const auto& line : instructions) {
      PutText(y++, 2, line, COLS - 4);
    }
    y += gapAfterInstructions;
    // TRANSLATORS: the label above the list of exercises on the choice screen.
    const std::wstring exerciseLabel = TranslatedCells(N_("Exercise :"));
    PutText(y, 2, exerciseLabel, COLS - 4);
    // The learner stands at the right of the label's row: the layout's row holds the lesson
    // language beside the layout, with no room left on 80 columns.
    DrawProfile(y++, std::max({14, 2 + CellWidth(exerciseLabel) + 2, COLS - 2 - ProfileWidth()}));

    // The list and the statistics side by side, the description below them.
    const int statisticsWidth = StatisticsWidth();
    const int listWidth = std::min(kMaxListWidth, COLS - 4 - statisticsWidth - 2);
    DrawList(y, 2, listHeight, listWidth);
    DrawStatistics(y, 2 + listWidth + 2, statisticsWidth);
    y += listHeight;
    DrawDescription(y, descriptionHeight);
    y += descriptionHeight + gapBeforeLayout;

    const std::wstring label = LayoutLabel();
    PutText(y, 2, label, COLS - 4);
    const int comboX = 2 + CellWidth(label);
    const std::wstring combo = LayoutCombo();
    if (m_focus == Focus::kLayout) {
      attron(A_REVERSE);
    }
    const int comboWidth = PutText(y, comboX, combo, COLS - comboX - 2);
    if (m_focus == Focus::kLayout) {
      attroff(A_REVERSE);
    }
    m_layoutRect = {y, comboX, comboWidth};
    if (languageBeside) {
      DrawLanguage(y, comboX + comboWidth + kLanguageGap);
    } else {
      DrawLanguage(++y, 2);
    }

    y += 1 + gapBeforeButtons;
    const std::wstring startLabel = TranslatedCells(kStartText);
    const std::wstring cancelLabel = TranslatedCells(N_("Cancel"));
    const ButtonFace buttons[] = {{startLabel, m_focus == Focus::kStart, startEnabled()},
                                  {cancelLabel, m_focus == Focus::kCancel}};
    const auto places = DrawButtonRow(y, COLS - 2 - ButtonRowWidth(buttons), buttons);
    m_startRect = places[0];
    m_cancelRect = places[1];
    if (showHelp) {
      attron(A_DIM);
      PutText(LINES - 1, 1, HintLine(KeysHelp(), COLS - 2), COLS - 2);
      attroff(A_DIM);
    }
    PlaceCursor();
    refresh();
  }

  void DrawDescription(int top, int height) {
    if (selected() != m_descriptionOf) {
      m_descriptionOf = selected();
      m_descriptionFirst = 0;
    }
    std::vector<std::wstring> lines;
    if (selected() >= 0) {
      // The description, or why the exercise cannot be read, as the window shows it.
      std::wstring text = m_choice.readable() ? CellsFromCp1252Text(m_choice.info().description)
                                              : CellsFromUtf8(m_choice.unreadableText());
      if (m_choice.readable() && !m_choice.startAllowed()) {
        text += L"\n\n" + CellsFromUtf8(m_choice.startRefusal());
      }
      lines = WrapText(text, COLS - 8);
    }
    m_descriptionTop = top + 1;
    m_descriptionRows = height - 2;
    m_descriptionLines = static_cast<int>(lines.size());
    ScrollDescription(0);
    if (m_focus == Focus::kDescription && !DescriptionScrolls()) {
      m_focus = Focus::kList;
    }
    const bool focused = m_focus == Focus::kDescription;
    if (focused) {
      attron(A_BOLD);
    }
    DrawFrame(top, 2, height, COLS - 4);
    if (focused) {
      attroff(A_BOLD);
    }
    for (int row = 0; row < m_descriptionRows; ++row) {
      const int line = m_descriptionFirst + row;
      if (line >= m_descriptionLines) {
        break;
      }
      PutText(m_descriptionTop + row, 4, lines[static_cast<std::size_t>(line)], COLS - 8);
    }
    DrawScrollMarks(top, top + height - 1, COLS - 4, m_descriptionFirst > 0,
                    m_descriptionFirst + m_descriptionRows < m_descriptionLines);
  }

  // TRANSLATORS: the label before the keyboard layout's choice on the choice screen.
  static std::wstring LayoutLabel() { return TranslatedCells(N_("Keyboard layout")) + L" "; }

  std::wstring LayoutCombo() const {
    const int layout = m_choice.layout();
    const std::wstring layoutName =
        layout >= 0 ? CellsFromCp1252(m_choice.layoutNames()[static_cast<std::size_t>(layout)])
                    : std::wstring();
    return L"< " + layoutName + L" >";
  }

  // TRANSLATORS: the label before the choice of the language of the lessons (the courses
  // and practice) on the choice screen.
  static std::wstring LanguageLabel() { return TranslatedCells(N_("Lesson language")) + L" "; }

  std::wstring LanguageCombo() const {
    const int language = m_choice.language();
    return L"< " + CellsFromCp1252(m_choice.languageNames()[static_cast<std::size_t>(language)]) +
           L" >";
  }

  // The columns of the lesson language's label and choice; 0 while there is none.
  int LanguageWidth() const {
    if (m_choice.language() < 0) {
      return 0;
    }
    return CellWidth(LanguageLabel()) + CellWidth(LanguageCombo());
  }

  // "Lesson language < French >" after the layout, while there are courses to list.
  void DrawLanguage(int y, int x) {
    m_languageRect = {};
    const int language = m_choice.language();
    if (language < 0 || x >= COLS - 2) {
      return;
    }
    const std::wstring label = LanguageLabel();
    PutText(y, x, label, COLS - x - 2);
    const int comboX = x + CellWidth(label);
    if (comboX >= COLS - 2) {
      return;
    }
    const std::wstring combo = LanguageCombo();
    if (m_focus == Focus::kLanguage) {
      attron(A_REVERSE);
    }
    const int width = PutText(y, comboX, combo, COLS - comboX - 2);
    if (m_focus == Focus::kLanguage) {
      attroff(A_REVERSE);
    }
    m_languageRect = {y, comboX, width};
  }

  // The marks on a frame's right end of its top and bottom rows: more above, more below.
  static void DrawScrollMarks(int topRow, int bottomRow, int x, bool above, bool below) {
    if (above) {
      mvaddnwstr(topRow, x, std::wstring(1, MoreAboveMark()).c_str(), 1);
    }
    if (below) {
      mvaddnwstr(bottomRow, x, std::wstring(1, MoreBelowMark()).c_str(), 1);
    }
  }

  void DrawList(int top, int left, int height, int width) {
    DrawFrame(top, left, height, width);
    m_listTop = top + 1;
    m_listLeft = left + 1;
    m_listRows = height - 2;
    m_listWidth = width - 2;
    if (selected() >= 0) {
      if (selected() < m_listFirst) {
        m_listFirst = selected();
      }
      if (selected() >= m_listFirst + m_listRows) {
        m_listFirst = selected() - m_listRows + 1;
      }
    }
    for (int row = 0; row < m_listRows; ++row) {
      const int index = m_listFirst + row;
      if (index >= static_cast<int>(m_choice.entries().size())) {
        break;
      }
      const bool selected = index == m_choice.selected();
      const attr_t attributes =
          selected ? (m_focus == Focus::kList ? A_REVERSE : A_BOLD) : A_NORMAL;
      attron(attributes);
      if (selected) {
        mvhline(m_listTop + row, m_listLeft, ' ', m_listWidth);
      }
      PutText(
          m_listTop + row, m_listLeft + 1,
          FitWithEllipsis(CellsFromUtf8(m_choice.entries()[static_cast<std::size_t>(index)].name),
                          m_listWidth - 2),
          m_listWidth - 2);
      attroff(attributes);
    }
    const int count = static_cast<int>(m_choice.entries().size());
    DrawScrollMarks(top, top + height - 1, left + width - 2, m_listFirst > 0,
                    m_listFirst + m_listRows < count);
    if (m_choice.entries().empty()) {
      attron(A_DIM);
      PutText(m_listTop, m_listLeft + 1, TranslatedCells(N_("(no exercises)")), m_listWidth - 2);
      attroff(A_DIM);
    }
  }

  // A console screen reader reads what stands at the cursor, so the cursor stands on what
  // has the focus: the selected entry (the list's first row when none is), the layout, or
  // the button. The description's cursor stays hidden: Up and Down page it.
  void PlaceCursor() {
    const CellRect* rect = nullptr;
    switch (m_focus) {
      case Focus::kList:
        move(m_listTop + std::max(0, selected() - m_listFirst), m_listLeft);
        curs_set(1);
        return;
      case Focus::kLayout:
        rect = &m_layoutRect;
        break;
      case Focus::kProfile:
        rect = &m_profileRect;
        break;
      case Focus::kLanguage:
        rect = &m_languageRect;
        break;
      case Focus::kStart:
        rect = &m_startRect;
        break;
      case Focus::kCancel:
        rect = &m_cancelRect;
        break;
      case Focus::kDescription:
        return;
    }
    if (rect->y >= 0) {
      move(rect->y, rect->x);
      curs_set(1);
    }
  }

  // The counts' labels, and the counts as they show.
  static constexpr const char* kCountLabels[3] = {N_("Lines"), N_("Words"), N_("Characters")};
  std::array<std::wstring, 3> Counts() const {
    const ExerciseInfo& info = m_choice.info();
    return {CellsFromUtf8(UiNumber(info.lines, 0)), CellsFromUtf8(UiNumber(info.words, 0)),
            CellsFromUtf8(UiNumber(info.characters, 0))};
  }

  // TRANSLATORS: the title of the frame with an exercise's counts of lines, words and
  // characters.
  static std::wstring StatisticsTitle() { return TranslatedCells(N_("Statistics")); }

  // The statistics' frame is wide enough for its title and for its longest label and count,
  // with a column between them.
  int StatisticsWidth() const {
    int widest = CellWidth(StatisticsTitle()) + 2;
    const auto counts = Counts();
    for (int i = 0; i < 3; ++i) {
      widest = std::max(widest, CellWidth(TranslatedCells(kCountLabels[i])) + 1 +
                                    CellWidth(counts[static_cast<std::size_t>(i)]));
    }
    return std::max(kStatisticsWidth, widest + 4);
  }

  void DrawStatistics(int top, int left, int width) {
    DrawFrame(top, left, kStatisticsHeight, width, StatisticsTitle());
    const auto counts = Counts();
    for (int i = 0; i < 3; ++i) {
      const std::wstring& number = counts[static_cast<std::size_t>(i)];
      const int numberWidth = CellWidth(number);
      PutText(top + 1 + i, left + 2, TranslatedCells(kCountLabels[i]), width - 5 - numberWidth);
      PutText(top + 1 + i, left + width - 2 - numberWidth, number, numberWidth);
    }
  }

  EventSource& m_events;
  Session& m_session;
  ChoiceModel& m_choice;
  Focus m_focus = Focus::kList;
  Result m_result = Result::kNone;
  int m_listTop = 0, m_listLeft = 0, m_listRows = 1, m_listWidth = 0, m_listFirst = 0;
  // The description's rows on screen, its wrapped lines, the first shown, and for which
  // entry (a new selection shows its description from the top).
  int m_descriptionTop = 0, m_descriptionRows = 1, m_descriptionLines = 0, m_descriptionFirst = 0;
  int m_descriptionOf = -1;
  CellRect m_layoutRect, m_languageRect, m_profileRect, m_startRect, m_cancelRect;
  std::string m_number;  // the digits typed so far
  Tick m_lastDigitAt = 0;
};

}  // namespace

// The screen's own state ends with this call; a started exercise lives on in the session.
bool RunChoiceScreen(EventSource& events, Session& session) {
  ChoiceScreen screen(events, session);
  return screen.Run();
}

}  // namespace pellimore
