#pragma once

#include <random>
#include <string>

#include "history/HistoryStore.h"
#include "platform/Status.h"
#include "settings/KeyboardLayouts.h"

namespace pellimore {

// The remedial course built from the per-key figures of the last kRecentExercises
// exercises instead of the last one alone: the same blocks, in the same order, so that a
// key missed in an earlier exercise is drilled too. Empty when nothing is stored.
Status BuildCourseTextFromHistory(HistoryStore& store, const CKeyboardLayouts& layouts,
                                  std::mt19937& shuffle, std::string& course);

// The text of a "Practise weak keys" exercise: the drills of the course for the weakest
// keys of the recent exercises (without the title lines, which hold a tab), then lines of
// the most often mistyped words. Every line but the last ends in the space that joins it to
// the next, then a line feed; empty when nothing was stored.
Status BuildPracticeText(HistoryStore& store, const CKeyboardLayouts& layouts,
                         std::mt19937& shuffle, std::string& text);

}  // namespace pellimore
