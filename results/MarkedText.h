#pragma once

// Core code: what the end sheet shows of the text typed, each character marked as typed
// right, typed wrong or not typed, and the sentence that leads the sheet.

#include <optional>
#include <string>
#include <vector>

#include "exercise/TypingExercise.h"

namespace pellimore {

enum class Mark { kRight, kWrong, kUntyped };

// A run of characters of one mark: the source's characters (Windows-1252 bytes), so that a
// wrong one shows what was to be typed.
struct MarkedRun {
  Mark mark = Mark::kUntyped;
  std::string text;

  bool operator==(const MarkedRun&) const = default;
};

// The source text, line by line, in runs of one mark each.
std::vector<std::vector<MarkedRun>> MarkTypedText(const CTypingExercise& exercise);

// "42 words per minute, 96 % accurate: your best on this exercise" — against the best of the
// earlier goes at the same exercise, when there were any ("3 short of your best, 45"), or
// "your first go at this exercise" (UTF-8).
std::string VerdictLine(double wordsPerMinute, double accuracy,
                        const std::optional<double>& earlierBest, bool historyKept);

}  // namespace pellimore
