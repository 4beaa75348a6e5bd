#include "terminal/MessageScreen.h"

#include <algorithm>
#include <cwctype>
#include <vector>

#include "terminal/ScreenText.h"

namespace pellimore {
namespace {

constexpr int kMinWidth = 24;
constexpr int kMinHeight = 6;
constexpr int kMaxTextWidth = 72;

constexpr wint_t kEnterKey = 13;
constexpr wint_t kLineFeed = 10;
constexpr wint_t kEscapeKey = 27;
constexpr wint_t kTabKey = 9;

// The buttons under the text and where each one was drawn.
struct ButtonRow {
  std::vector<std::wstring> labels;
  std::vector<CellRect> places;
};

// Draws caption, text and buttons centred on a cleared screen.
void DrawDialog(const std::string& caption, const std::string& text, ButtonRow& buttons,
                int focus) {
  erase();
  curs_set(0);
  if (COLS < kMinWidth || LINES < kMinHeight) {
    DrawTooSmall(kMinWidth, kMinHeight);
    refresh();
    return;
  }
  const int textWidth = std::min(kMaxTextWidth, COLS - 4);
  std::vector<std::wstring> lines = WrapText(CellsFromUtf8(text), textWidth);
  const int maxLines = LINES - 5;  // frame, blank rows and buttons
  if (static_cast<int>(lines.size()) > maxLines)
    lines.resize(maxLines);
  int width = 0;
  for (const auto& line : lines)
    width = std::max(width, CellWidth(line));
  int buttonsWidth = 0;
  for (const auto& label : buttons.labels)
    buttonsWidth += ButtonWidth(label) + 2;
  width = std::max({width, buttonsWidth, CellWidth(CellsFromUtf8(caption)) + 4});
  width = std::min(width, COLS - 4);

  // A blank row above and below the text, the buttons, a blank row, inside the frame.
  const int height = static_cast<int>(lines.size()) + 5;
  const int top = std::max(0, (LINES - height) / 2);
  const int left = std::max(0, (COLS - width - 4) / 2);
  DrawFrame(top, left, height, width + 4, CellsFromUtf8(caption));
  for (int i = 0; i < static_cast<int>(lines.size()); ++i) {
    PutText(top + 2 + i, left + 2, lines[i], width);
  }
  int x = left + 2 + (width - buttonsWidth + 2) / 2;
  const int y = top + height - 2;
  buttons.places.clear();
  for (int i = 0; i < static_cast<int>(buttons.labels.size()); ++i) {
    const int w = DrawButton(y, x, buttons.labels[i], i == focus, true);
    buttons.places.push_back({y, x, w});
    x += w + 2;
  }
  refresh();
}

// Runs the dialog; the index of the button chosen, or `cancelIndex` on Escape.
int RunDialog(EventSource& events, const std::string& caption, const std::string& text,
              std::vector<std::wstring> labels, int cancelIndex) {
  ButtonRow buttons{std::move(labels), {}};
  int focus = 0;
  const int count = static_cast<int>(buttons.labels.size());
  for (;;) {
    DrawDialog(caption, text, buttons, focus);
    const Event event = events.Next(-1);
    switch (event.kind) {
      case Event::Kind::kQuit:
        return cancelIndex;
      case Event::Kind::kClick:
        for (int i = 0; i < static_cast<int>(buttons.places.size()); ++i) {
          if (buttons.places[i].Contains(event.y, event.x))
            return i;
        }
        break;
      case Event::Kind::kKey:
        if (event.IsChar(kEnterKey) || event.IsChar(kLineFeed) || event.IsChar(L' ') ||
            event.IsFunction(KEY_ENTER)) {
          return focus;
        }
        if (event.IsChar(kEscapeKey))
          return cancelIndex;
        if (event.IsChar(kTabKey) || event.IsFunction(KEY_RIGHT) || event.IsFunction(KEY_DOWN)) {
          focus = (focus + 1) % count;
        } else if (event.IsFunction(KEY_BTAB) || event.IsFunction(KEY_LEFT) ||
                   event.IsFunction(KEY_UP)) {
          focus = (focus + count - 1) % count;
        } else if (!event.function && count > 1) {
          // The first letter of a button presses it, as its underlined letter would.
          for (int i = 0; i < count; ++i) {
            if (std::towlower(buttons.labels[i][0]) == std::towlower(event.key))
              return i;
          }
        }
        break;
      default:
        break;
    }
  }
}

}  // namespace

void ShowMessageScreen(EventSource& events, const std::string& caption, const std::string& text) {
  RunDialog(events, caption, text, {L"OK"}, 0);
}

bool AskQuestion(EventSource& events, const std::string& caption, const std::string& text) {
  return RunDialog(events, caption, text, {L"Yes", L"No"}, 1) == 0;
}

}  // namespace pellimore
