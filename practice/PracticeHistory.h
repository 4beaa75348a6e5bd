#pragma once

// Core code: practice is not kept in a file of its own but rebuilt from the practice rounds
// of the history, so that it follows the history wherever it goes and starts over with it.

#include <string>

#include "history/HistoryStore.h"
#include "platform/Status.h"
#include "practice/PracticeState.h"

namespace pellimore {

// A letter's smoothed time forgets: after this many timed presses the presses before them
// weigh less than 0.9^200 (about 10^-9) in it. Rebuilding reads rounds newest first until
// every letter in play has this many, and at least kErrorWindow presses, or the rounds
// reach back before it was in play (a round holds only the letters in play as it was
// typed); so a long history costs no more than a short one.
inline constexpr int kSettledPresses = 200;

// Rebuilds `state` (made for the language's letters on the layout, with nothing learnt yet)
// from the stored rounds of that language on that layout: the letters in play as the
// newest round was typed with, each letter's time and error rate from its presses, oldest
// first, and the letter the newest round earned, if it earned one.
Status RebuildPractice(HistoryStore& store, const std::string& language, const std::string& layout,
                       const PracticeRules& rules, PracticeState& state);

}  // namespace pellimore
