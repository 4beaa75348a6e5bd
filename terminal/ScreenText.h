#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "terminal/Curses.h"

namespace pellimore {

// Text on the terminal is laid out in cells, one character a cell. These helpers turn the
// program's two kinds of text, Windows-1252 bytes and UTF-8, into such cells.

// The character that shows a Windows-1252 byte in exactly one cell: its Unicode character,
// or for a control code its picture (U+2400 block) so that a typed Tab or a stray control
// never moves the text around; '?' where the terminal's locale cannot show it.
wchar_t CellForByte(unsigned char byte);

// Windows-1252 bytes as cells, one per byte.
std::wstring CellsFromCp1252(std::string_view bytes);

// Windows-1252 text of several lines as cells: line feeds stay line breaks for WrapText,
// carriage returns go, and a Tab becomes a space.
std::wstring CellsFromCp1252Text(std::string_view bytes);

// UTF-8 as characters. Bytes that are not UTF-8 decode to U+DC80 + byte, so that
// Utf8FromCells gives the very same bytes back (a path keeps its spelling).
std::u32string DecodeUtf8(std::string_view bytes);
std::string EncodeUtf8(std::u32string_view text);

// UTF-8 text as cells for display: characters the locale cannot show become '?', wide
// characters keep their two cells.
std::wstring CellsFromUtf8(std::string_view utf8);

// Columns taken by the text.
int CellWidth(std::wstring_view text);

// A text of the program's own, marked with N_(), in the reader's language as cells.
std::wstring TranslatedCells(const char* text);

// `text` followed by spaces up to `width` columns.
std::wstring PadToWidth(std::wstring_view text, int width);

// One hint of a help line: the keys as the keyboard labels them, which stay as they are
// (where they are words instead, "Any key", they are marked with N_() and translated), and
// what they do there, marked with N_() (or NC_() with its context).
// The ranks of hints, the first kept first on a short line: what the part with the focus is
// for, the keys that leave it (Enter, Esc, the help), the rest, and what is plain anyway.
inline constexpr int kPurposeHint = 0;
inline constexpr int kLeavingHint = 1;
inline constexpr int kOtherHint = 2;
inline constexpr int kPlainHint = 3;

struct KeyHint {
  const char* keys;
  const char* words;
  const char* context = nullptr;
  int rank = kOtherHint;
  bool keysAreWords = false;
};

// One hint as it shows, "Tab: next", in the reader's language.
std::wstring KeyHintText(const KeyHint& hint);

// "Tab: next  Enter: Start  F1: help" in the reader's language, as much of it as fits in
// `width` columns: where the whole line does not fit, whole hints are left out, those of
// the highest rank and the last first, so that none shows cut.
std::wstring HintLine(std::span<const KeyHint> hints, int width);

// Parts of a line joined by `separator`, as many from the first on as fit in `width`
// columns; a part that does not fit is left out whole, with those after it.
std::wstring JoinWhatFits(std::span<const std::wstring> parts, std::wstring_view separator,
                          int width);

// Breaks the text into lines of at most `width` columns at spaces, keeping its own line
// breaks ('\n'; a '\r' is dropped).
std::vector<std::wstring> WrapText(std::wstring_view text, int width);

// Draws the text at (y, x), cut at `maxWidth` columns; returns the columns drawn.
int PutText(int y, int x, std::wstring_view text, int maxWidth);

// `text` cut to `width` cells; a text that does not fit ends with an ellipsis instead of
// its last cell, so that a cut name does not pass for a whole one.
std::wstring FitWithEllipsis(std::wstring_view text, int width);

// The marks that say more follows above or below a scrolled part: arrows where the
// terminal's character set has them, else ^ and v.
wchar_t MoreAboveMark();
wchar_t MoreBelowMark();

// Draws a frame with an optional title in its top edge.
void DrawFrame(int top, int left, int height, int width, std::wstring_view title = {});

// A rectangle on the screen, for telling where a mouse click landed.
struct CellRect {
  int y = -1;
  int x = -1;
  int width = 0;
  bool Contains(int row, int column) const { return row == y && column >= x && column < x + width; }
};

// A push button, "[ label ]": reverse video with the focus, dim when it cannot be used.
struct ButtonFace {
  std::wstring_view label;
  bool focused = false;
  bool enabled = true;
};

// Columns between two buttons of a row.
inline constexpr int kButtonGap = 2;

int ButtonWidth(std::wstring_view label);

// Columns taken by the buttons side by side.
int ButtonRowWidth(std::span<const ButtonFace> buttons);

// Draws the buttons side by side from (y, x); returns where each one stands.
std::vector<CellRect> DrawButtonRow(int y, int x, std::span<const ButtonFace> buttons);

// Draws the title across the top row in reverse video; returns the columns of the title.
int DrawTitleBar(std::wstring_view title);

// What BeginScreen does with the cursor: hides it, or leaves it to a screen that sets it
// itself once drawn (curses sends a change of the cursor at once, so hiding it first and
// showing it again would send two more writes at every key).
enum class CursorAtBegin { kHide, kLeave };

// Starts drawing a screen: clears it and hides the cursor. When the terminal has room for
// `minWidth` x `minHeight` it draws the title bar (none for an empty title) and returns
// true; otherwise it shows a note that the terminal is too small, saying how large it has
// to be, and returns false.
bool BeginScreen(int minWidth, int minHeight, std::wstring_view title = {},
                 CursorAtBegin cursor = CursorAtBegin::kHide);

}  // namespace pellimore
