// Loads a small exercise from the start of the input and types the rest of it, with a
// clock that the input moves too. After every key the position and the typed text must
// agree with the source text; at the end the summary, the report and the course are made
// from whatever state the keys left.
//
// Input: two bytes (little-endian) giving the length of the exercise text, the text (read
// as the lines after a separator line), then pairs of (key, delay) bytes.
//
// The figures and the summary are checked on every input. The report's and the course's
// texts are made on one input in kTextShare, and written to files and read back on one in
// kTextShare * kFileShare, chosen by the input: making them took more time than all the
// keys of an input, and writing them as much again. Inputs run as files (a replay) take
// all of it.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <string_view>

#include "exercise/TypingExercise.h"
#include "fuzz/ExerciseInvariants.h"
#include "fuzz/FuzzSupport.h"
#include "platform/CodePage.h"
#include "platform/ManualClock.h"
#include "results/Course.h"
#include "results/Report.h"
#include "results/Summary.h"
#include "settings/KeyboardLayouts.h"
#include "settings/Settings.h"

using namespace pellimore;

namespace {

// A control character other than the line feed, in UTF-8: C0, DEL or C1.
bool HoldsControlCharacter(std::string_view utf8) {
  constexpr unsigned char kDelete = 0x7F;
  constexpr unsigned char kC1Lead = 0xC2;
  constexpr unsigned char kLastC1 = 0x9F;
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    const auto byte = static_cast<unsigned char>(utf8[i]);
    if ((byte < ' ' && byte != '\n') || byte == kDelete) {
      return true;
    }
    if (byte == kC1Lead && i + 1 < utf8.size() &&
        static_cast<unsigned char>(utf8[i + 1]) <= kLastC1) {
      return true;
    }
  }
  return false;
}

constexpr std::size_t kLongestText = 4096;
constexpr std::time_t kWallTime = 1797500000;  // a fixed date, so the report is reproducible
constexpr unsigned kShuffleSeed = 7;

void MoveClock(ManualClock& clock, std::uint8_t delay) {
  switch (delay) {
    case 251:
      clock.Advance(0x7FFFFFFFu);  // half the range of the counter
      break;
    case 252:
      clock.Set(0xFFFFFFF0u);  // just before the counter wraps
      break;
    case 253:
      clock.Set(0);  // the tick that reads as "not started"
      break;
    case 254:
      clock.Advance(0xFFFFFFFFu);  // one millisecond back, modulo 2^32
      break;
    case 255:
      clock.Advance(86400000u);  // a day of thinking
      break;
    default:
      clock.Advance(delay * 7u);
      break;
  }
}

void CheckPosition(const CTypingExercise& exercise) {
  const std::string broken = BrokenInvariant(exercise);
  if (!broken.empty()) {
    fuzz::Fail(broken.c_str());
  }
}

CKeyboardLayouts SampleLayouts() {
  CKeyboardLayouts layouts;
  KeyboardLayout layout;
  layout.m_name = "Sample";
  const char* fingers[kFingerLinesPerLayout] = {"aqz1",     "swx2", "dec3", "frvtgb45",
                                                "jumhyn67", "ki,8", "lo.9", ";p/0"};
  for (int i = 0; i < kFingerLinesPerLayout; ++i) {
    layout.m_fingers[static_cast<std::size_t>(i)] = fingers[i];
  }
  layouts.m_entries.push_back(layout);
  layouts.m_count = 1;
  return layouts;
}

std::string ReadWhole(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

PELLIMORE_FUZZ_REFERENCE std::string WithCrLf(const std::string& text) {
  std::size_t feeds = 0;
  for (const char ch : text) {
    feeds += ch == '\n';
  }
  std::string out(text.size() + feeds, '\0');
  std::size_t at = 0;
  for (const char ch : text) {
    if (ch == '\n') {
      out[at++] = '\r';
    }
    out[at++] = ch;
  }
  return out;
}

constexpr std::uint32_t kTextShare = 4;
constexpr std::uint32_t kFileShare = 8;

enum class Results { kFigures, kTexts, kFiles };

void CheckResults(const CTypingExercise& exercise, Results asked) {
  std::int64_t recordedErrors = 0;
  for (const KeyRecord& record : exercise.keyStats().m_records) {
    recordedErrors += record.m_errors;
  }
  fuzz::Check(recordedErrors <= exercise.keyStats().m_errorCount,
              "more errors recorded per key than made");

  const ExerciseFigures figures = ComputeFigures(exercise);
  fuzz::Check(figures.charactersTyped >= 0 && figures.wordsTyped >= 0, "negative counts");
  fuzz::Check(figures.wordsTyped <= figures.charactersTyped, "more words than characters");
  fuzz::Check(figures.errorsRemaining >= 0 && figures.errorsRemaining <= figures.errorsMade,
              "more errors remaining than made");
  fuzz::Check(figures.errorsRemaining <= figures.charactersTyped,
              "more errors remaining than characters typed");

  const std::string summary = FormatSummary(exercise);
  int lineEnds = 0;
  for (std::size_t i = 0; i < summary.size(); ++i) {
    if (summary[i] == '\n') {
      fuzz::Check(i > 0 && summary[i - 1] == '\r', "a summary line without CR LF");
      ++lineEnds;
    }
  }
  fuzz::Check(lineEnds == 8 && summary.back() != '\n', "the summary is not nine lines");
  if (asked == Results::kFigures) {
    return;
  }

  const CSettings settings;
  const ReportInfo info{"Fuzz", "Tester"};
  const std::string reportText = BuildReportText(exercise, settings, info);
  // Whatever was typed, the report is a UTF-8 document with no control character in it
  // but its line ends: HTML allows no other.
  fuzz::Check(IsValidUtf8(reportText), "the report is not UTF-8");
  fuzz::Check(!HoldsControlCharacter(reportText), "the report holds a control character");
  const CKeyboardLayouts layouts = SampleLayouts();
  std::mt19937 buildShuffle(kShuffleSeed);
  const std::string courseText = BuildCourseText(exercise.keyStats(), layouts, buildShuffle);
  if (asked != Results::kFiles) {
    return;
  }

  const std::filesystem::path report = fuzz::ScratchFolder() / "report.html";
  const Status reportStatus = WriteReport(exercise, report.string(), settings, info);
  fuzz::Check(reportStatus.ok(), "the report could not be written");
  fuzz::Check(ReadWhole(report) == WithCrLf(reportText), "the report file differs from its text");

  const std::filesystem::path course = fuzz::ScratchFolder() / "course";
  std::mt19937 writeShuffle(kShuffleSeed);
  fuzz::Check(WriteCourse(exercise.keyStats(), course.string(), layouts, writeShuffle).ok(),
              "the course could not be written");
  fuzz::Check(ReadWhole(course) == courseText, "the course file differs from its text");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzz::SilenceMessageBoxes();
  fuzz::NoteWhatIsRun(*argc, *argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) {
    return -1;
  }
  const std::size_t wanted = (data[0] | (data[1] << 8)) % kLongestText;
  const std::size_t textLength = std::min(wanted, size - 2);
  const std::string file =
      "Fuzz\n=====\n" + std::string(reinterpret_cast<const char*>(data) + 2, textLength);
  const std::uint8_t* keys = data + 2 + textLength;
  const std::size_t keyBytes = size - 2 - textLength;

  ManualClock clock(1000, kWallTime);
  CTypingExercise exercise;
  MemorySource exerciseFile("fuzz exercise", file);
  exercise.LoadExercise(exerciseFile);
  CheckPosition(exercise);
  fuzz::Check(exercise.GetProgress() == 0, "progress before any keystroke");
  fuzz::Check(!exercise.finished() && exercise.startTime() == 0, "loading started the exercise");

  for (std::size_t i = 0; i < keyBytes; i += 2) {
    const int code = keys[i];
    MoveClock(clock, i + 1 < keyBytes ? keys[i + 1] : 0);

    const bool wasFinished = exercise.finished();
    const std::int32_t errorsBefore = exercise.keyStats().m_errorCount;
    const Tick startBefore = exercise.startTime();
    const int lineBefore = exercise.line();
    const int columnBefore = exercise.column();

    const bool lineOnly = exercise.ProcessChar(code);

    CheckPosition(exercise);
    fuzz::Check(exercise.keyStats().m_errorCount >= errorsBefore, "the error count fell");
    fuzz::Check(startBefore == 0 || exercise.startTime() == startBefore, "the start time moved");
    if (code == kBackspace && !wasFinished) {
      fuzz::Check(!lineOnly, "a Backspace asked for the current line alone");
    }
    if (lineOnly && !wasFinished && code != kEscape) {
      fuzz::Check(exercise.keyStats().m_errorCount == errorsBefore && !exercise.finished(),
                  "the current line alone after a wrong or a last key");
    }
    if (wasFinished) {
      fuzz::Check(lineOnly && exercise.line() == lineBefore && exercise.column() == columnBefore &&
                      exercise.keyStats().m_errorCount == errorsBefore,
                  "a key changed a finished exercise");
    }
    const int progress = exercise.GetProgress();
    fuzz::Check(progress >= 0 && progress <= 100, "progress outside 0..100");
    fuzz::Check(exercise.charsPassed() >= 0 && exercise.charsPassed() <= exercise.totalChars(),
                "more characters passed than the text holds");
  }

  // The Stop button ends an exercise that has started; the results are made either way.
  if (!exercise.finished() && exercise.startTime() != 0) {
    exercise.Finish();
  }
  const std::uint32_t hash = fuzz::InputHash(data, size);
  CheckResults(exercise, !fuzz::InShare(hash, kTextShare)     ? Results::kFigures
                         : fuzz::InShare(hash, kFileShare, 1) ? Results::kFiles
                                                              : Results::kTexts);
  return 0;
}
