#include "view/TextDrawing.h"

#include <algorithm>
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

void DrawRow(const CTypingExercise& exercise, DrawingSurface& surface, const CSettings& settings,
             int row) {
  const std::string_view source = exercise.m_sourceLines.LineView(row);
  const bool haveTyped = row < exercise.m_typedLines.GetLineCount();
  const std::string_view typed = haveTyped ? exercise.m_typedLines.LineView(row) : "";
  const int y = kTextTop + row * exercise.m_lineHeight;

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

  // A run of cells far enough outside the clip box cannot reach into it, even with a glyph
  // that overhangs its cell: a key's repaint draws only the runs near the cells it changed.
  const Rect clip = surface.GetClipBox();
  const int reach = std::max(exercise.m_lineHeight, 1);
  for (std::size_t start = 0; start < shown.size();) {
    const CellKind kind = kindOf(start);
    std::size_t end = start + 1;
    while (end < shown.size() && kindOf(end) == kind) {
      ++end;
    }
    if (lefts[end] + reach > clip.left && lefts[start] - reach < clip.right) {
      surface.TextOutCells(y, std::string_view(shown).substr(start, end - start),
                           std::span<const int>(lefts).subspan(start, end - start + 1),
                           CellColour(kind, settings), settings.col_bgnd);
    }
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

void MeasureLineHeight(CTypingExercise& exercise, DrawingSurface& surface,
                       const CSettings& settings) {
  if (exercise.m_lineHeight >= 0) {
    surface.SelectTextFont(settings.font_name, settings.font_size);
    return;
  }
  surface.SelectMeasuringFont();
  const int measuring = surface.GetTextExtent(kLineHeightSample).cy;
  surface.SelectTextFont(settings.font_name, settings.font_size);
  const int text = surface.GetTextExtent(kLineHeightSample).cy;
  exercise.m_lineHeight = UsableHeight(std::max(measuring, text));
}

CaretPosition LocateCaret(CTypingExercise& exercise, DrawingSurface& surface) {
  if (exercise.m_lineHeight < 0) {
    exercise.m_lineHeight = UsableHeight(surface.GetTextExtent(kLineHeightSample).cy);
  }
  CaretPosition position;
  position.y = exercise.m_line * exercise.m_lineHeight;
  if (exercise.m_line < exercise.m_typedLines.GetLineCount() && exercise.m_column > 0) {
    const std::string_view typed = exercise.m_typedLines.LineView(exercise.m_line);
    if (!typed.empty()) {
      const std::size_t count = std::min<std::size_t>(exercise.m_column, typed.size());
      position.x = surface.GetTextExtent(typed.substr(0, count)).cx;
    }
  }
  return position;
}

void DrawCaret(CTypingExercise& exercise, DrawingSurface& surface, const CSettings& settings,
               Colour colour) {
  if (colour < kEraseCaret) {
    const CaretPosition position = LocateCaret(exercise, surface);
    exercise.m_caretX = position.x;
    exercise.m_caretY = position.y;
  }
  const Colour pen = colour == kEraseCaret ? settings.col_bgnd : colour;
  const int x = kTextLeft + exercise.m_caretX;
  const int y = kTextTop + exercise.m_caretY;
  const int bottom = y + exercise.m_lineHeight;

  surface.MoveTo(x, bottom);
  surface.LineTo(x, y, pen);
  if (settings.cursor_shape) {
    surface.MoveTo(x - kCaretSerifHalfWidth, y);
    surface.LineTo(x + kCaretSerifHalfWidth, y, pen);
    surface.MoveTo(x - kCaretSerifHalfWidth, bottom);
    surface.LineTo(x + kCaretSerifHalfWidth, bottom, pen);
  }
}

void DrawLines(CTypingExercise& exercise, DrawingSurface& surface, const CSettings& settings,
               bool allLines) {
  MeasureLineHeight(exercise, surface, settings);
  const int rows = exercise.m_sourceLines.GetLineCount();
  const int height = exercise.m_lineHeight;

  int first = exercise.m_line;
  int last = exercise.m_line;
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
    DrawRow(exercise, surface, settings, row);
  }

  if (!exercise.m_finished) {
    DrawCaret(exercise, surface, settings, kCaretColour);
  }
}

void PaintAll(CTypingExercise& exercise, DrawingSurface& surface, const CSettings& settings) {
  surface.FillRect(surface.GetClipBox(), settings.col_bgnd);
  DrawLines(exercise, surface, settings, true);
}

LayoutSize GetLayoutSize(const CTypingExercise& exercise) {
  const std::int64_t rows = exercise.m_sourceLines.GetLineCount();
  const std::int64_t height = rows * exercise.m_lineHeight + kTextTop;
  const std::int64_t limit = std::numeric_limits<int>::max();
  return {kDocumentWidth,
          static_cast<int>(std::clamp<std::int64_t>(height, kMinDocumentHeight, limit))};
}

int MeasureDocumentWidth(const CTypingExercise& exercise, DrawingSurface& surface) {
  int widest = 0;
  for (int row = 0; row < exercise.m_sourceLines.GetLineCount(); ++row) {
    const std::string_view line = exercise.m_sourceLines.LineView(row);
    if (!line.empty()) {
      widest = std::max(widest, surface.GetTextExtent(line).cx);
    }
  }
  return kTextLeft + widest + kTextLeft;
}

Rect RowRect(const CTypingExercise& exercise, int row, int width) {
  const int height = std::max(exercise.m_lineHeight, 0);
  const int top = kTextTop + row * height;
  return {0, top, std::max(width, kDocumentWidth), top + height + 1};
}

Rect CaretRect(const CTypingExercise& exercise) {
  const int x = kTextLeft + exercise.m_caretX;
  const int y = kTextTop + exercise.m_caretY;
  const int height = std::max(exercise.m_lineHeight, 0);
  return {x - kCaretSerifHalfWidth, y, x + kCaretSerifHalfWidth + 1, y + height + 1};
}

}  // namespace pellimore
