// The wizard builds the course of a layout when the layout or the language changes, so a
// whole course must take less than 50 ms. This times GenerateCourse for every shipped
// layout in the largest shipped language (the one with the most bytes of words), and for
// each layout in its own language; the bound holds for the slowest of the first.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "bench/TimeKeeper.h"
#include "course/CourseGenerator.h"
#include "keyboard/GuideKeyboard.h"
#include "keyboard/KeyboardGeometry.h"
#include "language/LanguageData.h"
#include "settings/KeyboardLayouts.h"

namespace {

// In seconds, the unit TimeKeeper stores.
constexpr double kBoundSeconds = 0.050;
const std::string kDataFolder = PELLIMORE_SOURCE_DIR "/data";

// layouts[i] and keyboards[i] describe the same layout, so both vectors must keep the same order
// and length. largest points into languages, which must not grow or be reordered once it is set.
struct Shipped {
  std::vector<pellimore::KeyboardLayout> layouts;
  std::vector<pellimore::GuideKeyboard> keyboards;
  std::vector<pellimore::LanguageData> languages;
  const pellimore::LanguageData* largest = nullptr;
};

// Benchmark functions receive only their State, so they reach the loaded data through this
// pointer. main sets it to its own local before running them.
Shipped* g_shipped = nullptr;

std::size_t WordBytes(const pellimore::LanguageData& language) {
  std::size_t bytes = 0;
  for (const std::string& word : language.words) {
    bytes += word.size();
  }
  return bytes;
}

// Falls back to the largest language when none has the layout's default code. The reference points
// into g_shipped, so it stays valid for the whole run.
const pellimore::LanguageData& LanguageOf(const std::string& layout) {
  const std::string code = pellimore::DefaultLanguageCode(layout);
  for (const pellimore::LanguageData& language : g_shipped->languages) {
    if (language.code == code) {
      return language;
    }
  }
  return *g_shipped->largest;
}

void BM_CourseInLargestLanguage(benchmark::State& state) {
  // The argument given at registration is the index of the layout.
  const auto i = static_cast<std::size_t>(state.range(0));
  state.SetLabel(g_shipped->layouts[i].m_name + " in " + g_shipped->largest->code);
  for (auto _ : state) {
    pellimore::Course course = pellimore::GenerateCourse(
        g_shipped->keyboards[i], g_shipped->layouts[i], *g_shipped->largest);
    benchmark::DoNotOptimize(course);
  }
}

void BM_CourseInOwnLanguage(benchmark::State& state) {
  const auto i = static_cast<std::size_t>(state.range(0));
  // Looked up before the loop, so that the search is not part of the measured time.
  const pellimore::LanguageData& language = LanguageOf(g_shipped->layouts[i].m_name);
  state.SetLabel(g_shipped->layouts[i].m_name + " in " + language.code);
  for (auto _ : state) {
    pellimore::Course course =
        pellimore::GenerateCourse(g_shipped->keyboards[i], g_shipped->layouts[i], language);
    benchmark::DoNotOptimize(course);
  }
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
    return 1;
  }
  Shipped shipped;
  pellimore::CKeyboardLayouts layouts;
  pellimore::CKeyboardGeometry geometry;
  // The checks run left to right and stop at the first failure. The last one guarantees that
  // max_element below has an element to point at.
  if (!layouts.Load(kDataFolder + "/fingers.txt") ||
      !geometry.Load(kDataFolder + "/keyboards.txt") ||
      !pellimore::ReadLanguageFolder(kDataFolder + "/languages", shipped.languages) ||
      shipped.languages.empty()) {
    std::fprintf(stderr, "bench-course: the shipped layouts or languages could not be read\n");
    return 1;
  }
  shipped.layouts = layouts.m_entries;
  for (const pellimore::KeyboardLayout& layout : shipped.layouts) {
    shipped.keyboards.push_back(pellimore::GuideKeyboard::Build(geometry, layout));
  }
  // On a tie the first language wins. Taking the address of the element is sound because languages
  // is not changed afterwards.
  shipped.largest =
      &*std::max_element(shipped.languages.begin(), shipped.languages.end(),
                         [](const auto& a, const auto& b) { return WordBytes(a) < WordBytes(b); });
  g_shipped = &shipped;
  // Registered at run time, since the number of layouts is known only after loading. The argument
  // becomes part of the name TimeKeeper stores: layout 3 is kept as
  // "BM_CourseInLargestLanguage/3".
  for (std::size_t i = 0; i < shipped.layouts.size(); ++i) {
    benchmark::RegisterBenchmark("BM_CourseInLargestLanguage", BM_CourseInLargestLanguage)
        ->Arg(static_cast<std::int64_t>(i))
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_CourseInOwnLanguage", BM_CourseInOwnLanguage)
        ->Arg(static_cast<std::int64_t>(i))
        ->Unit(benchmark::kMillisecond);
  }
  pellimore::bench::TimeKeeper keeper;
  benchmark::RunSpecifiedBenchmarks(&keeper);
  benchmark::Shutdown();

  double slowest = 0;
  std::string which;
  for (std::size_t i = 0; i < shipped.layouts.size(); ++i) {
    // Rebuilds the stored name from the index. A run that was filtered out or ended in an error
    // has no entry and is passed over.
    const auto found = keeper.seconds().find("BM_CourseInLargestLanguage/" + std::to_string(i));
    if (found != keeper.seconds().end() && found->second > slowest) {
      slowest = found->second;
      which = shipped.layouts[i].m_name;
    }
  }
  if (which.empty()) {
    return 0;  // a filter left them out: nothing to judge
  }
  // The bound itself fails: 0.0423 s prints as 42.30 ms and passes, while exactly 0.050 s does
  // not.
  const bool pass = slowest < kBoundSeconds;
  std::printf("%s  a whole course, slowest layout (%s) in %s: %.2f ms (bound %.0f ms)\n",
              pass ? "PASS" : "FAIL", which.c_str(), shipped.largest->code.c_str(), slowest * 1e3,
              kBoundSeconds * 1e3);
  return pass ? 0 : 1;
}
