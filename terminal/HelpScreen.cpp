/*
 * Lays out a help page of key and meaning pairs in two columns and holds it until the user leaves.
 * ShowHelpScreen alternates between Draw, which works out the whole page from the current COLS and
 * LINES, and a wait for one event. No layout is kept between passes, so each redraw fits the
 * terminal as it then is.
 */
#include "terminal/HelpScreen.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/Translate.h"
#include "terminal/ScreenText.h"

namespace pellimore {
namespace {

constexpr int kMinWidth = 40;
constexpr int kMinHeight = 10;
// The keys' column is at least this wide, wider for longer keys up to a third of the screen.
constexpr int kKeysWidth = 22;

constexpr KeyHelp kEverywhere[] = {
    {"F1, ?", N_("this help (F1 alone where ? is typed)")},
    {"Ctrl+Q, Ctrl+C", N_("quit (a running exercise ends first)")},
    {"Ctrl+Z", N_("suspend until fg")},
};

constexpr KeyHint kBackHint[] = {{N_("Any key"), N_("back"), nullptr, kOtherHint, true}};

std::wstring KeysCells(const KeyHelp& line) {
  return line.keysAreWords ? TranslatedCells(line.keys) : CellsFromUtf8(line.keys);
}

void Draw(const char* title, std::span<const KeyHelp> keys) {
  std::vector<KeyHelp> lines(keys.begin(), keys.end());
  lines.insert(lines.end(), std::begin(kEverywhere), std::end(kEverywhere));
  // TRANSLATORS: the title of a screen's help; %s is the screen, as in "Keys: typing".
  const std::string heading = FillIn(Translate(N_("Keys: %s")), {Translate(title)});
  if (!BeginScreen(kMinWidth, kMinHeight, CellsFromUtf8(heading))) {
    return;
  }
  int keysWidth = kKeysWidth;
  for (const KeyHelp& line : lines) {
    keysWidth = std::max(keysWidth, CellWidth(KeysCells(line)));
  }
  // The cap keeps long keys from squeezing the meanings: 80 columns allow max(22, 74 / 3) = 24 for
  // keys and leave 50, while 40 columns keep 22 and leave 12.
  keysWidth = std::min(keysWidth, std::max(kKeysWidth, (COLS - 6) / 3));
  const int meaningWidth = COLS - keysWidth - 6;
  int y = 2;
  const int bottom = LINES - 2;
  for (const KeyHelp& line : lines) {
    const std::vector<std::wstring> key = WrapText(KeysCells(line), keysWidth);
    const std::vector<std::wstring> meaning = WrapText(TranslatedCells(line.meaning), meaningWidth);
    const int rows = static_cast<int>(std::max(key.size(), meaning.size()));
    // An entry is drawn whole or not at all, and the first that does not fit ends the list. The
    // keys for everywhere come last, so they are the first to go.
    if (y + rows > bottom) {
      break;
    }
    attron(A_BOLD);
    for (int i = 0; i < static_cast<int>(key.size()); ++i) {
      PutText(y + i, 2, key[static_cast<std::size_t>(i)], keysWidth);
    }
    attroff(A_BOLD);
    for (int i = 0; i < static_cast<int>(meaning.size()); ++i) {
      PutText(y + i, 4 + keysWidth, meaning[static_cast<std::size_t>(i)], meaningWidth);
    }
    y += rows;
  }
  attron(A_DIM);
  PutText(LINES - 1, 1, HintLine(kBackHint, COLS - 2), COLS - 2);
  attroff(A_DIM);
  refresh();
}

}  // namespace

bool IsHelpKey(const Event& event) {
  return event.IsFunction(kHelpKey) || event.IsChar(L'?');
}

void ShowHelpScreen(EventSource& events, const char* title, std::span<const KeyHelp> keys) {
  for (;;) {
    Draw(title, keys);
    // Events of other kinds fall through to another Draw.
    const Event event = events.Next(-1);
    if (event.kind == Event::Kind::kKey || event.kind == Event::Kind::kClick ||
        event.kind == Event::Kind::kQuit) {
      return;
    }
  }
}

}  // namespace pellimore
