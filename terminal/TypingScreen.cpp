#include "terminal/TypingScreen.h"

#include <algorithm>
#include <array>
#include <cwchar>
#include <span>
#include <vector>

#include "keyboard/KeyGuide.h"
#include "platform/CodePage.h"
#include "platform/MessageBox.h"
#include "platform/Translate.h"
#include "session/Announcements.h"
#include "session/Session.h"
#include "terminal/ChoiceScreen.h"
#include "terminal/EndScreen.h"
#include "terminal/HelpScreen.h"
#include "terminal/ScreenText.h"
#include "view/TextDrawing.h"

namespace pellimore {
namespace {

// The text stands a little below the top and right of the left edge, as in the window,
// where the current line is kept 80 pixels below the top of the view.
constexpr int kTopMarginRows = 2;
constexpr int kLeftMarginColumns = 4;

constexpr int kTitleRows = 1;
constexpr int kSeparatorRows = 1;
constexpr int kMinTextRows = 3;
// The keyboard guide is shown only when the text keeps at least this many rows beside it.
constexpr int kMinTextRowsBesideGuide = 8;
constexpr int kGuideCaptionRows = 1;
// The key that hides and shows the keyboard guide, as in the window.
constexpr int kGuideKey = KEY_F(9);
// The key that switches the bell on a wrong key, as in the window.
constexpr int kSoundKey = KEY_F(8);
constexpr int kLargeDigitsMinHeight = 20;

constexpr int kTickMs = 1000;

constexpr wint_t kFirstPrintable = 32;

// A key of the hint beside the title, with its word and a shorter one where it has one.
struct TitleKey {
  const char* key;
  const char* word;
  const char* shorter = nullptr;  // in the context "key hint"
};
enum TitleKeyName { kNewKey, kStopTitleKey, kQuitKey, kKeyboardKey, kHelpTitleKey };
// TRANSLATORS: the keys' hint in the typing screen's title bar, "^N New exercise  ^E Stop";
// the shorter words stand in for the longer ones where the title leaves little room.
constexpr TitleKey kTitleKeys[] = {
    {"^N", N_("New exercise"), NC_("key hint", "New")}, {"^E", N_("Stop")}, {"^Q", N_("Quit")},
    {"F9", N_("Keyboard"), NC_("key hint", "Keys")},    {"F1", N_("Help")},
};
// The hints beside the title, longest first: the longest that fits is shown, so that a long
// exercise name on an 80-column terminal still leaves the keys in sight. Each names its keys
// and whether they take the shorter words.
struct TitleHint {
  std::array<TitleKeyName, 5> keys;
  int count;
  bool shorter;
};
constexpr TitleHint kKeysHints[] = {
    {{kNewKey, kStopTitleKey, kQuitKey, kKeyboardKey, kHelpTitleKey}, 5, false},
    {{kNewKey, kStopTitleKey, kQuitKey, kKeyboardKey}, 4, false},
    {{kNewKey, kStopTitleKey, kQuitKey, kKeyboardKey}, 4, true},
    {{kStopTitleKey, kQuitKey}, 2, true}};
// Once the exercise has ended there is nothing to stop.
constexpr TitleHint kEndedKeysHints[] = {
    {{kNewKey, kQuitKey, kKeyboardKey, kHelpTitleKey}, 4, false},
    {{kNewKey, kQuitKey, kKeyboardKey}, 3, false},
    {{kNewKey, kQuitKey, kKeyboardKey}, 3, true},
    {{kNewKey, kQuitKey}, 2, true}};

std::wstring HintText(const TitleHint& hint) {
  std::wstring text;
  for (int i = 0; i < hint.count; ++i) {
    const TitleKey& key = kTitleKeys[hint.keys[static_cast<std::size_t>(i)]];
    const char* word = hint.shorter && key.shorter != nullptr ? TranslateIn("key hint", key.shorter)
                                                              : Translate(key.word);
    text += (text.empty() ? L"" : L"  ") + CellsFromUtf8(key.key) + L" " + CellsFromUtf8(word);
  }
  return text;
}

constexpr KeyHelp kTypingKeys[] = {
    // TRANSLATORS: in the keys' column of the typing screen's help.
    {N_("any character"), N_("typed at the caret, right or wrong"), true},
    {"Enter", N_("types a space")},
    {"Backspace", N_("takes back the last character")},
    {"Esc, Ctrl+E", N_("ends the exercise")},
    {"Ctrl+N", N_("chooses a new exercise (the clock stands still meanwhile)")},
    {"F9", N_("hides and shows the keyboard guide")},
    {"F1", N_("this help (? is typed)")},
};

// What a key that does nothing says in the title bar instead of the keys' hint.
constexpr const char* kNothingTypedYet = N_("Nothing typed yet: nothing to stop");

const Colour kDigitRed = RgbColour(255, 0, 0);
const Colour kDigitGround = RgbColour(0, 0, 0);
const Colour kGaugeBlue = RgbColour(0, 120, 215);

bool IsCommandKey(wint_t key) {
  for (char letter : {'C', 'V', 'X', 'Z', 'O', 'S'}) {
    if (key == CtrlKey(letter)) {
      return true;
    }
  }
  return false;
}

// The line-end mark's cell: the middle dot where the terminal can show it, else a full stop.
wchar_t LineEndMarkCell() {
  const wchar_t dot = CellForByte(static_cast<unsigned char>(kLineEndMark));
  return dot == L'\u00B7' ? dot : L'.';
}

bool CanDrawBlocks() {
  return wcwidth(L'\u2588') == 1;
}

int MinHeight() {
  return kTitleRows + kMinTextRows + kSeparatorRows + GaugeBarHeight(false);
}

}  // namespace

TypingScreen::TypingScreen(TerminalSession& terminal, EventSource& events, Session& session)
    : m_terminal(terminal),
      m_events(events),
      m_session(session),
      m_guideWanted(session.settings().keyboard),
      m_bellOn(session.settings().sound) {}

int TypingScreen::HorizontalScroll(int current, int caretColumn, int width) {
  if (width <= 0) {
    return 0;
  }
  const int margin = std::min(8, width / 4);
  if (caretColumn < current + margin) {
    return std::max(0, caretColumn - width / 3);
  }
  if (caretColumn >= current + width - margin) {
    return caretColumn - width * 2 / 3;
  }
  return current;
}

int TypingScreen::MillisecondsToNextTick() const {
  const Tick sinceStart = GetTickCount() - m_session.exercise().startTime();
  return kTickMs - static_cast<int>(sinceStart % kTickMs);
}

bool TypingScreen::NewExercise() {
  if (!RunChoiceScreen(m_events, m_session)) {
    // The exercise on screen goes on; its clock shows where it was.
    if (m_session.running()) {
      OnTick();
    }
    return false;
  }
  ShowNewExercise();
  return true;
}

void TypingScreen::ShowNewExercise() {
  m_title = m_session.exerciseTitle();
  m_bar = BarValues{};
  m_timerRunning = false;
  m_scrollX = 0;
  m_roundEnded = false;
  m_guide.SetKeyboard(m_session.guideKeyboard());
  m_guide.SetTints(m_session.guideTints());
  m_bar.clockSeconds = m_session.gauges().clockSeconds;
}

void TypingScreen::Run() {
  if (!NewExercise()) {
    return;
  }
  while (!m_quit) {
    Draw();
    // Ctrl+Q and Ctrl+C come here as keys: a running exercise ends first.
    const Event event = [this] {
      const EventSource::QuitKeysAsKeys asKeys(m_events);
      return m_events.Next(m_timerRunning ? MillisecondsToNextTick() : -1);
    }();
    switch (event.kind) {
      case Event::Kind::kQuit:
        m_quit = true;
        break;
      case Event::Kind::kKey:
        m_notice = nullptr;
        OnKey(event);
        break;
      case Event::Kind::kClick:
        if (m_stopButton.Contains(event.y, event.x)) {
          Stop();
        }
        break;
      case Event::Kind::kResize:
      case Event::Kind::kTimeout:
      case Event::Kind::kWheel:
        break;
    }
    // A timed test ends at zero, whether or not a key comes.
    if (m_timerRunning && m_session.TestTimeUp()) {
      m_endPending = true;
    }
    if (m_endPending) {
      // The end screen runs once the key or the click that ended the exercise is done.
      FinishExercise();
    }
    // The clock and the speed move on once a second, as in the window.
    if (m_timerRunning && m_session.running() &&
        m_session.gauges().clockSeconds != m_bar.clockSeconds) {
      OnTick();
    }
    if (m_events.quitting()) {
      m_quit = true;
    }
  }
}

void TypingScreen::OnKey(const Event& event) {
  // Keys with Alt are menu keys elsewhere and type nothing, as in the window.
  if (event.alt) {
    return;
  }
  if (m_roundEnded) {
    OnKeyAfterRound(event);
    return;
  }
  if (event.function) {
    if (event.key == kGuideKey) {
      m_guideWanted = !m_guideWanted;
    }
    if (event.key == kSoundKey) {
      m_bellOn = !m_bellOn;
    }
    if (event.key == kHelpKey) {
      // TRANSLATORS: the screen whose keys the help lists, after "Keys: ".
      ShowHelpScreen(m_events, N_("typing"), kTypingKeys);
    }
    if (event.key == KEY_BACKSPACE) {
      TypeChar(kBackspace);
    }
    if (event.key == KEY_ENTER) {
      TypeChar(kEnter);
    }
    return;
  }
  switch (event.key) {
    case CtrlKey('N'):
      // A new exercise replaces this one only when the user starts it.
      NewExercise();
      return;
    case CtrlKey('Q'):
      // Closing while an exercise runs ends it and shows the end screen first.
      Stop();
      m_quit = true;
      return;
    case kStopKey:
      Stop();
      return;
    case kEnterKey:
    case kLineFeedKey:
      TypeChar(kEnter);
      return;
    case kBackspaceKey:
    case kDeleteKey:
      TypeChar(kBackspace);
      return;
    case kEscapeKey:
    case kTabKey:
      TypeChar(static_cast<int>(event.key));
      return;
    default:
      break;
  }
  // Control with a letter types that letter's control code, as in the window, but for
  // the keys that are commands there (copy, paste, cut, undo, open, save), which type
  // nothing; control with any other key types nothing either.
  if (event.key < kFirstPrintable) {
    if (event.key >= CtrlKey('A') && event.key <= CtrlKey('Z') && !IsCommandKey(event.key)) {
      TypeChar(static_cast<int>(event.key));
    }
    return;
  }
  const int byte = UnicodeToCp1252(static_cast<char32_t>(event.key));
  if (byte >= 0) {
    TypeChar(byte);
  }
}

void TypingScreen::OnKeyAfterRound(const Event& event) {
  const bool enter =
      event.function ? event.key == KEY_ENTER : event.key == kEnterKey || event.key == kLineFeedKey;
  if (enter) {
    StartNextRound();
    return;
  }
  if (event.function) {
    return;
  }
  if (PracticeStrip::OnKeyBetweenRounds(m_session, event.key)) {
    return;
  }
  switch (event.key) {
    case kEscapeKey:
      m_roundEnded = false;
      if (RunEndScreen(m_terminal, m_events, m_session, m_host, m_viewer)) {
        ShowNewExercise();
      } else {
        m_roundEnded = true;
      }
      return;
    case CtrlKey('N'):
      NewExercise();
      return;
    case CtrlKey('Q'):
      m_quit = true;
      return;
    default:
      return;
  }
}

void TypingScreen::StartNextRound() {
  Status started = Status::Ok();
  if (m_session.exerciseKind() == ExerciseKind::kTimedTest && m_session.practice().test()) {
    started = m_session.StartTimedTest(*m_session.practice().test());
  } else {
    started = m_session.StartPracticeRound();
  }
  if (!started) {
    ShowMessageBox(kAppTitle, started.reason());
    return;
  }
  ShowNewExercise();
}

void TypingScreen::TypeChar(int code) {
  // Nothing is typed blind while the terminal is too small to show the text; Escape still
  // ends the exercise.
  if (!m_textShown && code != kEscape) {
    return;
  }
  const TypedKey key = m_session.Type(code);
  // A key after a timed test's time is not typed, but the test ends with it.
  m_endPending = m_endPending || key.ended;
  if (key.change == TypedKey::Change::kNothing) {
    return;
  }
  // The terminal's bell, which a terminal may show as a flash instead: heard by a learner
  // who follows the text with a console screen reader.
  if (m_bellOn && key.errorsChanged) {
    beep();
  }
  if (key.clockStarted) {
    m_timerRunning = true;
  }
  const GaugeFigures gauges = m_session.gauges();
  m_bar.errorCount = gauges.errorCount;
  m_bar.progress = gauges.progress;
  m_bar.accuracy = gauges.accuracy;
  const LiveFigures figures = ComputeLiveFigures(m_session.exercise(), m_session.clockNow());
  m_bar.progressPercent = figures.progressPercent;
  m_bar.accuracyPercent = figures.accuracyPercent;
}

void TypingScreen::OnTick() {
  const GaugeFigures gauges = m_session.gauges();
  m_bar.clockSeconds = gauges.clockSeconds;
  m_bar.speed = gauges.speed;
  // The words per minute change with the clock, as the speed gauge does.
  m_bar.wordsPerMinute =
      ComputeLiveFigures(m_session.exercise(), m_session.clockNow()).wordsPerMinute;
}

void TypingScreen::Stop() {
  const bool stopped = m_session.Stop();
  m_endPending = stopped || m_endPending;
  if (!stopped && m_session.exercise().startTime() == 0) {
    m_notice = kNothingTypedYet;
  }
}

void TypingScreen::FinishExercise() {
  m_endPending = false;
  m_timerRunning = false;
  Draw();
  // Keys typed past the last character are still on their way; they were meant for the
  // exercise, not for the end screen's buttons.
  m_events.DropPendingKeys();
  if (PracticeStrip::Shown(m_session)) {
    // The next round is a key away; the figures wait behind Escape.
    OnTick();
    m_roundEnded = true;
    m_guide.SetTints(m_session.guideTints());
    return;
  }
  if (RunEndScreen(m_terminal, m_events, m_session, m_host, m_viewer)) {
    ShowNewExercise();
  }
}

void TypingScreen::Draw() {
  // The cursor is the caret: set once the screen is drawn, so that a key sends the text, the
  // bar and the guide in one write.
  m_textShown = BeginScreen(GaugeBarMinWidth(false), MinHeight(), {}, CursorAtBegin::kLeave);
  if (!m_textShown) {
    m_stopButton = {};
    return;
  }
  const bool large =
      LINES >= kLargeDigitsMinHeight && COLS >= GaugeBarMinWidth(true) && CanDrawBlocks();
  const int barHeight = GaugeBarHeight(large);

  // A title too long for the bar keeps the exercise's name and loses the program's, which
  // the terminal's user knows; what is left over still too long ends in an ellipsis.
  std::wstring title = CellsFromUtf8(m_title);
  const std::wstring program = CellsFromUtf8(std::string(" - ") + kAppTitle);
  if (CellWidth(title) > COLS - 2 && title.ends_with(program)) {
    title.resize(title.size() - program.size());
  }
  const int titleWidth = DrawTitleBar(FitWithEllipsis(title, COLS - 2));
  DrawHint(titleWidth);

  int textTop = kTitleRows;
  int textHeight = LINES - kTitleRows - kSeparatorRows - barHeight;
  if (PracticeStrip::Shown(m_session) && textHeight - PracticeStrip::kRows >= kMinTextRows) {
    m_strip.Draw(m_terminal, m_session, textTop, m_roundEnded);
    textTop += PracticeStrip::kRows;
    textHeight -= PracticeStrip::kRows;
  }
  // The keyboard guide goes under the text when there is room for it and for the text.
  const bool guideShown = m_guideWanted && COLS >= m_guide.Width() &&
                          textHeight - m_guide.Height() >= kMinTextRowsBesideGuide;
  // Without room for the keys, the guide's line in words still shows where it fits.
  const bool captionShown =
      m_guideWanted && !guideShown && textHeight - kGuideCaptionRows >= kMinTextRows;
  if (guideShown) {
    textHeight -= m_guide.Height();
  } else if (captionShown) {
    textHeight -= kGuideCaptionRows;
  }
  const CaretPlace caret = DrawText(textTop, textHeight);

  mvhline_set(textTop + textHeight, 0, WACS_HLINE, COLS);
  if (guideShown) {
    m_guide.Draw(m_terminal, ExpectedNext(m_session.exercise()),
                 textTop + textHeight + kSeparatorRows);
  } else if (captionShown) {
    m_guide.DrawCaption(ExpectedNext(m_session.exercise()), textTop + textHeight + kSeparatorRows);
  }
  BarStyle style;
  style.largeDigits = large;
  style.digitPair = m_terminal.Pair(kDigitRed, kDigitGround);
  style.gaugePair = m_terminal.ForegroundPair(kGaugeBlue);
  m_stopButton = DrawGaugeBar(m_bar, style, LINES - barHeight);

  if (caret.shown) {
    move(caret.y, caret.x);
    curs_set(1);
  } else {
    curs_set(0);
  }
  refresh();
}

void TypingScreen::DrawHint(int titleWidth) {
  // A key that did nothing says so where the keys' hint stands, until the next key.
  std::vector<std::wstring> hints;
  if (m_notice != nullptr) {
    hints.push_back(TranslatedCells(m_notice));
  } else {
    for (const TitleHint& hint : m_session.exercise().finished()
                                     ? std::span<const TitleHint>(kEndedKeysHints)
                                     : std::span<const TitleHint>(kKeysHints)) {
      hints.push_back(HintText(hint));
    }
  }
  for (const std::wstring& hint : hints) {
    const int hintWidth = CellWidth(hint);
    if (titleWidth + hintWidth + 4 <= COLS) {
      attron(A_REVERSE | (m_notice != nullptr ? A_BOLD : A_NORMAL));
      PutText(0, COLS - 1 - hintWidth, hint, hintWidth);
      attroff(A_REVERSE | A_BOLD);
      return;
    }
  }
}

namespace {

// How one kind of cell is drawn: its attributes and colour pair.
struct CellStyle {
  attr_t attributes = A_NORMAL;
  int pair = 0;
};

// How the cells of the text are drawn: the source, characters typed right and wrong, and
// the line-end mark.
struct TextStyle {
  CellStyle source;
  CellStyle good;
  CellStyle bad;
  CellStyle mark;
};

TextStyle ChooseTextStyle(TerminalSession& terminal, const CSettings& settings) {
  const ColourDepth depth = terminal.depth();
  // The texts keep their contrast and stay apart in any palette; the faint mark is meant
  // to be faint, so it takes the plain nearest colour.
  const TypingColourNumbers numbers = TypingTextColours(settings.col_bgnd, settings.col_srce,
                                                        settings.col_good, settings.col_bad, depth);
  TextStyle style;
  style.source.pair = terminal.PairOfNumbers(numbers.source, numbers.background);
  style.good.pair = terminal.PairOfNumbers(numbers.good, numbers.background);
  style.bad.pair = terminal.PairOfNumbers(numbers.bad, numbers.background);
  const Colour markColour = LineEndMarkColour(settings);
  style.mark.pair = terminal.Pair(markColour, settings.col_bgnd);
  // Where colour cannot tell typed text from the rest, attributes do; a wrong key is
  // underlined whatever the colours, so that it never shows by hue alone.
  style.bad.attributes = A_UNDERLINE;
  if (depth == ColourDepth::kMonochrome) {
    style.good.attributes = A_BOLD;
    style.bad.attributes = A_REVERSE | A_UNDERLINE;
    style.mark.attributes = A_DIM;
    return style;
  }
  // Eight or sixteen colours hold nothing halfway between two of their own, and a finer
  // palette may still fall on the source or the background: the mark is then dim source
  // text.
  const bool coarsePalette = depth == ColourDepth::kPalette8 || depth == ColourDepth::kPalette16;
  const int markNumber = TerminalColourNumber(markColour, depth);
  if (coarsePalette || markNumber == numbers.background || markNumber == numbers.source) {
    style.mark = {A_DIM, style.source.pair};
  }
  if (numbers.good == numbers.source) {
    style.good.attributes = A_BOLD;
  }
  if (numbers.bad == numbers.good) {
    style.bad.attributes = A_BOLD | A_UNDERLINE;
  }
  return style;
}

// Where a row of the text goes on the screen: its screen row, and how many columns the
// text is scrolled to the left.
struct RowPlace {
  int y = 0;
  int scrollX = 0;
};

// Draws row `line` of the exercise: the typed characters, then the rest of the source with
// the line-end mark.
void DrawRow(const CTypingExercise& exercise, int line, RowPlace place, const TextStyle& style) {
  const auto putCell = [&](int column, wchar_t cell, CellStyle cellStyle) {
    const int x = column - place.scrollX;
    if (x < 0 || x >= COLS) {
      return;
    }
    SetStyle(stdscr, cellStyle.attributes, cellStyle.pair);
    mvaddnwstr(place.y, x, &cell, 1);
  };
  const std::string_view source = exercise.sourceLines().LineView(line);
  const int typedLineLength = exercise.typedLines().GetLineLength(line);
  const std::string_view typed =
      typedLineLength > 0 ? exercise.typedLines().LineView(line) : std::string_view();
  for (std::size_t j = 0; j < typed.size(); ++j) {
    const auto ch = static_cast<unsigned char>(typed[j]);
    const bool good = j < source.size() && typed[j] == source[j];
    const unsigned char shown = !good && ch == ' ' ? '_' : ch;
    putCell(kLeftMarginColumns + static_cast<int>(j), CellForByte(shown),
            good ? style.good : style.bad);
  }
  const std::size_t mark = LineEndMarkColumn(source, typed.size());
  for (std::size_t j = typed.size(); j < source.size(); ++j) {
    const int column = kLeftMarginColumns + static_cast<int>(j);
    if (j == mark) {
      putCell(column, LineEndMarkCell(), style.mark);
    } else {
      putCell(column, CellForByte(static_cast<unsigned char>(source[j])), style.source);
    }
  }
}

}  // namespace

TypingScreen::CaretPlace TypingScreen::DrawText(int top, int height) {
  const CTypingExercise& exercise = m_session.exercise();
  const TextStyle style = ChooseTextStyle(m_terminal, m_session.settings());
  SetStyle(stdscr, A_NORMAL, style.source.pair);
  for (int row = top; row < top + height; ++row) {
    mvhline(row, 0, ' ', COLS);
  }

  const int lineCount = exercise.sourceLines().GetLineCount();
  // A short view keeps fewer rows above the current line, so that the lines still to come
  // show as well.
  const int topMargin = std::min(kTopMarginRows, (height - 1) / 2);
  const int scrollLimit = std::max(0, topMargin + lineCount - height);
  const int scrollY = std::clamp(exercise.line(), 0, scrollLimit);

  const int typedLength = std::max(0, exercise.typedLines().GetLineLength(exercise.line()));
  const int caretColumn = kLeftMarginColumns + std::clamp(exercise.column(), 0, typedLength);
  if (!exercise.finished()) {
    m_scrollX = HorizontalScroll(m_scrollX, caretColumn, COLS);
  }

  const int firstLine = std::max(0, scrollY - topMargin);
  for (int i = firstLine; i < lineCount; ++i) {
    const int y = top + topMargin + i - scrollY;
    if (y >= top + height) {
      break;
    }
    DrawRow(exercise, i, {.y = y, .scrollX = m_scrollX}, style);
  }
  SetStyle(stdscr, A_NORMAL, 0);
  CaretPlace caret;
  caret.y = top + topMargin + exercise.line() - scrollY;
  caret.x = caretColumn - m_scrollX;
  caret.shown = !exercise.finished() && caret.y >= top && caret.y < top + height && caret.x >= 0 &&
                caret.x < COLS;
  return caret;
}

}  // namespace pellimore
