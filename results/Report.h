#pragma once

#include <ctime>
#include <string>
#include <string_view>

#include "exercise/KeyStatistics.h"
#include "exercise/TypingExercise.h"
#include "keyboard/GuideKeyboard.h"
#include "platform/Status.h"
#include "settings/Settings.h"

namespace pellimore {

// The path offered for a new report, without extension: the folder chosen by
// default_report (documents, desktop or other_pathname) joined with the name chosen by
// filename ("Report", the user's name, or "Report_YYYY_MM_DD" from CurrentLocalTime()).
std::string BuildReportPath(const CSettings& settings, const std::string& userName);

// What the report says about the exercise beyond its figures. Both names are Windows-1252
// bytes. With a keyboard, the key table is followed by where the errors were on it.
struct ReportInfo {
  std::string exerciseName;
  std::string userName;
  const GuideKeyboard* keyboard = nullptr;
};

// Writes the HTML typing report (UTF-8, CR LF line ends) to `path`. The file is
// written whole to a temporary file beside it and then moved over `path`, so a failure
// leaves any earlier file untouched; the status says what went wrong.
Status WriteReport(const CTypingExercise& exercise, const std::string& path,
                   const CSettings& settings, const ReportInfo& info);

// The whole report document, with LF line ends (WriteReport turns them into CR LF).
std::string BuildReportText(const CTypingExercise& exercise, const CSettings& settings,
                            const ReportInfo& info);

// Appends the per-key table: a header row, then one row for every code but the space that
// was struck, in ascending code order.
void WriteKeyTable(const CKeyStatistics& stats, std::string& out);

// Windows-1252 bytes as the text of a UTF-8 HTML document: &, <, > and " as entities, a
// tab as a space, and any other control character, which HTML does not allow, as U+FFFD.
std::string HtmlText(std::string_view bytes);

// printf's %.6g, the format of every real number in the report.
std::string FormatReal(double value);

// "%A, %B %d, %Y %H:%M" with English names whatever the locale
// ("Thursday, December 17, 2026 14:05").
std::string FormatReportDate(const std::tm& time);

}  // namespace pellimore
