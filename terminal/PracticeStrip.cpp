#include "terminal/PracticeStrip.h"

#include <cmath>
#include <string>

#include "session/Session.h"
#include "terminal/ScreenText.h"

namespace pellimore {
namespace {

const Colour kLockedColour = RgbColour(128, 128, 128);
const Colour kInPlayColour = RgbColour(215, 135, 0);
const Colour kMasteredColour = RgbColour(0, 135, 0);

constexpr const wchar_t* kNextKeys = L"Enter: next  Esc: figures  ^N: new exercise";

std::wstring Percent(double share) {
  return std::to_wstring(static_cast<long>(std::lround(share * 100.0))) + L" %";
}

void PutLine(int y, const std::wstring& text) {
  move(y, 0);
  clrtoeol();
  PutText(y, 1, text, COLS - 2);
}

}  // namespace

bool PracticeStrip::Shown(const Session& session) {
  return session.exerciseKind() != ExerciseKind::kFile;
}

void PracticeStrip::Draw(TerminalSession& terminal, Session& session, int top, bool ended) {
  if (session.exerciseKind() == ExerciseKind::kTimedTest) {
    DrawTestLines(session, top, ended);
    return;
  }
  DrawLetters(terminal, session, top);
  DrawPracticeLine(session, top + 1, ended);
  DrawSettingsLine(session, top + 2, ended);
}

bool PracticeStrip::OnKeyBetweenRounds(Session& session, wint_t key) {
  if (session.exerciseKind() != ExerciseKind::kPracticeRound) {
    return false;
  }
  constexpr int kSpeedStep = 5;
  PracticeRun& practice = session.practice();
  RoundOptions& options = practice.options();
  switch (key) {
    case L'+':
    case L'=':
      practice.SetTargetWordsPerMinute(practice.targetWordsPerMinute() + kSpeedStep);
      return true;
    case L'-':
      practice.SetTargetWordsPerMinute(practice.targetWordsPerMinute() - kSpeedStep);
      return true;
    case L'>':
      practice.SetAccuracyGatePercent(practice.accuracyGatePercent() + 1);
      return true;
    case L'<':
      practice.SetAccuracyGatePercent(practice.accuracyGatePercent() - 1);
      return true;
    case L'c':
      options.capitals = !options.capitals;
      return true;
    case L'd':
      options.digits = !options.digits;
      return true;
    case L'p':
      options.punctuation = !options.punctuation;
      return true;
    case L'\t':
      practice.PinNext();
      return true;
    default:
      return false;
  }
}

void PracticeStrip::DrawSettingsLine(Session& session, int y, bool ended) {
  const PracticeRun& practice = session.practice();
  const RoundOptions& options = practice.options();
  const auto onOff = [](bool on) { return on ? std::wstring(L"on") : std::wstring(L"off"); };
  const std::wstring pin =
      practice.pinned() ? CellsFromUtf8(LetterText(*practice.pinned())) : std::wstring(L"none");
  std::wstring text;
  if (ended) {
    text = L"+/- target " + std::to_wstring(practice.targetWordsPerMinute()) + L" wpm   </> gate " +
           std::to_wstring(practice.accuracyGatePercent()) + L" %   c capitals " +
           onOff(options.capitals) + L"   d digits " + onOff(options.digits) +
           L"   p punctuation " + onOff(options.punctuation) + L"   Tab pin " + pin;
  }
  attron(A_DIM);
  PutLine(y, text);
  attroff(A_DIM);
}

void PracticeStrip::DrawLetters(TerminalSession& terminal, Session& session, int y) {
  move(y, 0);
  clrtoeol();
  const PracticeRun& practice = session.practice();
  const PracticeState* state = practice.state();
  if (state == nullptr) {
    return;
  }
  const int focus = practice.Focus();
  const std::wstring label = L"Letters ";
  int x = PutText(y, 1, label, COLS - 2) + 1;
  for (const unsigned char letter : state->letters()) {
    if (x + 2 > COLS) {
      break;
    }
    const LetterStage stage = state->Stage(letter, practice.rules());
    const Colour colour = stage == LetterStage::kLocked     ? kLockedColour
                          : stage == LetterStage::kMastered ? kMasteredColour
                                                            : kInPlayColour;
    attr_t attributes = stage == LetterStage::kLocked ? A_DIM : A_BOLD;
    if (letter == focus) {
      attributes |= A_REVERSE;
    }
    SetStyle(stdscr, attributes, terminal.ForegroundPair(colour));
    x += PutText(y, x, CellsFromCp1252(std::string(1, static_cast<char>(letter))), 1);
    SetStyle(stdscr, A_NORMAL, 0);
    x += PutText(y, x, L" ", 1);
  }
}

void PracticeStrip::DrawPracticeLine(Session& session, int y, bool ended) {
  const PracticeRun& practice = session.practice();
  const PracticeState* state = practice.state();
  if (state == nullptr) {
    return;
  }
  std::wstring text;
  if (ended && practice.lastRound()) {
    text = CellsFromUtf8(RoundReportText(*practice.lastRound(), *state)) + L"  " + kNextKeys;
  } else {
    const int focus = practice.Focus();
    if (focus >= 0) {
      const auto letter = static_cast<unsigned char>(focus);
      text = L"Focus " + CellsFromUtf8(LetterText(letter)) + L" (" +
             Percent(std::min(state->stats(letter).Confidence(practice.rules()), 9.99)) +
             L" of the target speed)";
      if (practice.pinned()) {
        text += L", pinned";
      }
    }
    if (const int next = state->NextLetter(); next >= 0) {
      text += L"   Next " + CellsFromUtf8(LetterText(static_cast<unsigned char>(next)));
    }
    text += L"   Target " +
            std::to_wstring(std::lround(practice.rules().targetCharactersPerMinute / 5.0)) +
            L" wpm, " + Percent(practice.rules().accuracyGate) + L" right";
  }
  PutLine(y, text);
}

void PracticeStrip::DrawTestLines(Session& session, int top, bool ended) {
  const PracticeRun& practice = session.practice();
  const std::optional<TestKind>& kind = practice.test();
  std::wstring first = L"Timed test";
  if (kind) {
    first += L": " + CellsFromUtf8(kind->Label());
  }
  if (!ended) {
    const Tick left = session.TestTimeLeft();
    first += L"   " + std::to_wstring((left + 999) / 1000) + L" s left";
    if (session.exercise().startTime() == 0) {
      first += L" (the clock starts at your first key)";
    }
  }
  PutLine(top, first);
  std::wstring second;
  if (ended && practice.testOutcome()) {
    second = CellsFromUtf8(TestOutcomeText(*practice.testOutcome())) + L"  " + kNextKeys;
  }
  PutLine(top + 1, second);
  PutLine(top + 2, L"");
}

}  // namespace pellimore
