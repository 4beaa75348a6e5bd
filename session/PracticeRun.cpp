/*
 * Runs adaptive practice and timed tests from the choice of a language to the report in words.
 * Prepare makes a practice state for a language and layout, replaying the history when there is a
 * store; NextRound notes where the round starts and generates its text; EndRound feeds the presses
 * back into the state and compares it with those notes. So the three must be called in that order.
 * A test goes from BeginTest to EndTest and leaves the practice state alone. The rules are shared
 * by the replay, the generator and the judging of a round.
 */
#include "session/PracticeRun.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/CodePage.h"
#include "platform/Translate.h"
#include "practice/PracticeHistory.h"
#include "results/Summary.h"

namespace pellimore {
namespace {

struct LayoutLanguage {
  const char* inName;
  const char* code;
};

// Words of a layout's name that say its language; the first that matches wins.
constexpr LayoutLanguage kLayoutLanguages[] = {
    {"French", "fr"},  {"AZERTY", "fr"}, {"German", "de"},     {"QWERTZ", "de"},
    {"Spanish", "es"}, {"UK", "en-GB"},  {"British", "en-GB"},
};
constexpr const char* kDefaultLanguage = "en-US";

// The pointer leads into the given vector and lasts only as long as that vector does.
const LanguageData* FindLanguage(const std::vector<LanguageData>& languages,
                                 const std::string& code) {
  for (const LanguageData& language : languages) {
    if (language.code == code) {
      return &language;
    }
  }
  return nullptr;
}

}  // namespace

// The words are sought as substrings with their case as written. A word whose language is not in
// the list does not end the search: "German QWERTZ" without "de" fails on both words and goes on
// to "en-US", then to the first language.
const LanguageData* LanguageOfLayout(const std::string& layoutName,
                                     const std::vector<LanguageData>& languages) {
  for (const LayoutLanguage& match : kLayoutLanguages) {
    if (layoutName.find(match.inName) != std::string::npos) {
      if (const LanguageData* language = FindLanguage(languages, match.code)) {
        return language;
      }
    }
  }
  if (const LanguageData* language = FindLanguage(languages, kDefaultLanguage)) {
    return language;
  }
  return languages.empty() ? nullptr : &languages.front();
}

std::array<bool, 256> TypableOn(const KeyboardLayout& layout) {
  std::array<bool, 256> typable{};
  for (const std::string& keys : layout.m_fingers) {
    for (const char key : keys) {
      // char may be signed, and a byte such as 0xE9 would then be a negative index; the cast keeps
      // it within 0 to 255.
      typable[static_cast<unsigned char>(key)] = true;
    }
  }
  return typable;
}

std::string LetterText(unsigned char letter) {
  return Cp1252ToUtf8(std::string(1, static_cast<char>(letter)));
}

namespace {

// Rounds to the nearest whole number, halves away from zero: 97.5 gives "98".
std::string Whole(double value) {
  return std::to_string(static_cast<long>(std::lround(value)));
}

std::string Letters(const std::vector<unsigned char>& letters) {
  std::string text;
  for (const unsigned char letter : letters) {
    text += (text.empty() ? "" : " ") + LetterText(letter);
  }
  return text;
}

}  // namespace

// Builds the line from separately translated sentences and leaves out those with nothing to tell.
// With 41.6 wpm, 97.2 per cent, k mastered and v to come it reads "42 wpm, 97 % right. k mastered.
// Next: v." The state must be the one after the round, or the next letter would be out of date.
std::string RoundReportText(const RoundReport& report, const PracticeState& state) {
  // TRANSLATORS: the line after a practice round, one sentence at a time; %s are whole
  // numbers, then letters ("k v mastered.").
  std::string text = FillIn(Translate("%s wpm, %s %% right."),
                            {Whole(report.wordsPerMinute), Whole(report.accuracy)});
  if (!report.change.mastered.empty()) {
    text += " " + FillIn(Translate("%s mastered."), {Letters(report.change.mastered)});
  }
  if (!report.change.unmastered.empty()) {
    text += " " + FillIn(Translate("%s slipped back."), {Letters(report.change.unmastered)});
  }
  if (report.change.unlocked >= 0) {
    text += " " + FillIn(Translate("New letter: %s."),
                         {LetterText(static_cast<unsigned char>(report.change.unlocked))});
  }
  if (const int next = state.NextLetter(); next >= 0) {
    text += " " + FillIn(Translate("Next: %s."), {LetterText(static_cast<unsigned char>(next))});
  } else {
    text += " " + std::string(Translate("Every letter is in play."));
  }
  return text;
}

std::string TestOutcomeText(const TestOutcome& outcome) {
  const TestResult& result = outcome.result;
  // TRANSLATORS: the line after a timed test; net, raw, accuracy and consistency, whole
  // numbers.
  std::string text = FillIn(Translate("Net %s wpm, raw %s wpm, %s %% accuracy, %s %% consistency."),
                            {Whole(result.netWordsPerMinute), Whole(result.rawWordsPerMinute),
                             Whole(result.accuracy), Whole(result.consistency)});
  // A test that is no best and has none before it, as when it was never started, gets no sentence
  // about bests.
  if (outcome.personalBest) {
    text += " " + (outcome.bestBefore
                       ? FillIn(Translate("A new personal best (was %s wpm)."),
                                {Whole(outcome.bestBefore->netWordsPerMinute)})
                       : std::string(Translate("Your first of this kind: your best so far.")));
  } else if (outcome.bestBefore) {
    text += " " +
            FillIn(Translate("Your best: %s wpm."), {Whole(outcome.bestBefore->netWordsPerMinute)});
  }
  return text;
}

void PracticeRun::SetLanguages(std::vector<LanguageData> languages) {
  ShareLanguages(std::make_shared<const std::vector<LanguageData>>(std::move(languages)));
}

void PracticeRun::ShareLanguages(SharedLanguages languages) {
  // m_language points into the list about to be let go, so the practice built on it is dropped
  // first. The chosen code is kept and looked up in the new list.
  Forget();
  m_languages = std::move(languages);
}

const LanguageData* PracticeRun::LanguageFor(const std::string& layoutName) const {
  if (const LanguageData* chosen = FindLanguage(*m_languages, m_chosenLanguage)) {
    return chosen;
  }
  return LanguageOfLayout(layoutName, *m_languages);
}

void PracticeRun::ChooseLanguage(std::string code) {
  // The code is not checked here; LanguageFor looks it up at each call and falls back on the
  // layout's language when it is not found.
  m_chosenLanguage = std::move(code);
}

namespace {
constexpr double kCharactersPerWord = 5.0;
constexpr double kPerCent = 100.0;
}  // namespace

void PracticeRun::TakeSettings(const CSettings& settings) {
  // Going through the setters holds the configured values to the same limits as those set on the
  // screen.
  SetTargetWordsPerMinute(settings.practice_speed);
  SetAccuracyGatePercent(settings.practice_accuracy);
}

int PracticeRun::targetWordsPerMinute() const {
  return static_cast<int>(std::lround(m_rules.targetCharactersPerMinute / kCharactersPerWord));
}

int PracticeRun::accuracyGatePercent() const {
  // A fraction such as 0.29 times 100 can land just under 29, and a plain cast would then make it
  // 28.
  return static_cast<int>(std::lround(m_rules.accuracyGate * kPerCent));
}

void PracticeRun::SetTargetWordsPerMinute(int wordsPerMinute) {
  // The limits are in words a minute, so the clamp comes before the conversion: 40 words become
  // 200 characters a minute.
  m_rules.targetCharactersPerMinute = std::clamp(wordsPerMinute, CSettings::kSlowestPracticeSpeed,
                                                 CSettings::kFastestPracticeSpeed) *
                                      kCharactersPerWord;
}

void PracticeRun::SetAccuracyGatePercent(int percent) {
  m_rules.accuracyGate =
      std::clamp(percent, CSettings::kLowestPracticeAccuracy, CSettings::kHighestPracticeAccuracy) /
      kPerCent;
}

// Steps through the letters in play and back to no pin: with e, n and i in play, none, e, n, i,
// none. A pinned letter that is no longer in play also gives way to none. Without a practice the
// pin stays as it is.
void PracticeRun::PinNext() {
  if (!m_state) {
    return;
  }
  const std::vector<unsigned char> inPlay = m_state->LettersInPlay();
  if (!m_pinned) {
    m_pinned = inPlay.empty() ? std::nullopt : std::optional<unsigned char>(inPlay.front());
    return;
  }
  const auto at = std::find(inPlay.begin(), inPlay.end(), *m_pinned);
  m_pinned = at == inPlay.end() || at + 1 == inPlay.end() ? std::nullopt
                                                          : std::optional<unsigned char>(*(at + 1));
}

Status PracticeRun::Prepare(HistoryStore* store, const LanguageData& language,
                            const KeyboardLayout& layout) {
  const std::string layoutName = Cp1252ToUtf8(layout.m_name);
  // The language is compared by address, so it should come from the list held here. The rules are
  // no part of the test: a new speed or accuracy gate does not replay the history.
  if (m_state && m_language == &language && m_layoutName == layoutName) {
    return Status::Ok();
  }
  // The replay works on a local state, so when it fails the former practice and its last round
  // remain whole.
  PracticeState state(PracticeLetters(language, TypableOn(layout)));
  if (store != nullptr) {
    if (Status status = RebuildPractice(*store, language.code, layoutName, m_rules, state);
        !status) {
      return status;
    }
  }
  m_state = std::move(state);
  m_language = &language;
  m_layoutName = layoutName;
  // The last report told of another practice and would not fit this one.
  m_lastRound.reset();
  return Status::Ok();
}

int PracticeRun::Focus() const {
  return m_state ? m_state->Focus(m_rules, m_pinned) : -1;
}

std::string PracticeRun::NextRound(std::uint64_t seed) {
  if (!m_state || m_language == nullptr) {
    return {};
  }
  // These three are taken before the round because its presses may change them. EndRound needs the
  // focus and the mastered letters, RoundRecord the number of letters in play.
  m_roundFocus = Focus();
  m_roundLettersInPlay = m_state->lettersInPlay();
  m_masteredBefore = m_state->MasteredSet(m_rules);
  // A minute at the target speed, within the bounds of a round.
  return GenerateRound({.language = m_language,
                        .lettersInPlay = m_state->LettersInPlay(),
                        .focus = m_roundFocus,
                        .length = static_cast<int>(m_rules.targetCharactersPerMinute),
                        .options = m_options,
                        .seed = seed});
}

// Replays the round's presses into the practice between its start and end marks, then keeps the
// report. The reference returned is to the kept report, so the next EndRound overwrites it, and
// Forget or a Prepare that rebuilds ends it.
const RoundReport& PracticeRun::EndRound(const CTypingExercise& round) {
  RoundReport report;
  report.focus = m_roundFocus;
  if (m_state) {
    m_state->StartRound();
    for (const Press& press : round.presses()) {
      m_state->AddPress(press);
    }
    report.change = m_state->EndRound(m_masteredBefore, m_rules);
  }
  const ExerciseFigures figures = ComputeFigures(round);
  report.wordsPerMinute = figures.wordsPerMinute;
  // Without presses the accuracy stays at its default of 100, and nothing is divided by zero.
  if (!round.presses().empty()) {
    const auto right = std::count_if(round.presses().begin(), round.presses().end(),
                                     [](const Press& press) { return !press.wrong; });
    constexpr double kPerCent = 100.0;
    report.accuracy =
        kPerCent * static_cast<double>(right) / static_cast<double>(round.presses().size());
  }
  m_lastRound = std::move(report);
  return *m_lastRound;
}

PracticeRoundRecord PracticeRun::RoundRecord(const CTypingExercise& round) const {
  // The number of letters is the one noted when the round began, since EndRound may have unlocked
  // another since.
  return {.language = m_language != nullptr ? m_language->code : std::string(),
          .lettersInPlay = m_roundLettersInPlay,
          .presses = round.presses()};
}

// Drops what was learned and reported, but keeps the learner's settings: the chosen language, the
// rules, the options and the pin.
void PracticeRun::Forget() {
  m_state.reset();
  m_language = nullptr;
  m_layoutName.clear();
  m_lastRound.reset();
  m_testOutcome.reset();
}

const TestOutcome& PracticeRun::EndTest(const CTypingExercise& test,
                                        std::optional<TestRecord> bestBefore) {
  TestOutcome outcome;
  // Without BeginTest the outcome is scored as a default kind of test.
  outcome.kind = m_test.value_or(TestKind{});
  outcome.result = ScoreTimedTest(test, outcome.kind.Milliseconds());
  // Only a higher net speed counts, so equalling the best is no new one. A test with start time 0
  // is never a best, even with none before it. This has to come before bestBefore is moved away
  // below.
  outcome.personalBest =
      test.startTime() != 0 &&
      (!bestBefore || outcome.result.netWordsPerMinute > bestBefore->netWordsPerMinute);
  outcome.bestBefore = std::move(bestBefore);
  m_testOutcome = std::move(outcome);
  return *m_testOutcome;
}

}  // namespace pellimore
