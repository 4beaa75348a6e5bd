// Writes sample typing reports into a folder, for the checks that open them in a browser
// and for the screenshots: a clean exercise, one with errors in accented words, and one
// stopped before its end after many Backspaces. Each is typed key by key on a hand-moved
// clock, with the bundled layouts and keyboards, so the reports are the program's own.
//
// Usage: report-samples FOLDER

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <string_view>

#include "keyboard/GuideKeyboard.h"
#include "keyboard/KeyboardGeometry.h"
#include "platform/ByteSource.h"
#include "platform/CodePage.h"
#include "platform/ManualClock.h"
#include "platform/Paths.h"
#include "platform/TextFile.h"
#include "results/Report.h"
#include "settings/KeyboardLayouts.h"
#include "settings/Settings.h"

namespace pellimore {
namespace {

constexpr std::time_t kSampleTime = 1797516300;  // 2026-12-17 14:05 UTC

struct Sample {
  const char* file;
  const char* exerciseName;  // UTF-8
  const char* userName;      // UTF-8; shown only with bigname
  bool bigname;
  const char* layout;
  const char* text;   // UTF-8, the exercise's text
  const char* typed;  // UTF-8, the keys in order ('\b' is Backspace)
  bool stop;          // ended with Stop after the last key typed
};

const Sample kSamples[] = {
    {.file = "clean.html",
     .exerciseName = "01 Home row - first steps",
     .userName = "Ada King",
     .bigname = false,
     .layout = "US QWERTY",
     .text = "asdf jkl; fads lads; a flask",
     .typed = "asdf jkl; fads lads; a flask",
     .stop = false},
    {.file = "accented.html",
     .exerciseName = "Dictée : les tréteaux",
     .userName = "Zoé Lefèvre-Dupré",
     .bigname = true,
     .layout = "French AZERTY",
     .text = "Les tréteaux de l'été portent des étoffes rayées où brillent mille "
             "étincelles dorées près du château.",
     .typed = "Les treteaux de l'ete portent des etoffes rayèes ou brillent mille "
              "étincelles dorees prés du chateau.",
     .stop = false},
    {.file = "stopped.html",
     .exerciseName = "12 Sentences <long> & \"quoted\"",
     .userName = "Ada King",
     .bigname = false,
     .layout = "UK QWERTY",
     .text = "The quick brown fox jumps over the lazy dog while the cat watches from the wall.",
     .typed =
         "Teh\b\b\bThe quikc\b\b\b\b\bquick brwon\b\b\b\b\bbrown fxo\b\b\bfox jupms\b\b\b\bumps "
         "ovwr teh\b\b\bthe lazy dgo\b\bog whiel",
     .stop = true},
};

int LayoutIndex(const CKeyboardLayouts& layouts, const std::string& name) {
  for (std::size_t i = 0; i < layouts.m_entries.size(); ++i) {
    if (layouts.m_entries[i].m_name == name) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

bool WriteSample(const Sample& sample, const CKeyboardLayouts& layouts,
                 const CKeyboardGeometry& geometry, const std::string& folder) {
  ManualClock clock(5000, kSampleTime);
  CTypingExercise exercise;
  const std::string file = std::string("Sample\n=====\n") + sample.text + "\n";
  MemorySource source(sample.file, file);
  if (!exercise.LoadExercise(source)) {
    std::fprintf(stderr, "report-samples: %s: the text did not load\n", sample.file);
    return false;
  }
  const std::string keys = Utf8ToCp1252(sample.typed);
  int step = 0;
  for (const char key : keys) {
    // A steady hand with a little jitter, so the time per press differs from key to key.
    clock.Advance(static_cast<Tick>(140 + (step * 37) % 90));
    exercise.ProcessChar(static_cast<unsigned char>(key));
    ++step;
  }
  if (!exercise.finished()) {
    exercise.Finish();
  }
  if (sample.stop != exercise.stoppedBeforeEnd()) {
    std::fprintf(stderr, "report-samples: %s: the exercise did not end where it should\n",
                 sample.file);
    return false;
  }
  const int layout = LayoutIndex(layouts, sample.layout);
  if (layout < 0) {
    std::fprintf(stderr, "report-samples: fingers.txt has no layout %s\n", sample.layout);
    return false;
  }
  const GuideKeyboard keyboard =
      GuideKeyboard::Build(geometry, layouts.m_entries[static_cast<std::size_t>(layout)]);
  CSettings settings;
  settings.bigname = sample.bigname;
  const ReportInfo info{Utf8ToCp1252(sample.exerciseName), Utf8ToCp1252(sample.userName),
                        &keyboard};
  const Status written = WriteReport(exercise, PathAppend(folder, sample.file), settings, info);
  if (!written) {
    std::fprintf(stderr, "report-samples: %s\n", written.reason().c_str());
    return false;
  }
  return true;
}

int Run(const std::string& folder) {
  setenv("TZ", "UTC", 1);
  tzset();
  const std::string data = PELLIMORE_SOURCE_DIR "/data";
  CKeyboardLayouts layouts;
  if (const Status loaded = layouts.Load(PathAppend(data, "fingers.txt")); !loaded) {
    std::fprintf(stderr, "report-samples: %s\n", loaded.reason().c_str());
    return 1;
  }
  CKeyboardGeometry geometry;
  std::string text;
  if (const Status read =
          ReadTextFile(PathAppend(data, "keyboards.txt"), text, kMaxSettingsFileBytes);
      !read) {
    std::fprintf(stderr, "report-samples: %s\n", read.reason().c_str());
    return 1;
  }
  geometry.Parse(text);
  for (const Sample& sample : kSamples) {
    if (!WriteSample(sample, layouts, geometry, folder)) {
      return 1;
    }
  }
  return 0;
}

}  // namespace
}  // namespace pellimore

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: report-samples FOLDER\n");
    return 2;
  }
  return pellimore::Run(argv[1]);
}
