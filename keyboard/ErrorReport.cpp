/*
 * Turns key statistics into the HTML of a report section, with the keyboard as inline SVG.
 * AppendErrorKeyboardSection asks ErrorKeyboardSvg for one picture per measure; that function lays
 * out the guide, lets PaintErrorKeyboard draw it on an SvgSurface, then covers the keys with clear
 * rectangles whose tooltips come from KeyTitle. Tooltips are put together as Windows-1252 text and
 * pass through SvgSurface::XmlText before they enter the markup.
 */
#include "keyboard/ErrorReport.h"

#include <cstddef>
#include <cstdio>
#include <vector>

#include "keyboard/ErrorReportTexts.h"
#include "keyboard/GuideDrawing.h"
#include "keyboard/SvgSurface.h"
#include "platform/CodePage.h"

namespace pellimore {
namespace {

// The format must hold exactly one conversion for a long long, such as %lld. A result longer than
// the buffer is cut at 95 bytes.
std::string Format(const char* format, long long value) {
  char buffer[96];
  std::snprintf(buffer, sizeof buffer, format, value);
  return buffer;
}

// The Backspace key types no character of its own, so its tooltip counts its presses.
std::string BackspaceTitle(std::int64_t backspaces) {
  // Zero and one have whole phrases of their own; from two on the plural format is filled, so 3
  // gives "Backspace: pressed 3 times" in English.
  std::string title = TranslateCp1252(kBackspaceName);
  if (backspaces <= 0) {
    return title + TranslateCp1252(kBackspaceNotPressed);
  }
  if (backspaces == 1) {
    return title + TranslateCp1252(kBackspacePressedOnce);
  }
  const long long presses = static_cast<long long>(backspaces);
  return title + Utf8ToCp1252(Format(BackspacePressedFormat(presses), presses));
}

// Which of the figures a key's time per press is, said where it is shown.
constexpr const char* kTimePerPressNote =
    N_("Time per press, in milliseconds: the mean time from the key before, over the presses "
       "that had one (the first key of the exercise and the first after a Backspace have none), "
       "as in the key table above.");

// A key's figures in words, for its tooltip.
std::string KeyTitle(const GuideKey& key, const KeyFigures& figures, std::int64_t backspaces) {
  if (key.role == KeyRole::kBackspace) {
    return BackspaceTitle(backspaces);
  }
  std::string title = key.levels[0].present ? TypedName(key.levels[0].ch) : KeyCapLabel(key);
  const std::int64_t strokes = figures.correct + figures.errors;
  // A key without strokes stops here, which also keeps the error share below from dividing by
  // zero.
  if (strokes == 0) {
    return title + TranslateCp1252(kKeyNotTyped);
  }
  char buffer[160];
  double perPress = 0;
  const bool timed = KeyValue(figures, ErrorMeasure::kTimePerPress, perPress);
  const long long errors = static_cast<long long>(figures.errors);
  // The buffer is reused, so each part is appended before the next is written. With 9 correct, 3
  // errors and a mean of 210 ms, the key e reads "e: 12 strokes, 3 errors (25%), 210 ms per
  // press".
  std::snprintf(buffer, sizeof buffer, KeyStrokesFormat(strokes), static_cast<long long>(strokes));
  title += Utf8ToCp1252(buffer);
  std::snprintf(buffer, sizeof buffer, KeyErrorsFormat(errors), errors,
                100.0 * static_cast<double>(figures.errors) / static_cast<double>(strokes));
  title += Utf8ToCp1252(buffer);
  if (timed) {
    std::snprintf(buffer, sizeof buffer, Translate(kKeyTimeFormat), perPress);
    title += Utf8ToCp1252(buffer);
  }
  return title;
}

}  // namespace

// The class names must match those in AppendErrorKeyboardSection. The svg rule has no class, so it
// applies to every svg element of the document.
const char* ErrorKeyboardStyle() {
  // The pictures take the width of the page up to their own; the keyboard by time per
  // press, folded away on screen, is printed open: a closed switch prints nothing.
  return "svg{display:block;width:100%;height:auto;margin:0.5rem 0;font-family:sans-serif}\n"
         ".print-only{display:none}\n"
         "@media print{details.screen-only{display:none}.print-only{display:block}"
         "svg{break-inside:avoid}}\n";
}

std::string ErrorKeyboardSvg(const GuideKeyboard& keyboard, const CKeyStatistics& stats,
                             ErrorMeasure measure, std::int64_t backspaces) {
  const GuideMetrics metrics = MeasureGuide(keyboard, kDefaultKeyUnit);
  SvgSurface surface({0, 0, metrics.width, metrics.height});
  PaintErrorKeyboard(surface, keyboard, metrics, stats, measure);

  const std::string width = std::to_string(metrics.width);
  const std::string height = std::to_string(metrics.height);
  std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 " + width + " " +
                    height + "\" style=\"max-width:" + width + "px\" role=\"img\" aria-label=\"" +
                    SvgSurface::XmlText(ErrorCaption(measure)) + "\">\n";
  svg += surface.Elements();
  // Each key again, clear, with its figures as the tooltip a pointer shows.
  const std::vector<KeyFigures> figures = FiguresByKey(keyboard, stats);
  // These rectangles come after the drawing so that they lie on top and get the pointer. They have
  // zero opacity rather than no fill, as an SVG shape without a fill does not react to the pointer
  // inside it. figures[i] belongs to m_keys[i].
  for (std::size_t i = 0; i < keyboard.m_keys.size(); ++i) {
    const Rect r = KeyRect(metrics, keyboard.m_keys[i].place);
    svg += "<rect x=\"" + std::to_string(r.left) + "\" y=\"" + std::to_string(r.top) +
           "\" width=\"" + std::to_string(r.right - r.left) + "\" height=\"" +
           std::to_string(r.bottom - r.top) + "\" fill-opacity=\"0\"><title>" +
           SvgSurface::XmlText(KeyTitle(keyboard.m_keys[i], figures[i], backspaces)) +
           "</title></rect>\n";
  }
  svg += "</svg>";
  return svg;
}

void AppendErrorKeyboardSection(const GuideKeyboard& keyboard, const CKeyStatistics& stats,
                                std::int64_t backspaces, std::string& out) {
  out += std::string("<h2>") + Translate(kErrorsHeading) + "</h2>\n";
  if (keyboard.HasKeys()) {
    out += ErrorKeyboardSvg(keyboard, stats, ErrorMeasure::kErrorRate, backspaces);
    // Built once and inserted twice: in the details element for the screen and in the block for
    // print.
    const std::string time =
        ErrorKeyboardSvg(keyboard, stats, ErrorMeasure::kTimePerPress, backspaces);
    out += std::string("\n<details class=\"screen-only\"><summary>") +
           Translate(kTimeKeyboardSummary) + "</summary>\n" + time + "\n" + "<p>" +
           Translate(kTimePerPressNote) + "</p>\n" + "</details>\n";
    out += std::string("<div class=\"print-only\">\n<h3>") + Translate(kTimeKeyboardSummary) +
           "</h3>\n" + time + "\n" + "<p>" + Translate(kTimePerPressNote) + "</p>\n" + "</div>\n";
  }
  const std::vector<WorstKey> worst = WorstKeys(stats);
  if (worst.empty()) {
    out += std::string("<p>") + Translate(kNoKeyMissed) + "</p>\n";
    return;
  }
  out += std::string("<h3>") + Translate(kWorstKeysHeading) + "</h3>\n<ul>\n";
  for (const WorstKey& key : worst) {
    // The missed character may itself be < or &, so the line goes through XmlText as the tooltips
    // do.
    out += "<li>" + SvgSurface::XmlText(TypedInsteadLine(key)) + "</li>\n";
  }
  out += "</ul>\n";
}

}  // namespace pellimore
