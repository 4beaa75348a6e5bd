#include "results/Report.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "keyboard/ErrorKeyboard.h"
#include "keyboard/ErrorReport.h"
#include "platform/Clock.h"
#include "platform/CodePage.h"
#include "platform/Paths.h"
#include "platform/SafeFile.h"
#include "results/CoursePlacement.h"
#include "results/ReportTexts.h"
#include "results/Summary.h"

namespace pellimore {

namespace {

constexpr const char* kReportName = "Report";
// At an error score above this a key's error cell is red; up to it, yellow.
constexpr double kRedErrorScore = 4.0;
// The exponent of a real number in the report has at least this many digits.
constexpr std::size_t kExponentDigits = 3;

constexpr const char* kDayContext = "day of the week";
constexpr const char* kDayNames[] = {
    NC_("day of the week", "Sunday"),   NC_("day of the week", "Monday"),
    NC_("day of the week", "Tuesday"),  NC_("day of the week", "Wednesday"),
    NC_("day of the week", "Thursday"), NC_("day of the week", "Friday"),
    NC_("day of the week", "Saturday")};
constexpr const char* kMonthContext = "month";
constexpr const char* kMonthNames[] = {
    NC_("month", "January"), NC_("month", "February"), NC_("month", "March"),
    NC_("month", "April"),   NC_("month", "May"),      NC_("month", "June"),
    NC_("month", "July"),    NC_("month", "August"),   NC_("month", "September"),
    NC_("month", "October"), NC_("month", "November"), NC_("month", "December")};

// The look of the report on a screen of any width and on paper. The colours of the error
// cells are those the report has always used; black text reads on each of them at 8:1 or
// better.
constexpr const char* kStyle =
    "body{margin:0;padding:0 1rem 1rem;font-family:sans-serif;line-height:1.4;"
    "color:#000;background:#fff}\n"
    "main{max-width:60rem;margin:0 auto}\n"
    "h1{font-size:1.75rem}\n"
    ".user{margin:0.5rem 0 0;text-align:right}\n"
    "table{border-collapse:collapse}\n"
    "th,td{padding:0.2rem 0.5rem;text-align:left;vertical-align:baseline}\n"
    ".figures th{padding-left:0;font-weight:normal}\n"
    ".keys th,.keys td{border:1px solid #767676}\n"
    ".keys thead th{background:#e8e8e8}\n"
    ".words{font-size:smaller;overflow-wrap:anywhere}\n"
    ".errors-none{background:#77ff77}\n"
    ".errors-few{background:#ffff77}\n"
    ".errors-many{background:#ff7777}\n"
    // On a phone the key table's six columns fit the screen in a smaller type, so that
    // nothing needs scrolling sideways.
    "@media (max-width:30rem){body{padding:0 0.5rem 0.5rem}.keys{font-size:0.8125rem}"
    ".keys th,.keys td{padding:0.15rem 0.2rem}.keys thead th{font-size:0.75rem}"
    ".keys .words{font-size:inherit}}\n"
    // On paper the header row repeats on every page, a heading stays with what follows
    // it, and the error colours print where a browser leaves backgrounds out.
    "@media print{body{padding:0}main{max-width:none}"
    "thead{display:table-header-group}tr,li{break-inside:avoid}"
    "h1,h2,h3{break-after:avoid}"
    ".keys td,.keys th{-webkit-print-color-adjust:exact;print-color-adjust:exact}}\n";

std::string Integer(long long value) {
  return std::to_string(value);
}

std::string Format(const char* format, long long a, long long b = 0) {
  char buffer[160];
  std::snprintf(buffer, sizeof buffer, format, a, b);
  return buffer;
}

void AppendFigure(std::string& out, const char* label, const std::string& value) {
  out += "<tr><th scope=\"row\">";
  out += label;
  out += "</th><td>";
  out += value;
  out += "</td></tr>\n";
}

// The key of a row as a reader sees it: a character that prints nothing by its name.
std::string KeyName(int code) {
  constexpr int kDelete = 0x7F;
  const auto ch = static_cast<unsigned char>(code);
  return code < kSpace || code == kDelete ? TypedName(ch) : std::string(1, static_cast<char>(ch));
}

// The words of ",word1,word2," as "word1, word2".
std::string WordList(const std::string& stored) {
  std::string words;
  std::size_t start = 0;
  while (start < stored.size()) {
    std::size_t end = stored.find(',', start);
    if (end == std::string::npos) {
      end = stored.size();
    }
    if (end > start) {
      if (!words.empty()) {
        words += Translate(kReportWordSeparator);
      }
      words += HtmlText(stored.substr(start, end - start));
    }
    start = end + 1;
  }
  return words;
}

// The class of a key's error cell, by how bad its error score is.
const char* ErrorClass(std::int32_t errors, double score) {
  if (errors == 0) {
    return "errors-none";
  }
  return score > kRedErrorScore ? "errors-many" : "errors-few";
}

void AppendHeader(std::string& out, const std::string& title) {
  out += "<!DOCTYPE html>\n<html lang=\"";
  out += ReportLanguage();
  out +=
      "\">\n<head>\n<meta charset=\"utf-8\">\n"
      "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<title>";
  out += title;
  out += "</title>\n<style>\n";
  out += kStyle;
  out += ErrorKeyboardStyle();
  out += "</style>\n</head>\n<body>\n<main>\n";
}

void AppendFigures(std::string& out, const ExerciseFigures& f) {
  out +=
      std::string("<h2>") + Translate(kReportFiguresHeading) + "</h2>\n<table class=\"figures\">\n";
  AppendFigure(out, Translate(kReportCharactersTyped), Integer(f.charactersTyped));
  AppendFigure(out, Translate(kReportWordsTyped), Integer(f.wordsTyped));
  AppendFigure(out, Translate(kReportErrorsMade), Integer(f.errorsMade));
  AppendFigure(out, Translate(kReportErrorsRemaining), Integer(f.errorsRemaining));
  AppendFigure(out, Translate(kReportAccuracy), FormatReal(f.accuracy));
  AppendFigure(out, Translate(kReportTime), FormatReal(f.timeForExercise));
  AppendFigure(out, Translate(kReportWordsPerMinute), FormatReal(f.wordsPerMinute));
  AppendFigure(out, Translate(kReportCharactersPerMinute), FormatReal(f.charactersPerMinute));
  out += "</table>\n";
}

// What the figures do not say: an end before the end of the text, and the Backspaces.
void AppendHowItWent(std::string& out, const CTypingExercise& exercise) {
  out += "<p>";
  if (exercise.stoppedBeforeEnd()) {
    out += Format(ReportStoppedFormat(exercise.totalChars()), exercise.charsPassed(),
                  exercise.totalChars());
    out += " ";
  }
  const long long backspaces = exercise.backspaceCount();
  if (backspaces <= 0) {
    out += Translate(kReportNoBackspace);
  } else if (backspaces == 1) {
    out += Translate(kReportOneBackspace);
  } else {
    out += Format(ReportBackspacesFormat(backspaces), backspaces);
  }
  out += "</p>\n";
}

}  // namespace

std::string HtmlText(std::string_view bytes) {
  constexpr char32_t kReplacement = 0xFFFD;
  constexpr char32_t kDelete = 0x7F;
  constexpr char32_t kLastC1 = 0x9F;
  std::string text;
  text.reserve(bytes.size());
  for (const char c : bytes) {
    const char32_t ch = Cp1252ToUnicode(static_cast<unsigned char>(c));
    switch (ch) {
      case '&':
        text += "&amp;";
        break;
      case '<':
        text += "&lt;";
        break;
      case '>':
        text += "&gt;";
        break;
      case '"':
        text += "&quot;";
        break;
      case '\t':
        text += ' ';
        break;
      default:
        // A control character has no place in an HTML document.
        AppendUtf8(text, ch < ' ' || (ch >= kDelete && ch <= kLastC1) ? kReplacement : ch);
    }
  }
  return text;
}

std::string FormatReal(double value) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.6g", value);
  std::string text = buffer;
  // The report's numbers carry three exponent digits ("1e+006"), as its readers expect.
  const std::size_t e = text.find('e');
  // The digits start after the "e" and its sign: in "1.5e-07" the "e" is at 3, the digits start at
  // 5, and the two found get one zero, giving "1.5e-007". Text without an "e", such as "inf", is
  // left alone.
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
  char buffer[160];
  // TRANSLATORS: the report's date: the day of the week, the month, the day of the month, the
  // year, the hour and the minute. Reorder them with %1$s ... %6$02d, all of them numbered.
  // xgettext:no-qt-format
  std::snprintf(buffer, sizeof buffer, Translate("%s, %s %02d, %d %02d:%02d"),
                TranslateIn(kDayContext, kDayNames[day]),
                TranslateIn(kMonthContext, kMonthNames[month]), time.tm_mday, time.tm_year + 1900,
                time.tm_hour, time.tm_min);
  return buffer;
}

std::string BuildReportPath(const CSettings& settings, const std::string& userName) {
  return PathAppend(UserChosenFolder(settings.default_report, settings),
                    OfferedFileName(settings, userName, kReportName, kReportName));
}

void WriteKeyTable(const CKeyStatistics& stats, std::string& out) {
  out += "<table class=\"keys\">\n<thead>\n<tr>";
  for (const char* column : {kReportKeyColumn, kReportStrokesColumn, kReportErrorsColumn,
                             kReportPrecisionColumn, kReportTimeColumn, kReportWordsColumn}) {
    out += "<th scope=\"col\">";
    out += Translate(column);
    out += "</th>";
  }
  out += "</tr>\n</thead>\n<tbody>\n";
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

    out += "<tr><th scope=\"row\">";
    out += HtmlText(KeyName(code));
    out += "</th><td>";
    out += Integer(strokes);
    out += "</td><td class=\"";
    out += ErrorClass(record.m_errors, score);
    out += "\">";
    out += Integer(record.m_errors);
    out += "</td><td>";
    out += measurable ? FormatReal(100.0 - score) + "%" : Translate(kReportNoValue);
    out += "</td><td>";
    // The mean of the presses that had a key before them to be timed from, the figure the
    // keyboard below gives too; none when no press was timed.
    const std::int32_t timed = record.m_correct - record.m_untimed;
    out += timed > 0 ? FormatReal(record.m_totalTime / static_cast<double>(timed))
                     : Translate(kReportNoValue);
    out += "</td><td class=\"words\">";
    out += WordList(record.m_wordList);
    out += "</td></tr>\n";
  }
  out += "</tbody>\n</table>\n";
}

std::string BuildReportText(const CTypingExercise& exercise, const CSettings& settings,
                            const ReportInfo& info) {
  const std::string date = FormatReportDate(CurrentLocalTime());
  std::string out;
  AppendHeader(out, Translate(kReportTitle));
  if (settings.bigname) {
    out += "<p class=\"user\">" + HtmlText(info.userName) + "</p>\n";
  }
  out += std::string("<h1>") + Translate(kReportHeading) + "</h1>\n";
  out += std::string("<p><b>") + Translate(kReportExercise) + HtmlText(info.exerciseName) +
         "</b><br>\n" + Translate(kReportGenerated) + date + "</p>\n";
  AppendFigures(out, ComputeFigures(exercise));
  AppendHowItWent(out, exercise);
  out += std::string("<h2>") + Translate(kReportKeysHeading) + "</h2>\n";
  WriteKeyTable(exercise.keyStats(), out);
  if (info.keyboard != nullptr) {
    AppendErrorKeyboardSection(*info.keyboard, exercise.keyStats(), exercise.backspaceCount(), out);
  }
  out += "</main>\n</body>\n</html>\n";
  return out;
}

Status WriteReport(const CTypingExercise& exercise, const std::string& path,
                   const CSettings& settings, const ReportInfo& info) {
  const std::string text = BuildReportText(exercise, settings, info);
  // The report is a DOS text file: every line feed is stored as CR LF.
  std::string bytes;
  // Room for one line feed in every 16 characters; this is just an estimate, and the string grows
  // if there are more.
  bytes.reserve(text.size() + text.size() / 16);
  for (const char byte : text) {
    // Relies on the text having bare line feeds, as BuildReportText writes them; a CR already in
    // front of one would be doubled.
    if (byte == '\n') {
      bytes += '\r';
    }
    bytes += byte;
  }
  return ReplaceFileContents(path, bytes).status;
}

}  // namespace pellimore
