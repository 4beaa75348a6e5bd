#include "terminal/MessageScreen.h"

#include <algorithm>
#include <cwctype>
#include <vector>

#include "platform/Translate.h"
#include "terminal/ScreenText.h"

namespace pellimore {
namespace {

constexpr int kMinWidth = 24;
constexpr int kMinHeight = 6;
constexpr int kMaxTextWidth = 72;

// Draws caption, text and buttons centred on a cleared screen; returns where the buttons
// stand.
std::vector<CellRect> DrawDialog(const std::string& caption, const std::string& text,
                                 const std::vector<std::wstring>& labels, int focus) {
  if (!BeginScreen(kMinWidth, kMinHeight)) {
    return {};
  }
  const int textWidth = std::min(kMaxTextWidth, COLS - 4);
  std::vector<std::wstring> lines = WrapText(CellsFromUtf8(text), textWidth);
  const int maxLines = LINES - 5;  // frame, blank rows and buttons
  if (static_cast<int>(lines.size()) > maxLines) {
    lines.resize(maxLines);
  }
  std::vector<ButtonFace> buttons;
  buttons.reserve(labels.size());
  for (int i = 0; i < static_cast<int>(labels.size()); ++i) {
    buttons.push_back({labels[i], i == focus});
  }
  const int buttonsWidth = ButtonRowWidth(buttons);
  int width = 0;
  for (const auto& line : lines) {
    width = std::max(width, CellWidth(line));
  }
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
  std::vector<CellRect> places =
      DrawButtonRow(top + height - 2, left + 2 + (width - buttonsWidth) / 2, buttons);
  refresh();
  return places;
}

// Runs the dialog with the focus on button `focus`; the index of the button chosen, or
// `cancelIndex` on Escape.
int RunDialog(EventSource& events, const std::string& caption, const std::string& text,
              const std::vector<std::wstring>& labels, int cancelIndex, int focus) {
  const int count = static_cast<int>(labels.size());
  for (;;) {
    const std::vector<CellRect> places = DrawDialog(caption, text, labels, focus);
    const Event event = events.Next(-1);
    switch (event.kind) {
      case Event::Kind::kQuit:
        return cancelIndex;
      case Event::Kind::kClick:
        for (int i = 0; i < static_cast<int>(places.size()); ++i) {
          if (places[i].Contains(event.y, event.x)) {
            return i;
          }
        }
        break;
      case Event::Kind::kKey:
        if (event.IsEnter() || event.IsChar(L' ')) {
          return focus;
        }
        if (event.IsChar(kEscapeKey)) {
          return cancelIndex;
        }
        if (const int step = event.ButtonStep(); step != 0) {
          focus = (focus + step + count) % count;
        } else if (!event.function && count > 1) {
          // The first letter of a button presses it, as its underlined letter would.
          for (int i = 0; i < count; ++i) {
            const std::wstring& label = labels[static_cast<std::size_t>(i)];
            const auto letter = std::find_if(label.begin(), label.end(),
                                             [](wchar_t ch) { return std::iswalnum(ch) != 0; });
            if (letter != label.end() && std::towlower(*letter) == std::towlower(event.key)) {
              return i;
            }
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
  RunDialog(events, caption, text, {TranslatedCells(N_("OK"))}, 0, 0);
}

bool AskQuestion(EventSource& events, const std::string& caption, const std::string& text,
                 bool defaultAnswer) {
  constexpr int kYes = 0, kNo = 1;
  // TRANSLATORS: the answers of a question; the first letter of each presses it, so the two
  // should start with different letters.
  const std::vector<std::wstring> answers = {TranslatedCells(N_("Yes")), TranslatedCells(N_("No"))};
  return RunDialog(events, caption, text, answers, kNo, defaultAnswer ? kYes : kNo) == kYes;
}

}  // namespace pellimore
