/*
 * Renders the error keyboard as inline SVG and assembles the HTML section around it. The section
 * function calls the SVG builder once per measure, then appends the list of missed keys, which
 * comes from the statistics alone. The builder lets the shared painting code draw on an SVG
 * surface, wraps the collected elements, and lays a clear rectangle with a tooltip over the keys.
 * Those tooltips pair the keys and their figures by index.
 */
#include "keyboard/ErrorReport.h"

#include <cstddef>
#include <cstdio>
#include <vector>

#include "keyboard/GuideDrawing.h"
#include "keyboard/SvgSurface.h"

namespace pellimore {
namespace {

// A key's figures in words, for its tooltip.
std::string KeyTitle(const GuideKey& key, const KeyFigures& figures) {
  // A key that prints is named by its plain character, another by its position name, such as TAB.
  std::string title = key.levels[0].present ? TypedName(key.levels[0].ch) : key.place.name;
  const std::int64_t strokes = figures.correct + figures.errors;
  // Returning here keeps the percentage below from dividing by zero.
  if (strokes == 0) {
    return title + ": not typed";
  }
  char buffer[160];
  double perPress = 0;
  const bool timed = KeyValue(figures, ErrorMeasure::kTimePerPress, perPress);
  // With 45 correct and 5 errors this gives ": 50 strokes, 5 errors (10%)". The casts match %lld
  // whatever type the platform uses for std::int64_t.
  std::snprintf(buffer, sizeof buffer, ": %lld strokes, %lld errors (%.0f%%)",
                static_cast<long long>(strokes), static_cast<long long>(figures.errors),
                100.0 * static_cast<double>(figures.errors) / static_cast<double>(strokes));
  title += buffer;
  if (timed) {
    std::snprintf(buffer, sizeof buffer, ", %.0f ms per press", perPress);
    title += buffer;
  }
  return title;
}

}  // namespace

std::string ErrorKeyboardSvg(const GuideKeyboard& keyboard, const CKeyStatistics& stats,
                             ErrorMeasure measure) {
  const GuideMetrics metrics = MeasureGuide(keyboard, kDefaultKeyUnit);
  SvgSurface surface({0, 0, metrics.width, metrics.height});
  PaintErrorKeyboard(surface, keyboard, metrics, stats, measure);

  const std::string width = std::to_string(metrics.width);
  const std::string height = std::to_string(metrics.height);
  std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + width + "\" height=\"" +
                    height + "\" viewBox=\"0 0 " + width + " " + height +
                    "\" font-family=\"sans-serif\" role=\"img\" aria-label=\"" +
                    SvgSurface::XmlText(ErrorCaption(measure)) + "\">\n";
  // The drawing goes in first because SVG paints later elements on top: the clear rectangles must
  // lie above it to meet the pointer. Zero fill opacity still catches the pointer, where a fill of
  // "none" would not.
  svg += surface.Elements();
  // Each key again, clear, with its figures as the tooltip a pointer shows.
  const std::vector<KeyFigures> figures = FiguresByKey(keyboard, stats);
  for (std::size_t i = 0; i < keyboard.m_keys.size(); ++i) {
    const Rect r = KeyRect(metrics, keyboard.m_keys[i].place);
    svg += "<rect x=\"" + std::to_string(r.left) + "\" y=\"" + std::to_string(r.top) +
           "\" width=\"" + std::to_string(r.right - r.left) + "\" height=\"" +
           std::to_string(r.bottom - r.top) + "\" fill-opacity=\"0\"><title>" +
           SvgSurface::XmlText(KeyTitle(keyboard.m_keys[i], figures[i])) + "</title></rect>\n";
  }
  svg += "</svg>";
  return svg;
}

void AppendErrorKeyboardSection(const GuideKeyboard& keyboard, const CKeyStatistics& stats,
                                std::string& out) {
  out += "<h2>Where the errors were</h2>\n";
  if (keyboard.HasKeys()) {
    out += ErrorKeyboardSvg(keyboard, stats, ErrorMeasure::kErrorRate);
    out += "\n<details><summary>Time per press</summary>\n";
    out += ErrorKeyboardSvg(keyboard, stats, ErrorMeasure::kTimePerPress);
    out += "\n</details>\n";
  }
  const std::vector<WorstKey> worst = WorstKeys(stats);
  // Without this branch the page would show a heading above an empty list.
  if (worst.empty()) {
    out += "<p>No key was missed.</p>\n";
    return;
  }
  out += "<h3>Keys missed most</h3>\n<ul>\n";
  for (const WorstKey& key : worst) {
    out += "<li>" + SvgSurface::XmlText(TypedInsteadLine(key)) + "</li>\n";
  }
  out += "</ul>\n";
}

}  // namespace pellimore
