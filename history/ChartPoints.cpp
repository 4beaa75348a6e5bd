/*
 * Prepares progress data for two kinds of chart: one function averages a long history down to a
 * limited number of points, the other plots plain values as rows of braille text. They share
 * nothing and keep no state. The braille plot first averages the values falling in each dot
 * column, then walks the columns left to right, joining each mean to the previous one, and only
 * then turns the collected dot bits into characters.
 */
#include "history/ChartPoints.h"

#include <algorithm>
#include <cmath>

#include "platform/CodePage.h"

namespace pellimore {

namespace {

constexpr int kDotsAcross = 2;
constexpr int kDotsDown = 4;
constexpr char32_t kBrailleBlank = 0x2800;

// The bit of each dot of a braille cell, by row and column of the dot.
constexpr unsigned kDotBits[kDotsDown][kDotsAcross] = {
    {0x01, 0x08}, {0x02, 0x10}, {0x04, 0x20}, {0x40, 0x80}};

}  // namespace

std::vector<ChartPoint> ThinPoints(const std::vector<ProgressPoint>& points, int most) {
  std::vector<ChartPoint> thinned;
  if (points.empty() || most <= 0) {
    return thinned;
  }
  // Rounded up, so the result never exceeds `most`: 10 points with most 4 give runs of 3, 3, 3 and
  // 1.
  const std::size_t run =
      (points.size() + static_cast<std::size_t>(most) - 1) / static_cast<std::size_t>(most);
  for (std::size_t start = 0; start < points.size(); start += run) {
    const std::size_t end = std::min(points.size(), start + run);
    double speed = 0.0;
    double accuracy = 0.0;
    double endedAt = 0.0;
    std::size_t early = 0;
    for (std::size_t i = start; i < end; ++i) {
      speed += points[i].wordsPerMinute;
      accuracy += points[i].accuracy;
      endedAt += static_cast<double>(points[i].endedAt);
      early += points[i].endedEarly ? 1 : 0;
    }
    const auto count = static_cast<double>(end - start);
    // The run of indexes 0 to 2 is placed at x = 2, its middle counted from 1. Exactly half ended
    // early, as 2 of 4, does not mark the run.
    thinned.push_back({.x = (static_cast<double>(start + end - 1) / 2.0) + 1.0,
                       .endedAt = endedAt / count,
                       .wordsPerMinute = speed / count,
                       .accuracy = accuracy / count,
                       .endedEarly = 2 * early > end - start});
  }
  return thinned;
}

TextChart DrawBrailleChart(const std::vector<double>& values, int columns, int rows, double low,
                           double high, int mark) {
  TextChart chart;
  if (columns <= 0 || rows <= 0) {
    return chart;
  }
  const int width = columns * kDotsAcross;
  const int height = rows * kDotsDown;
  std::vector<std::vector<unsigned>> cells(
      static_cast<std::size_t>(rows), std::vector<unsigned>(static_cast<std::size_t>(columns)));
  // Does no bounds check: callers keep x below width and y below height.
  auto setDot = [&](int x, int y) {
    cells[static_cast<std::size_t>(y / kDotsDown)][static_cast<std::size_t>(x / kDotsAcross)] |=
        kDotBits[y % kDotsDown][x % kDotsAcross];
  };
  // Equal or reversed bounds would otherwise divide by zero or flip the scale.
  const double span = high > low ? high - low : 1.0;
  auto dotRow = [&](double value) {
    const double scaled = std::clamp((value - low) / span, 0.0, 1.0);
    // Rows count from the top, so the value is turned over: with height 8, `low` lands on row 7
    // and `high` on row 0.
    return height - 1 - static_cast<int>(std::lround(scaled * (height - 1)));
  };
  auto dotColumn = [&](std::size_t index) {
    if (values.size() < 2) {
      return 0;
    }
    // The first value lands in column 0 and the last in width - 1; a single value would divide by
    // zero here, hence the early return.
    return static_cast<int>(std::lround(static_cast<double>(index) * (width - 1) /
                                        static_cast<double>(values.size() - 1)));
  };
  // More values than dot columns: each column shows the mean of the values that fall in it.
  std::vector<double> sums(static_cast<std::size_t>(width), 0.0);
  std::vector<int> counts(static_cast<std::size_t>(width), 0);
  for (std::size_t i = 0; i < values.size(); ++i) {
    const auto x = static_cast<std::size_t>(dotColumn(i));
    sums[x] += values[i];
    ++counts[x];
  }
  int previousX = -1;
  int previousY = 0;
  for (int x = 0; x < width; ++x) {
    if (counts[static_cast<std::size_t>(x)] == 0) {
      continue;
    }
    const int y = dotRow(sums[static_cast<std::size_t>(x)] / counts[static_cast<std::size_t>(x)]);
    if (previousX >= 0) {
      // Joins the two dots with a line of dots across the columns in between,
      for (int between = previousX + 1; between < x; ++between) {
        const double t = static_cast<double>(between - previousX) / (x - previousX);
        setDot(between, static_cast<int>(std::lround(previousY + t * (y - previousY))));
      }
      // or, between neighbouring columns, with the dots of the rise or fall, each on the
      // side of the end nearer it.
      if (x == previousX + 1) {
        // From row 1 to row 6, rows 2 and 3 go in the previous column and 4 and 5 in this one; a
        // tie goes to the previous.
        for (int step = std::min(previousY, y) + 1; step < std::max(previousY, y); ++step) {
          setDot(std::abs(step - previousY) <= std::abs(step - y) ? previousX : x, step);
        }
      }
    }
    setDot(x, y);
    previousX = x;
    previousY = y;
  }
  if (mark >= 0 && static_cast<std::size_t>(mark) < values.size()) {
    chart.markColumn = dotColumn(static_cast<std::size_t>(mark)) / kDotsAcross;
    chart.markRow = dotRow(values[static_cast<std::size_t>(mark)]) / kDotsDown;
  }
  for (const std::vector<unsigned>& row : cells) {
    std::string line;
    for (const unsigned bits : row) {
      // The bits are the offset into the braille block: 0x01 and 0x80 together give U+2881. An
      // empty cell becomes the blank pattern, so all rows have equal length.
      AppendUtf8(line, kBrailleBlank + bits);
    }
    chart.rows.push_back(std::move(line));
  }
  return chart;
}

}  // namespace pellimore
