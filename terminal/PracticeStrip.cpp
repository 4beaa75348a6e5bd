#include "terminal/PracticeStrip.h"

#include <cmath>
#include <string>
#include <vector>

#include "platform/Translate.h"
#include "session/Session.h"
#include "terminal/ScreenText.h"

namespace pellimore {
namespace {

const Colour kLockedColour = RgbColour(128, 128, 128);
const Colour kInPlayColour = RgbColour(215, 135, 0);
const Colour kMasteredColour = RgbColour(0, 135, 0);

constexpr KeyHint kNextKeys[] = {
    // TRANSLATORS: a key's hint after a practice round or a timed test: the next one.
    {"Enter", NC_("next round", "next"), "next round", kLeavingHint},
    // TRANSLATORS: a key's hint after a practice round: the end screen with its figures.
    {"Esc", N_("figures"), nullptr, kLeavingHint},
    {"^N", N_("new exercise")},
};

// Between the parts of a line of the strip.
constexpr std::wstring_view kPartGap = L"   ";

std::string Percent(double share) {
  // TRANSLATORS: a share in per cent on the practice strip, as in "95 %".
  return FillIn(Translate(N_("%s %%")), {UiNumber(std::lround(share * 100.0), 0)});
}

std::string Number(long value) {
  return UiNumber(static_cast<double>(value), 0);
}

// What a round or test came to, and the keys for what comes next in the rest of the line.
std::wstring WithNextKeys(const std::wstring& outcome) {
  constexpr std::wstring_view kGap = L"  ";
  return outcome + std::wstring(kGap) +
         HintLine(kNextKeys, COLS - 2 - CellWidth(outcome) - CellWidth(kGap));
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
  // TRANSLATORS: the state of a setting of the next practice round, as in "c capitals on".
  const auto onOff = [](bool on) {
    return on ? TranslateIn("setting", "on") : TranslateIn("setting", "off");
  };
  // TRANSLATORS: no letter is pinned for the next practice rounds ("Tab pin none").
  const std::string pin =
      practice.pinned() ? LetterText(*practice.pinned()) : TranslateIn("pinned letter", "none");
  std::vector<std::wstring> parts;
  if (ended) {
    // TRANSLATORS: the settings of the next practice round, each after the key that changes
    // it: +/- the target speed in words per minute, </> the accuracy it takes, c, d and p
    // capitals, digits and punctuation, Tab the letter pinned.
    const std::string items[] = {
        "+/- " + FillIn(Translate(N_("target %s wpm")), {Number(practice.targetWordsPerMinute())}),
        "</> " + FillIn(Translate(N_("gate %s %%")), {Number(practice.accuracyGatePercent())}),
        "c " + FillIn(Translate(N_("capitals %s")), {onOff(options.capitals)}),
        "d " + FillIn(Translate(N_("digits %s")), {onOff(options.digits)}),
        "p " + FillIn(Translate(N_("punctuation %s")), {onOff(options.punctuation)}),
        "Tab " + FillIn(Translate(N_("pin %s")), {pin}),
    };
    for (const std::string& item : items) {
      parts.push_back(CellsFromUtf8(item));
    }
  }
  attron(A_DIM);
  PutLine(y, JoinWhatFits(parts, kPartGap, COLS - 2));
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
  // TRANSLATORS: before the letters of the practice, each in its state.
  const std::wstring label = TranslatedCells(N_("Letters")) + L" ";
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
  std::vector<std::wstring> parts;
  if (ended && practice.lastRound()) {
    parts.push_back(WithNextKeys(CellsFromUtf8(RoundReportText(*practice.lastRound(), *state))));
  } else {
    const int focus = practice.Focus();
    std::string first;
    if (focus >= 0) {
      const auto letter = static_cast<unsigned char>(focus);
      // TRANSLATORS: the letter practised most, and how near its speed is to the target.
      first = FillIn(Translate(N_("Focus %s (%s of the target speed)")),
                     {LetterText(letter),
                      Percent(std::min(state->stats(letter).Confidence(practice.rules()), 9.99))});
      if (practice.pinned()) {
        // TRANSLATORS: after the focus letter when the user has pinned it.
        first += Translate(N_(", pinned"));
      }
    }
    // The parts of a line that always starts with the focus keep their order, the figure
    // of the target last.
    std::wstring line = CellsFromUtf8(first);
    if (const int next = state->NextLetter(); next >= 0) {
      // TRANSLATORS: the letter that comes into play next.
      const std::wstring nextPart = CellsFromUtf8(
          FillIn(Translate(N_("Next %s")), {LetterText(static_cast<unsigned char>(next))}));
      line += line.empty() ? nextPart : std::wstring(kPartGap) + nextPart;
    }
    parts.push_back(line);
    // TRANSLATORS: the speed a letter has to reach, and the share of right keys it takes.
    parts.push_back(
        CellsFromUtf8(FillIn(Translate(N_("Target %s wpm, %s right")),
                             {Number(std::lround(practice.rules().targetCharactersPerMinute / 5.0)),
                              Percent(practice.rules().accuracyGate)})));
  }
  PutLine(y, JoinWhatFits(parts, kPartGap, COLS - 2));
}

void PracticeStrip::DrawTestLines(Session& session, int top, bool ended) {
  const PracticeRun& practice = session.practice();
  const std::optional<TestKind>& kind = practice.test();
  // TRANSLATORS: the title of the strip above a timed test, with its kind after it.
  std::string first = Translate(N_("Timed test"));
  if (kind) {
    first = FillIn(Translate(N_("Timed test: %s")), {kind->Label()});
  }
  std::vector<std::wstring> parts = {CellsFromUtf8(first)};
  if (!ended) {
    const Tick left = session.TestTimeLeft();
    const unsigned long seconds = (left + 999) / 1000;
    parts.push_back(CellsFromUtf8(FillIn(TranslatePlural("%s s left", "%s s left", seconds),
                                         {Number(static_cast<long>(seconds))})));
    // Until the first key, a note follows the time where it fits.
    if (session.exercise().startTime() == 0) {
      const std::wstring note = TranslatedCells(N_(" (the clock starts at your first key)"));
      if (CellWidth(JoinWhatFits(parts, kPartGap, 1 << 20) + note) <= COLS - 2) {
        parts.back() += note;
      }
    }
  }
  PutLine(top, JoinWhatFits(parts, kPartGap, COLS - 2));
  std::wstring second;
  if (ended && practice.testOutcome()) {
    second = WithNextKeys(CellsFromUtf8(TestOutcomeText(*practice.testOutcome())));
  }
  PutLine(top + 1, second);
  PutLine(top + 2, L"");
}

}  // namespace pellimore
