#include "view/TextDrawing.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>
#include <string>
#include <vector>

namespace pellimore {
namespace {

// A row spacing below one pixel would stack every row on the first and leave nothing to
// divide the clip box by.
int UsableHeight(int measured) {
  return std::max(measured, 1);
}

int FloorDiv(int a, int b) {
  const int q = a / b;
  return (a % b != 0 && a < 0) ? q - 1 : q;
}

int CeilDiv(int a, int b) {
  return -FloorDiv(-a, b);
}

// What a cell of a row shows: a typed character that matches the source or not, a character
// of the source still to be typed, or the line-end mark.
enum class CellKind { kGood, kBad, kSource, kMark };

Colour CellColour(CellKind kind, const CSettings& settings) {
  switch (kind) {
    case CellKind::kGood:
      return settings.col_good;
    case CellKind::kBad:
      return settings.col_bad;
    case CellKind::kSource:
      return settings.col_srce;
    case CellKind::kMark:
      return LineEndMarkColour(settings);
  }
  return settings.col_srce;
}

void DrawRow(const CTypingExercise& exercise, const TextLayout& layout, DrawingSurface& surface,
             const CSettings& settings, int row) {
  const std::string_view source = exercise.sourceLines().LineView(row);
  const bool haveTyped = row < exercise.typedLines().GetLineCount();
  const std::string_view typed = haveTyped ? exercise.typedLines().LineView(row) : "";
  const int y = kTextTop + row * layout.lineHeight;

  // The row is the typed characters and then the rest of the source. Every cell stands at the
  // width of the row before it, measured once for the whole row, so a key that types the
  // source's own character moves no other cell: the view repaints only the cells it changed.
  const std::string_view rest = source.substr(std::min(typed.size(), source.size()));
  std::string cells(typed);
  cells += rest;
  std::vector<int> lefts = surface.GetPrefixWidths(cells);
  for (int& left : lefts) {
    left += kTextLeft;
  }
  const std::size_t mark = LineEndMarkColumn(source, typed.size());
  const auto kindOf = [&](std::size_t j) {
    if (j < typed.size()) {
      return j < source.size() && typed[j] == source[j] ? CellKind::kGood : CellKind::kBad;
    }
    return j == mark ? CellKind::kMark : CellKind::kSource;
  };
  std::string shown(cells);
  for (std::size_t j = 0; j < shown.size(); ++j) {
    if (kindOf(j) == CellKind::kBad && shown[j] == ' ') {
      shown[j] = kWrongSpaceMark;
    } else if (j == mark) {
      shown[j] = kLineEndMark;
    }
  }

  // A cell far enough outside the clip box cannot reach into it, even with a glyph that
  // overhangs it: a key's repaint draws only the few cells near the ones it changed, not the
  // whole runs of one colour they stand in, which are most of a row before the key shows.
  const Rect clip = surface.GetClipBox();
  const int reach = std::max(layout.lineHeight, 1);
  const auto firstRight = lefts.begin() + 1;
  const auto cellCount = static_cast<std::ptrdiff_t>(shown.size());
  // The first cell whose right edge is within reach, and the first whose left edge is beyond.
  const auto from = static_cast<std::size_t>(
      std::upper_bound(firstRight, firstRight + cellCount, clip.left - reach) - firstRight);
  const auto to = std::max(
      from, static_cast<std::size_t>(
                std::lower_bound(lefts.begin(), lefts.begin() + cellCount, clip.right + reach) -
                lefts.begin()));
  for (std::size_t start = from; start < to;) {
    const CellKind kind = kindOf(start);
    std::size_t end = start + 1;
    while (end < to && kindOf(end) == kind) {
      ++end;
    }
    surface.TextOutCells(y, std::string_view(shown).substr(start, end - start),
                         std::span<const int>(lefts).subspan(start, end - start + 1),
                         CellColour(kind, settings), settings.col_bgnd);
    start = end;
  }
}

}  // namespace

Colour LineEndMarkColour(const CSettings& settings) {
  constexpr int kChannels = 3;  // red, green, blue; the top byte stays 0
  constexpr int kChannelBits = 8;
  constexpr Colour kChannel = 0xFF;
  Colour mark = 0;
  for (int shift = 0; shift < kChannels * kChannelBits; shift += kChannelBits) {
    const Colour source = (settings.col_srce >> shift) & kChannel;
    const Colour background = (settings.col_bgnd >> shift) & kChannel;
    mark |= ((source + background + 1) / 2) << shift;
  }
  return mark;
}

std::size_t LineEndMarkColumn(std::string_view source, std::size_t typedLength) {
  if (source.empty() || source.back() != ' ' || typedLength >= source.size()) {
    return std::string_view::npos;
  }
  return source.size() - 1;
}

void MeasureLineHeight(TextLayout& layout, DrawingSurface& surface, const CSettings& settings) {
  if (layout.lineHeight >= 0) {
    surface.SelectTextFont(settings.font_name, settings.font_size);
    return;
  }
  surface.SelectMeasuringFont();
  const int measuring = surface.GetTextExtent(kLineHeightSample).cy;
  surface.SelectTextFont(settings.font_name, settings.font_size);
  const int text = surface.GetTextExtent(kLineHeightSample).cy;
  layout.lineHeight = RowSpacing(measuring, text, settings.font_size);
}

int RowSpacing(int measuringHeight, int textHeight, int textTenths) {
  std::int64_t scaled = measuringHeight;
  if (textTenths > 0) {
    // Rounded to the nearest pixel, in whole numbers: the same spacing on every machine.
    scaled = (std::int64_t{measuringHeight} * textTenths + kMeasuredTextTenths / 2) /
             kMeasuredTextTenths;
  }
  const std::int64_t limit = std::numeric_limits<int>::max();
  return UsableHeight(std::max(static_cast<int>(std::min(scaled, limit)), textHeight));
}

CaretPosition LocateCaret(const CTypingExercise& exercise, TextLayout& layout,
                          DrawingSurface& surface) {
  if (layout.lineHeight < 0) {
    layout.lineHeight = UsableHeight(surface.GetTextExtent(kLineHeightSample).cy);
  }
  CaretPosition position;
  position.y = exercise.line() * layout.lineHeight;
  if (exercise.line() < exercise.typedLines().GetLineCount() && exercise.column() > 0) {
    const std::string_view typed = exercise.typedLines().LineView(exercise.line());
    if (!typed.empty()) {
      const auto count =
          std::min<std::size_t>(static_cast<std::size_t>(exercise.column()), typed.size());
      position.x = surface.GetTextExtent(typed.substr(0, count)).cx;
    }
  }
  return position;
}

Colour CaretColourOn(Colour background) {
  // Rec. 601 luma of the 0x00BBGGRR colour, 0 to 255.
  const int red = static_cast<int>(background & 0xFF);
  const int green = static_cast<int>((background >> 8) & 0xFF);
  const int blue = static_cast<int>((background >> 16) & 0xFF);
  constexpr int kDarkLuma = 128;
  return (red * 299 + green * 587 + blue * 114) / 1000 < kDarkLuma ? kCaretOnDark : kCaretColour;
}

void DrawCaret(const CTypingExercise& exercise, TextLayout& layout, DrawingSurface& surface,
               const CSettings& settings, Colour colour) {
  if (colour < kEraseCaret) {
    const CaretPosition position = LocateCaret(exercise, layout, surface);
    layout.caretX = position.x;
    layout.caretY = position.y;
  }
  const Colour pen = colour == kEraseCaret ? settings.col_bgnd : colour;
  const int x = kTextLeft + layout.caretX;
  const int y = kTextTop + layout.caretY;
  const int bottom = y + layout.lineHeight;

  surface.MoveTo(x, bottom);
  surface.LineTo(x, y, pen);
  if (settings.cursor_shape) {
    surface.MoveTo(x - kCaretSerifHalfWidth, y);
    surface.LineTo(x + kCaretSerifHalfWidth, y, pen);
    surface.MoveTo(x - kCaretSerifHalfWidth, bottom);
    surface.LineTo(x + kCaretSerifHalfWidth, bottom, pen);
  }
}

void DrawLines(const CTypingExercise& exercise, TextLayout& layout, DrawingSurface& surface,
               const CSettings& settings, bool allLines) {
  MeasureLineHeight(layout, surface, settings);
  const int rows = exercise.sourceLines().GetLineCount();
  const int height = layout.lineHeight;

  int first = exercise.line();
  int last = exercise.line();
  if (allLines) {
    // Only the rows that reach into the clip box can change what is seen; in a long
    // exercise that is a screenful out of thousands.
    const Rect clip = surface.GetClipBox();
    first = std::max(0, FloorDiv(clip.top - kTextTop, height));
    last = CeilDiv(clip.bottom - kTextTop, height) - 1;
  }
  first = std::max(first, 0);
  last = std::min(last, rows - 1);
  for (int row = first; row <= last; ++row) {
    DrawRow(exercise, layout, surface, settings, row);
  }

  if (!exercise.finished()) {
    DrawCaret(exercise, layout, surface, settings, CaretColourOn(settings.col_bgnd));
  }
}

void PaintAll(const CTypingExercise& exercise, TextLayout& layout, DrawingSurface& surface,
              const CSettings& settings) {
  surface.FillRect(surface.GetClipBox(), settings.col_bgnd);
  DrawLines(exercise, layout, surface, settings, true);
}

LayoutSize GetLayoutSize(const CTypingExercise& exercise, const TextLayout& layout) {
  const std::int64_t rows = exercise.sourceLines().GetLineCount();
  const std::int64_t height = rows * layout.lineHeight + kTextTop;
  const std::int64_t limit = std::numeric_limits<int>::max();
  return {kDocumentWidth,
          static_cast<int>(std::clamp<std::int64_t>(height, kMinDocumentHeight, limit))};
}

int MeasureDocumentWidth(const CTypingExercise& exercise, DrawingSurface& surface) {
  int widest = 0;
  for (int row = 0; row < exercise.sourceLines().GetLineCount(); ++row) {
    const std::string_view line = exercise.sourceLines().LineView(row);
    if (!line.empty()) {
      widest = std::max(widest, surface.GetTextExtent(line).cx);
    }
  }
  return kTextLeft + widest + kTextLeft;
}

Rect RowRect(const TextLayout& layout, int row, int width) {
  const int height = std::max(layout.lineHeight, 0);
  const int top = kTextTop + row * height;
  return {0, top, std::max(width, kDocumentWidth), top + height + 1};
}

Rect CaretRect(const TextLayout& layout) {
  const int x = kTextLeft + layout.caretX;
  const int y = kTextTop + layout.caretY;
  const int height = std::max(layout.lineHeight, 0);
  return {x - kCaretSerifHalfWidth, y, x + kCaretSerifHalfWidth + 1, y + height + 1};
}

}  // namespace pellimore
