// The points a chart draws of a long history, and the braille chart of the terminal.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "history/ChartPoints.h"
#include "platform/CodePage.h"

namespace pellimore {
namespace {

// Makes small histories with known figures and checks what a chart makes of them: ThinPoints
// averages runs of exercises down to a given number of points, and DrawBrailleChart turns values
// into rows of braille cells. Times rise in steps of 1000 and accuracy is 100 minus the speed, so
// the expected means can be worked out by hand. The braille shapes are a table run through one
// parameterized test, which turns each row back into dot bits with Cells before it compares them.
std::vector<ProgressPoint> Points(const std::vector<double>& speeds) {
  std::vector<ProgressPoint> points;
  for (const double speed : speeds) {
    points.push_back({.id = static_cast<std::int64_t>(points.size() + 1),
                      .endedAt = static_cast<std::time_t>(1000 * (points.size() + 1)),
                      .wordsPerMinute = speed,
                      .accuracy = 100 - speed});
  }
  return points;
}

TEST(ThinPoints, KeepsAShortHistoryPointForPoint) {
  const std::vector<ChartPoint> points = ThinPoints(Points({30, 45, 40}), 1000);
  ASSERT_EQ(points.size(), 3u);
  EXPECT_DOUBLE_EQ(points[1].x, 2);
  EXPECT_DOUBLE_EQ(points[1].wordsPerMinute, 45);
  EXPECT_DOUBLE_EQ(points[1].accuracy, 55);
}

TEST(ThinPoints, DrawsALongHistoryAsTheMeansOfRunsAtTheirMiddle) {
  // Seven exercises in at most three points need runs of three: 1 to 3, 4 to 6, and 7 alone. The
  // second point is then x = (4 + 5 + 6) / 3 = 5 at (40 + 50 + 60) / 3 = 50 words a minute.
  const std::vector<ChartPoint> points = ThinPoints(Points({10, 20, 30, 40, 50, 60, 70}), 3);
  ASSERT_EQ(points.size(), 3u);
  EXPECT_DOUBLE_EQ(points[0].x, 2);  // exercises 1 to 3
  EXPECT_DOUBLE_EQ(points[0].wordsPerMinute, 20);
  EXPECT_DOUBLE_EQ(points[1].x, 5);
  EXPECT_DOUBLE_EQ(points[1].wordsPerMinute, 50);
  EXPECT_DOUBLE_EQ(points[2].x, 7);  // the last run holds one exercise
  EXPECT_DOUBLE_EQ(points[2].accuracy, 30);
  // Each run stands at the mean of its times.
  EXPECT_DOUBLE_EQ(points[0].endedAt, 2000);
  EXPECT_DOUBLE_EQ(points[2].endedAt, 7000);
}

// A point is marked as ended early when its exercise was, a run when most of its were.
TEST(ThinPoints, MarksThePointsOfExercisesThatEndedEarly) {
  struct Case {
    const char* name;
    std::vector<bool> early;
    int most;
    std::vector<bool> marked;
  };
  // A run is marked only when more than half of it ended early. In runs of two, one of two stays
  // unmarked. In runs of three, the seven flags give two of three (marked), one of three (not) and
  // one of one (marked).
  const Case cases[] = {
      {"point for point", {false, true, false, true}, 10, {false, true, false, true}},
      {"runs of two: a half is not most", {true, false, true, true}, 2, {false, true}},
      {"runs of three", {true, true, false, false, false, true, true}, 3, {true, false, true}},
      {"none", {false, false, false}, 1, {false}},
  };
  for (const Case& c : cases) {
    std::vector<ProgressPoint> points = Points(std::vector<double>(c.early.size(), 30));
    for (std::size_t i = 0; i < points.size(); ++i) {
      points[i].endedEarly = c.early[i];
    }
    std::vector<bool> marked;
    for (const ChartPoint& point : ThinPoints(points, c.most)) {
      marked.push_back(point.endedEarly);
    }
    EXPECT_EQ(marked, c.marked) << c.name;
  }
}

// The bits of each cell of a chart row, read back from its UTF-8.
std::vector<unsigned> Cells(const std::string& row) {
  std::vector<unsigned> cells;
  std::string_view rest = row;
  while (!rest.empty()) {
    char32_t ch = 0;
    // The decoder puts the character in ch and returns the number of bytes it took.
    const std::size_t used = DecodeUtf8Char(rest, ch);
    // Unicode's braille patterns fill U+2800 to U+28FF, and the low eight bits say which dots are
    // set.
    EXPECT_GE(ch, 0x2800u);
    EXPECT_LE(ch, 0x28FFu);
    cells.push_back(static_cast<unsigned>(ch - 0x2800));
    // At least one byte goes each time, so the loop ends even when the decoder reports none used.
    rest.remove_prefix(std::max<std::size_t>(used, 1));
  }
  return cells;
}

struct ChartCase {
  const char* name;
  std::vector<double> values;
  int columns;
  int rows;
  std::vector<std::vector<unsigned>> cells;  // top row first
};

// From top to bottom the left dots of a cell are 0x01, 0x02, 0x04, 0x40 and the right ones 0x08,
// 0x10, 0x20, 0x80. The rise is thus 0x40 + 0x04 + 0x10 + 0x08 = 0x5C.
const ChartCase kCharts[] = {
    // Bottom left to top right in one cell: both ends and the dots between them.
    {.name = "RiseInOneCell", .values = {0, 5}, .columns = 1, .rows = 1, .cells = {{0x5C}}},
    {.name = "FlatAtTheTop",
     .values = {5, 5, 5},
     .columns = 2,
     .rows = 2,
     .cells = {{0x09, 0x09}, {0x00, 0x00}}},
    {.name = "FlatAtTheBottom",
     .values = {0, 0},
     .columns = 1,
     .rows = 2,
     .cells = {{0x00}, {0xC0}}},
    {.name = "OneValueAtTheLeft",
     .values = {2.5},
     .columns = 2,
     .rows = 1,
     .cells = {{0x02, 0x00}}},
    {.name = "NoValues", .values = {}, .columns = 2, .rows = 1, .cells = {{0x00, 0x00}}},
};

class BrailleChartTest : public ::testing::TestWithParam<ChartCase> {};

TEST_P(BrailleChartTest, SetsTheDotsOfTheLine) {
  const ChartCase& c = GetParam();
  const TextChart chart = DrawBrailleChart(c.values, c.columns, c.rows, 0, 5, -1);
  std::vector<std::vector<unsigned>> cells;
  for (const std::string& row : chart.rows) {
    cells.push_back(Cells(row));
  }
  EXPECT_EQ(cells, c.cells);
}

// The test framework needs unique names of letters, digits and underscores here, so the names in
// the table have no blanks.
INSTANTIATE_TEST_SUITE_P(Cases, BrailleChartTest, ::testing::ValuesIn(kCharts),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(BrailleChart, GivesBackTheCellOfTheMarkedValue) {
  const TextChart chart = DrawBrailleChart({10, 40, 20, 30}, 4, 3, 0, 40, 1);
  EXPECT_EQ(chart.markRow, 0) << "the highest value is in the top row";
  EXPECT_EQ(chart.markColumn, 1);
  // Index 5 lies past the two values.
  EXPECT_EQ(DrawBrailleChart({10, 40}, 4, 3, 0, 40, 5).markColumn, -1) << "no such value";
}

}  // namespace
}  // namespace pellimore
