#include "results/Report.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "keyboard/ErrorReport.h"
#include "platform/Clock.h"
#include "platform/Paths.h"
#include "platform/SafeFile.h"
#include "results/CoursePlacement.h"
#include "results/Summary.h"

namespace pellimore {

namespace {

constexpr const char* kReportName = "Report";
// At an error score above this a key's error cell is red; up to it, yellow.
constexpr double kRedErrorScore = 4.0;
// The exponent of a real number in the report has at least this many digits.
constexpr std::size_t kExponentDigits = 3;

constexpr const char* kDayNames[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                     "Thursday", "Friday", "Saturday"};
constexpr const char* kMonthNames[] = {"January",   "February", "March",    "April",
                                       "May",       "June",     "July",     "August",
                                       "September", "October",  "November", "December"};

std::string Integer(long long value) {
  return std::to_string(value);
}

void AppendRow(std::string& out, const char* label, const std::string& value, const char* end) {
  out += "<tr><td>";
  out += label;
  out += "</td><td>";
  out += value;
  out += end;
}

}  // namespace

std::string HtmlEscape(const std::string& text) {
  std::string escaped;
  escaped.reserve(text.size());
  for (const char byte : text) {
    switch (byte) {
      case '&':
        escaped += "&amp;";
        break;
      case '<':
        escaped += "&lt;";
        break;
      case '>':
        escaped += "&gt;";
        break;
      case '"':
        escaped += "&quot;";
        break;
      default:
        escaped += byte;
    }
  }
  return escaped;
}

std::string FormatReal(double value) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.6g", value);
  std::string text = buffer;
  // The report's numbers carry three exponent digits ("1e+006"), as its readers expect.
  const std::size_t e = text.find('e');
  if (e != std::string::npos && e + 2 <= text.size()) {
    const std::size_t digitsStart = e + 2;
    const std::size_t digits = text.size() - digitsStart;
    if (digits < kExponentDigits) {
      text.insert(digitsStart, kExponentDigits - digits, '0');
    }
  }
  return text;
}

std::string FormatReportDate(const std::tm& time) {
  const int day = ((time.tm_wday % 7) + 7) % 7;
  const int month = ((time.tm_mon % 12) + 12) % 12;
  char buffer[96];
  std::snprintf(buffer, sizeof buffer, "%s, %s %02d, %d %02d:%02d", kDayNames[day],
                kMonthNames[month], time.tm_mday, time.tm_year + 1900, time.tm_hour, time.tm_min);
  return buffer;
}

std::string BuildReportPath(const CSettings& settings, const std::string& userName) {
  return PathAppend(UserChosenFolder(settings.default_report, settings),
                    OfferedFileName(settings, userName, kReportName, kReportName));
}

void WriteKeyTable(const CKeyStatistics& stats, std::string& out) {
  out +=
      "<table border>\n<tr><td><b>Key</b></td><td><b>Strokes</b></td><td><b>Errors</b></td>"
      "<td><b>Precision</b></td><td><b>Time per press</b></td>"
      "<td><b>Words typed incorrectly</b></td></tr>\n";
  for (int code = 0; code < kRecordedCodes; ++code) {
    const KeyRecord& record = stats.m_records[code];
    const long long strokes = static_cast<long long>(record.m_correct) + record.m_errors;
    if (code == kSpace || strokes <= 0) {
      continue;
    }
    const double correct = record.m_correct;
    const double errors = record.m_errors;
    // With no correct press the score is infinite and the two ratios have no value.
    const bool measurable = record.m_correct != 0;
    const double score = measurable ? errors + errors / correct : INFINITY;

    out += "<tr><td><b>";
    out += HtmlEscape(std::string(1, static_cast<char>(code)));
    out += "</b></td><td>";
    out += Integer(strokes);
    out += "</td>";
    if (record.m_errors == 0) {
      out += "<td bgcolor=\"#77ff77\">0</td>";
    } else {
      out += score > kRedErrorScore ? "<td bgcolor=\"#ff7777\">" : "<td bgcolor=\"#ffff77\">";
      out += Integer(record.m_errors);
      out += "</td>";
    }
    out += measurable ? "<td>" + FormatReal(100.0 - score) + "%</td><td>" : "<td>-</td><td>";
    out += measurable ? FormatReal(record.m_totalTime / correct) : "-";
    out += "</td><td><small>";
    if (!record.m_wordList.empty()) {
      out += HtmlEscape(record.m_wordList.substr(1));
    }
    out += "</small></td></tr>";
  }
  out += "</table>";
}

std::string BuildReportText(const CTypingExercise& exercise, const CSettings& settings,
                            const ReportInfo& info) {
  const std::string date = FormatReportDate(CurrentLocalTime());
  const ExerciseFigures f = ComputeFigures(exercise);
  std::string out;
  // The report's bytes are Windows-1252, which a browser is told, so that accented keys and
  // words show as themselves.
  out += "<html><head><meta charset=\"windows-1252\"><title>Typing report</title></head><body>\n";
  if (settings.bigname) {
    out += "<table width=\"100%\"><tr><td width=\"100%\" align=\"right\">";
    out += HtmlEscape(info.userName);
    out += "</td></tr></table>\n";
  }
  out += "<h1>Pellimore Typing Report</h1>\n";
  out += "<p><b>Exercise: ";
  out += HtmlEscape(info.exerciseName);
  out += "</b>\n<br> Generated ";
  out += date;
  out += "</p>\n<h2>Overall speed and accuracy</h2>\n";
  out += "<table cellspacing=\"3\">";
  AppendRow(out, "Characters typed:", Integer(f.charactersTyped), "</td></tr>\n");
  AppendRow(out, "Words typed:", Integer(f.wordsTyped), "</td></tr>\n");
  AppendRow(out, "Total errors made:", Integer(f.errorsMade), "</td></tr>\n");
  AppendRow(out, "Errors remaining:", Integer(f.errorsRemaining), "</td></tr>\n");
  AppendRow(out, "Percentage accuracy:", FormatReal(f.accuracy), "</td></tr>\n");
  AppendRow(out, "Total time for exercise:", FormatReal(f.timeForExercise), "</td></tr>\n");
  AppendRow(out, "Words Per Minute:", FormatReal(f.wordsPerMinute), "</td></tr>\n");
  AppendRow(out, "Characters Per Minute:", FormatReal(f.charactersPerMinute),
            "</td></tr></table>\n");
  out += "<h2>Accuracy of Letters</h2>\n";
  WriteKeyTable(exercise.keyStats(), out);
  if (info.keyboard != nullptr) {
    out += "\n";
    AppendErrorKeyboardSection(*info.keyboard, exercise.keyStats(), out);
  }
  out += "</body></html>\n";
  return out;
}

Status WriteReport(const CTypingExercise& exercise, const std::string& path,
                   const CSettings& settings, const ReportInfo& info) {
  const std::string text = BuildReportText(exercise, settings, info);
  // The report is a DOS text file: every line feed is stored as CR LF.
  std::string bytes;
  bytes.reserve(text.size() + text.size() / 16);
  for (const char byte : text) {
    if (byte == '\n') {
      bytes += '\r';
    }
    bytes += byte;
  }
  return ReplaceFileContents(path, bytes).status;
}

}  // namespace pellimore
