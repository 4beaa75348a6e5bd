#include "terminal/ScreenText.h"

#include <algorithm>
#include <cwchar>

#include "platform/CodePage.h"
#include "platform/Translate.h"

namespace pellimore {
namespace {

constexpr wchar_t kUnshowable = L'?';
constexpr char32_t kControlPictures = 0x2400;
constexpr char32_t kDeletePicture = 0x2421;
// A byte that does not decode is kept as this base plus its value: 0xE9 becomes 0xDD69. The
// results lie among the surrogates, which valid UTF-8 never encodes, so EncodeUtf8 can tell them
// from real characters.
constexpr char32_t kEscapedByteBase = 0xDC80;

bool ShowsInOneCell(wchar_t ch) {
  return wcwidth(ch) == 1;
}

}  // namespace

// Gives exactly one column for each byte, so that positions in the bytes and on the screen agree.
// Byte 0x09 becomes U+2409, the picture of a tab, or '^' where the locale cannot show that.
wchar_t CellForByte(unsigned char byte) {
  char32_t ch = Cp1252ToUnicode(byte);
  if (ch < 0x20) {
    ch = kControlPictures + ch;
  } else if (ch == 0x7F) {
    ch = kDeletePicture;
  } else if (ch >= 0x80 && ch < 0xA0) {
    return kUnshowable;  // an undefined byte of Windows-1252
  }
  const auto cell = static_cast<wchar_t>(ch);
  if (ShowsInOneCell(cell)) {
    return cell;
  }
  // Without a UTF-8 locale only ASCII shows; the control pictures fall back to '^'.
  return byte < 0x20 || byte == 0x7F ? L'^' : kUnshowable;
}

std::wstring CellsFromCp1252(std::string_view bytes) {
  std::wstring cells;
  cells.reserve(bytes.size());
  for (char byte : bytes) {
    cells.push_back(CellForByte(static_cast<unsigned char>(byte)));
  }
  return cells;
}

// Unlike CellsFromCp1252, this keeps line feeds for WrapText and drops carriage returns, so an
// index into the result need not match one into the bytes.
std::wstring CellsFromCp1252Text(std::string_view bytes) {
  std::wstring cells;
  cells.reserve(bytes.size());
  for (char byte : bytes) {
    if (byte == '\r') {
      continue;
    }
    if (byte == '\n') {
      cells.push_back(L'\n');
    } else if (byte == '\t') {
      cells.push_back(L' ');
    } else {
      cells.push_back(CellForByte(static_cast<unsigned char>(byte)));
    }
  }
  return cells;
}

std::u32string DecodeUtf8(std::string_view bytes) {
  std::u32string text;
  std::size_t i = 0;
  while (i < bytes.size()) {
    char32_t ch = 0;
    const std::size_t length = DecodeUtf8Char(bytes.substr(i), ch);
    if (length > 0) {
      text.push_back(ch);
      i += length;
    } else {
      // Taking a single byte here keeps the loop moving and lets decoding resume at the very next
      // byte.
      text.push_back(kEscapedByteBase + static_cast<unsigned char>(bytes[i]));
      ++i;
    }
  }
  return text;
}

std::string EncodeUtf8(std::u32string_view text) {
  std::string bytes;
  for (char32_t ch : text) {
    if (ch >= kEscapedByteBase && ch <= kEscapedByteBase + 0xFF) {
      bytes.push_back(static_cast<char>(ch - kEscapedByteBase));
    } else {
      AppendUtf8(bytes, ch);
    }
  }
  return bytes;
}

std::wstring CellsFromUtf8(std::string_view utf8) {
  std::wstring cells;
  for (char32_t ch : DecodeUtf8(utf8)) {
    if (ch == U'\n') {
      cells.push_back(L'\n');
      continue;
    }
    const auto cell = static_cast<wchar_t>(ch);
    // An escaped byte counts as unshowable without asking wcwidth. Zero-width characters such as
    // combining marks also end up as '?', as the test below wants at least one column.
    const int width =
        (ch >= kEscapedByteBase && ch <= kEscapedByteBase + 0xFF) ? -1 : wcwidth(cell);
    cells.push_back(width >= 1 ? cell : kUnshowable);
  }
  return cells;
}

int CellWidth(std::wstring_view text) {
  int width = 0;
  for (wchar_t ch : text) {
    const int w = wcwidth(ch);
    // wcwidth gives -1 for what does not print; adding that would make the text seem narrower than
    // it is.
    width += w > 0 ? w : 0;
  }
  return width;
}

std::wstring TranslatedCells(const char* text) {
  return CellsFromUtf8(Translate(text));
}

std::wstring PadToWidth(std::wstring_view text, int width) {
  std::wstring padded(text);
  // Text already wider than the column comes back uncut; without the max, the negative difference
  // would turn into a huge count.
  padded.append(static_cast<std::size_t>(std::max(0, width - CellWidth(text))), L' ');
  return padded;
}

std::wstring KeyHintText(const KeyHint& hint) {
  const char* words =
      hint.context != nullptr ? TranslateIn(hint.context, hint.words) : Translate(hint.words);
  // TRANSLATORS: one hint of a help line at the bottom of the terminal: a key, as the
  // keyboard labels it, and what it does ("Tab: next").
  return CellsFromUtf8(FillIn(Translate(N_("%s: %s")),
                              {hint.keysAreWords ? Translate(hint.keys) : hint.keys, words}));
}

// Hints are chosen by rank, lowest first, but shown in their given order. With widths 10, 8 and 6,
// ranks 0, 2 and 1 and 20 columns, the first takes 10 and the third 6 + 2, making 18; the second
// no longer fits. A hint that is too wide is skipped, and a later, shorter one may still get in.
std::wstring HintLine(std::span<const KeyHint> hints, int width) {
  constexpr std::wstring_view kSeparator = L"  ";
  std::vector<std::wstring> parts;
  parts.reserve(hints.size());
  for (const KeyHint& hint : hints) {
    parts.push_back(KeyHintText(hint));
  }
  std::vector<std::size_t> order(hints.size());
  for (std::size_t i = 0; i < order.size(); ++i) {
    order[i] = i;
  }
  // The sort must be stable so that among equal ranks the earlier hint gets the space first.
  std::stable_sort(order.begin(), order.end(), [&hints](std::size_t a, std::size_t b) {
    return hints[a].rank < hints[b].rank;
  });
  std::vector<bool> shown(hints.size(), false);
  int used = 0;
  bool any = false;
  for (std::size_t i : order) {
    const int cost = CellWidth(parts[i]) + (any ? CellWidth(kSeparator) : 0);
    if (used + cost <= width) {
      shown[i] = true;
      used += cost;
      any = true;
    }
  }
  std::wstring line;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (shown[i]) {
      line += (line.empty() ? L"" : std::wstring(kSeparator)) + parts[i];
    }
  }
  return line;
}

// Stops at the first part that does not fit, so the result is always a leading run of the parts.
// It is empty when even the first is too wide or the width is negative.
std::wstring JoinWhatFits(std::span<const std::wstring> parts, std::wstring_view separator,
                          int width) {
  std::wstring line;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    const std::wstring candidate = i == 0 ? parts[i] : line + std::wstring(separator) + parts[i];
    if (CellWidth(candidate) > width) {
      break;
    }
    line = candidate;
  }
  return line;
}

// At width 4, "ab cdefgh" gives "ab", "cdef" and "gh". Blank lines inside the text stay, those at
// the end are dropped, and empty text gives no lines.
std::vector<std::wstring> WrapText(std::wstring_view text, int width) {
  std::vector<std::wstring> lines;
  // With a negative width even an empty word would count as too wide, and the cutting loop below
  // would never end.
  if (width < 1) {
    width = 1;
  }
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find(L'\n', start);
    if (end == std::wstring_view::npos) {
      end = text.size();
    }
    std::wstring paragraph(text.substr(start, end - start));
    std::erase(paragraph, L'\r');
    // Each paragraph is filled word by word; a word longer than the width is cut.
    std::wstring line;
    std::size_t pos = 0;
    while (pos < paragraph.size()) {
      std::size_t wordEnd = paragraph.find(L' ', pos);
      if (wordEnd == std::wstring::npos) {
        wordEnd = paragraph.size();
      }
      std::wstring word = paragraph.substr(pos, wordEnd - pos);
      std::wstring candidate = line;
      // An empty line takes no space before its word, so spaces that open a paragraph vanish,
      // while repeated ones between words stay.
      if (!candidate.empty()) {
        candidate += L' ';
      }
      candidate += word;
      if (CellWidth(candidate) <= width) {
        line = candidate;
      } else {
        if (!line.empty()) {
          lines.push_back(line);
        }
        // Cut by columns, so that a word of wide characters keeps to the width as well.
        while (CellWidth(word) > width) {
          std::size_t cut = 0;
          int used = 0;
          while (cut < word.size() && used + std::max(0, wcwidth(word[cut])) <= width) {
            used += std::max(0, wcwidth(word[cut]));
            ++cut;
          }
          // A two-column character does not fit a width of 1; taking it anyway makes the word
          // shrink, so the loop ends.
          cut = std::max<std::size_t>(cut, 1);
          lines.push_back(word.substr(0, cut));
          word.erase(0, cut);
        }
        line = word;
      }
      pos = wordEnd + 1;
    }
    lines.push_back(line);
    start = end + 1;
    if (end == text.size()) {
      break;
    }
  }
  while (!lines.empty() && lines.back().empty()) {
    lines.pop_back();
  }
  return lines;
}

// Returns the columns used, which callers need to place what follows. A line feed or zero-width
// character is skipped, and a wide character that would cross maxWidth ends the text.
int PutText(int y, int x, std::wstring_view text, int maxWidth) {
  int used = 0;
  for (wchar_t ch : text) {
    const int w = wcwidth(ch);
    if (w < 1) {
      continue;
    }
    if (used + w > maxWidth) {
      break;
    }
    const wchar_t cell[2] = {ch, L'\0'};
    mvaddnwstr(y, x + used, cell, 1);
    used += w;
  }
  return used;
}

void DrawFrame(int top, int left, int height, int width, std::wstring_view title) {
  if (height < 2 || width < 2) {
    return;
  }
  mvadd_wch(top, left, WACS_ULCORNER);
  mvadd_wch(top, left + width - 1, WACS_URCORNER);
  mvadd_wch(top + height - 1, left, WACS_LLCORNER);
  mvadd_wch(top + height - 1, left + width - 1, WACS_LRCORNER);
  mvhline_set(top, left + 1, WACS_HLINE, width - 2);
  mvhline_set(top + height - 1, left + 1, WACS_HLINE, width - 2);
  mvvline_set(top + 1, left, WACS_VLINE, height - 2);
  mvvline_set(top + 1, left + width - 1, WACS_VLINE, height - 2);
  // The title is written over the finished top line. Starting at left + 2 with at most width - 4
  // columns, it leaves the corners and one cell of line beside each.
  if (!title.empty() && width > 4) {
    std::wstring label = L" " + std::wstring(title) + L" ";
    PutText(top, left + 2, label, width - 4);
  }
}

int ButtonWidth(std::wstring_view label) {
  // The 4 columns are the "[ " and " ]" that DrawButtonRow puts around the label; the two must
  // change together.
  return CellWidth(label) + 4;
}

int ButtonRowWidth(std::span<const ButtonFace> buttons) {
  int width = 0;
  for (const ButtonFace& button : buttons) {
    width += (width > 0 ? kButtonGap : 0) + ButtonWidth(button.label);
  }
  return width;
}

// The rectangles come back in the order of the buttons, so a caller can match a click to a button
// by index. A disabled button is dim even when it has the focus.
std::vector<CellRect> DrawButtonRow(int y, int x, std::span<const ButtonFace> buttons) {
  std::vector<CellRect> places;
  for (const ButtonFace& button : buttons) {
    attr_t attributes = A_NORMAL;
    if (!button.enabled) {
      attributes = A_DIM;
    } else if (button.focused) {
      attributes = A_REVERSE | A_BOLD;
    }
    attron(attributes);
    const std::wstring text = L"[ " + std::wstring(button.label) + L" ]";
    const int width = PutText(y, x, text, CellWidth(text));
    attroff(attributes);
    places.push_back({y, x, width});
    x += width + kButtonGap;
  }
  return places;
}

int DrawTitleBar(std::wstring_view title) {
  attron(A_REVERSE);
  mvhline(0, 0, ' ', COLS);
  const int width = PutText(0, 1, title, COLS - 2);
  attroff(A_REVERSE);
  return width;
}

// One column is held back for the mark: "abcdef" in 4 columns becomes "abc" and the ellipsis. A
// wide character that does not fit can leave the result a column short.
std::wstring FitWithEllipsis(std::wstring_view text, int width) {
  if (width <= 0) {
    return {};
  }
  if (CellWidth(text) <= width) {
    return std::wstring(text);
  }
  const wchar_t ellipsis = wcwidth(L'\u2026') == 1 ? L'\u2026' : L'~';
  std::wstring fitted;
  int used = 0;
  for (wchar_t ch : text) {
    const int cells = std::max(0, wcwidth(ch));
    if (used + cells > width - 1) {
      break;
    }
    fitted += ch;
    used += cells;
  }
  return fitted + ellipsis;
}

wchar_t MoreAboveMark() {
  return wcwidth(L'\u25B2') == 1 ? L'\u25B2' : L'^';
}

wchar_t MoreBelowMark() {
  return wcwidth(L'\u25BC') == 1 ? L'\u25BC' : L'v';
}

// On false the size message is already on the screen and the caller must draw nothing more. On
// true the window is erased and titled, but nothing shows until the caller refreshes.
bool BeginScreen(int minWidth, int minHeight, std::wstring_view title, CursorAtBegin cursor) {
  erase();
  if (cursor == CursorAtBegin::kHide) {
    curs_set(0);
  }
  if (COLS < minWidth || LINES < minHeight) {
    const std::wstring message = CellsFromUtf8(
        FillIn(Translate(N_("The terminal is too small: Pellimore needs %s x %s (now %s x %s).")),
               {std::to_string(minWidth), std::to_string(minHeight), std::to_string(COLS),
                std::to_string(LINES)}));
    curs_set(0);
    const auto lines = WrapText(message, COLS);
    for (int i = 0; i < static_cast<int>(lines.size()) && i < LINES; ++i) {
      PutText(i, 0, lines[i], COLS);
    }
    refresh();
    return false;
  }
  if (!title.empty()) {
    DrawTitleBar(title);
  }
  return true;
}

}  // namespace pellimore
