#include "history/HistoryCsv.h"

#include <charconv>
#include <ctime>

#include "platform/SafeFile.h"

namespace pellimore {

namespace {

constexpr const char* kLineEnd = "\r\n";
constexpr int kDecimals = 2;
constexpr double kPercent = 100.0;
constexpr const char* kHeader =
    "Date,User,Exercise,Text hash,Layout,Characters typed,Words typed,Errors made,"
    "Errors uncorrected,Accuracy (%),Time (s),Words per minute,Characters per minute,"
    "Typed by hand,Completion (%)";

// A spreadsheet takes a cell that starts with one of these as a formula: a file or user named
// "=HYPERLINK(...)" would run as one when the export is opened. Such a text gets a leading
// apostrophe, which the spreadsheet shows as a plain text cell. Spreadsheets skip blanks in
// front of a formula, so the first character after any spaces and line ends is the one
// that counts.
constexpr std::string_view kFormulaStarts = "=+-@\t\r";
constexpr std::string_view kSkippedBlanks = " \n\r\t\v\f";
constexpr char kTextMark = '\'';

bool LooksLikeFormula(std::string_view field) {
  if (!field.empty() && kFormulaStarts.find(field.front()) != std::string_view::npos) {
    return true;
  }
  const std::size_t first = field.find_first_not_of(kSkippedBlanks);
  return first != std::string_view::npos && first > 0 &&
         kFormulaStarts.find(field[first]) != std::string_view::npos;
}

void AppendField(std::string& csv, std::string_view field) {
  const bool formula = LooksLikeFormula(field);
  if (field.find_first_of(",\"\r\n") == std::string_view::npos) {
    if (formula) {
      csv += kTextMark;
    }
    csv += field;
    return;
  }
  csv += '"';
  if (formula) {
    csv += kTextMark;
  }
  for (const char c : field) {
    if (c == '"') {
      csv += '"';
    }
    csv += c;
  }
  csv += '"';
}

// Numbers through to_chars, which never takes a decimal comma from the locale.
void AppendNumber(std::string& csv, double value) {
  char buffer[64];
  const auto [end, error] =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, kDecimals);
  csv.append(buffer, error == std::errc() ? end : buffer);
}

void AppendNumber(std::string& csv, long long value) {
  char buffer[32];
  const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
  csv.append(buffer, error == std::errc() ? end : buffer);
}

void AppendDate(std::string& csv, std::time_t when) {
  std::tm local{};
  char buffer[32] = "";
  if (localtime_r(&when, &local) != nullptr) {
    std::strftime(buffer, sizeof buffer, "%Y-%m-%d %H:%M:%S", &local);
  }
  csv += buffer;
}

void AppendRow(std::string& csv, const HistoryEntry& entry) {
  const ExerciseFigures& f = entry.figures;
  AppendDate(csv, entry.endedAt);
  for (const std::string* text :
       {&entry.userName, &entry.exerciseName, &entry.textHash, &entry.layoutName}) {
    csv += ',';
    AppendField(csv, *text);
  }
  for (const long long count : {f.charactersTyped, f.wordsTyped, f.errorsMade, f.errorsRemaining}) {
    csv += ',';
    AppendNumber(csv, count);
  }
  for (const double figure :
       {f.accuracy, f.timeForExercise, f.wordsPerMinute, f.charactersPerMinute}) {
    csv += ',';
    AppendNumber(csv, figure);
  }
  // "no" for an exercise typed faster than a person types (a paste).
  csv += entry.typedByHand ? ",yes" : ",no";
  // How much of the text was typed (of a timed test, of its time): 100.00 for one typed to
  // its end. Empty where that is not known, for an exercise stored before it was kept.
  csv += ',';
  if (entry.completion) {
    AppendNumber(csv, *entry.completion * kPercent);
  }
  csv += kLineEnd;
}

}  // namespace

Status FormatHistoryCsv(HistoryStore& store, std::string& csv) {
  csv = kHeader;
  csv += kLineEnd;
  return store.ForEachEntry(ExerciseFilter::All(),
                            [&](const HistoryEntry& entry) { AppendRow(csv, entry); });
}

Status ExportHistoryCsv(HistoryStore& store, const std::string& path) {
  std::string csv;
  if (Status status = FormatHistoryCsv(store, csv); !status) {
    return status;
  }
  return ReplaceFileContents(path, csv).status;
}

}  // namespace pellimore
