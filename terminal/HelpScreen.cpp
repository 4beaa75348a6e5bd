#include "terminal/HelpScreen.h"

#include <algorithm>
#include <string>
#include <vector>

#include "terminal/ScreenText.h"

namespace pellimore {
namespace {

constexpr int kMinWidth = 40;
constexpr int kMinHeight = 10;
constexpr int kKeysWidth = 22;

constexpr KeyHelp kEverywhere[] = {
    {L"F1, ?", L"this help (F1 alone where ? is typed)"},
    {L"Ctrl+Q, Ctrl+C", L"quit (a running exercise ends first)"},
    {L"Ctrl+Z", L"suspend until fg"},
};

void Draw(const wchar_t* title, std::span<const KeyHelp> keys) {
  std::vector<KeyHelp> lines(keys.begin(), keys.end());
  lines.insert(lines.end(), std::begin(kEverywhere), std::end(kEverywhere));
  if (!BeginScreen(kMinWidth, kMinHeight, std::wstring(L"Keys: ") + title)) {
    return;
  }
  int y = 2;
  const int bottom = LINES - 2;
  for (const KeyHelp& line : lines) {
    const std::vector<std::wstring> meaning = WrapText(line.meaning, COLS - kKeysWidth - 6);
    if (y + static_cast<int>(meaning.size()) > bottom) {
      break;
    }
    attron(A_BOLD);
    PutText(y, 2, line.keys, kKeysWidth);
    attroff(A_BOLD);
    for (const std::wstring& part : meaning) {
      PutText(y++, 4 + kKeysWidth, part, COLS - kKeysWidth - 6);
    }
  }
  attron(A_DIM);
  PutText(LINES - 1, 1, L"Any key: back", COLS - 2);
  attroff(A_DIM);
  refresh();
}

}  // namespace

bool IsHelpKey(const Event& event) {
  return event.IsFunction(kHelpKey) || event.IsChar(L'?');
}

void ShowHelpScreen(EventSource& events, const wchar_t* title, std::span<const KeyHelp> keys) {
  for (;;) {
    Draw(title, keys);
    const Event event = events.Next(-1);
    if (event.kind == Event::Kind::kKey || event.kind == Event::Kind::kClick ||
        event.kind == Event::Kind::kQuit) {
      return;
    }
  }
}

}  // namespace pellimore
