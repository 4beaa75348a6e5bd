#pragma once

#include <string>
#include <vector>

#include "history/HistoryStore.h"

namespace pellimore {

// A point as a chart draws it: x is the exercise's number from 1 in the history shown, and
// endedAt when it ended (seconds since the epoch; for a run, its mean).
struct ChartPoint {
  double x = 0.0;
  double endedAt = 0.0;
  double wordsPerMinute = 0.0;
  double accuracy = 0.0;
  // The exercise ended before its end (ProgressPoint::endedEarly); for a run, more than half
  // of its exercises did.
  bool endedEarly = false;
};

// The points of a chart at most `most` wide: a longer history is drawn as the means of runs
// of neighbouring exercises, each placed at the middle of its run, since a chart cannot show
// more points than it has pixels and painting 100,000 would only slow it down.
std::vector<ChartPoint> ThinPoints(const std::vector<ProgressPoint>& points, int most);

// The plotted values of a text chart, a grid of braille characters (each two dots wide and
// four high) in UTF-8, one string a row, top row first. `values` are spread over the width,
// scaled from `low` (bottom) to `high` (top), and neighbouring values are joined by a line.
// `mark` is the index of a value to mark; its cell is given back.
struct TextChart {
  std::vector<std::string> rows;
  int markColumn = -1;
  int markRow = -1;
};
TextChart DrawBrailleChart(const std::vector<double>& values, int columns, int rows, double low,
                           double high, int mark);

}  // namespace pellimore
