#include "terminal/PathPrompt.h"

#include <algorithm>
#include <vector>

#include "platform/PathCompletion.h"
#include "platform/Paths.h"
#include "platform/Translate.h"
#include "platform/UserFolders.h"
#include "terminal/ScreenText.h"

namespace pellimore {
namespace {

constexpr int kMinWidth = 30;
constexpr int kMinHeight = 8;

constexpr wint_t kFirstPrintable = 0x20;

enum class Edit {
  kLeft,
  kRight,
  kHome,
  kEnd,
  kBackspace,
  kDelete,
  kCutToEnd,
  kCutToStart,
  kCutWord,
};

// The editing keys: the keypad's and the shell's Ctrl keys.
struct EditKey {
  wint_t key;
  bool function;
  Edit edit;
};
constexpr EditKey kEditKeys[] = {
    {KEY_LEFT, true, Edit::kLeft},
    {KEY_RIGHT, true, Edit::kRight},
    {KEY_HOME, true, Edit::kHome},
    {KEY_END, true, Edit::kEnd},
    {KEY_BACKSPACE, true, Edit::kBackspace},
    {KEY_DC, true, Edit::kDelete},
    {kBackspaceKey, false, Edit::kBackspace},
    {kDeleteKey, false, Edit::kBackspace},
    {CtrlKey('A'), false, Edit::kHome},
    {CtrlKey('E'), false, Edit::kEnd},
    {CtrlKey('K'), false, Edit::kCutToEnd},
    {CtrlKey('U'), false, Edit::kCutToStart},
    {CtrlKey('W'), false, Edit::kCutWord},
};

// What Ctrl+W takes back to: a path's words are its folders, so a separator ends a word
// as a space does.
bool EndsWord(char32_t ch) {
  return ch == U'/' || ch == U' ';
}

constexpr KeyHint kPromptKeys[] = {
    {"Enter", N_("save"), nullptr, kLeavingHint},
    {"Tab", N_("complete")},
    {"Escape", N_("cancel"), nullptr, kLeavingHint},
};

// Rows under the field for the names a second Tab lists.
constexpr int kChoiceRowsWanted = 8;

// The path being edited, as characters, with the cursor between them.
class LineEditor {
 public:
  explicit LineEditor(const std::string& text)
      : m_text(DecodeUtf8(text)), m_cursor(m_text.size()) {}

  // Applies an editing key or types a character; false when the key is neither.
  bool Apply(const Event& event) {
    for (const EditKey& binding : kEditKeys) {
      if (binding.key == event.key && binding.function == event.function) {
        Perform(binding.edit);
        return true;
      }
    }
    if (event.function || event.key < kFirstPrintable) {
      return false;
    }
    m_text.insert(m_text.begin() + static_cast<std::ptrdiff_t>(m_cursor),
                  static_cast<char32_t>(event.key));
    ++m_cursor;
    return true;
  }

  std::string bytes() const { return EncodeUtf8(m_text); }
  // The text before the cursor, which Tab completes, and the text from it on.
  std::string bytesBeforeCursor() const { return EncodeUtf8(m_text.substr(0, m_cursor)); }
  // Puts `before` in place of the text before the cursor, which then follows it.
  void ReplaceBeforeCursor(const std::string& before) {
    const std::u32string replacement = DecodeUtf8(before);
    m_text.replace(0, m_cursor, replacement);
    m_cursor = replacement.size();
  }
  const std::u32string& text() const { return m_text; }
  std::size_t cursor() const { return m_cursor; }

 private:
  void Perform(Edit edit) {
    switch (edit) {
      case Edit::kLeft:
        m_cursor = m_cursor > 0 ? m_cursor - 1 : 0;
        break;
      case Edit::kRight:
        m_cursor = std::min(m_cursor + 1, m_text.size());
        break;
      case Edit::kHome:
        m_cursor = 0;
        break;
      case Edit::kEnd:
        m_cursor = m_text.size();
        break;
      case Edit::kBackspace:
        if (m_cursor > 0) {
          m_text.erase(--m_cursor, 1);
        }
        break;
      case Edit::kDelete:
        if (m_cursor < m_text.size()) {
          m_text.erase(m_cursor, 1);
        }
        break;
      case Edit::kCutToEnd:
        m_text.erase(m_cursor);
        break;
      case Edit::kCutToStart:
        m_text.erase(0, m_cursor);
        m_cursor = 0;
        break;
      case Edit::kCutWord: {
        // The separators just before the cursor, then the word before them.
        std::size_t start = m_cursor;
        while (start > 0 && EndsWord(m_text[start - 1])) {
          --start;
        }
        while (start > 0 && !EndsWord(m_text[start - 1])) {
          --start;
        }
        m_text.erase(start, m_cursor - start);
        m_cursor = start;
        break;
      }
    }
  }

  std::u32string m_text;
  std::size_t m_cursor;
};

// Draws the field one character a cell, scrolled so that the cursor shows; returns the
// cursor's column.
int DrawField(int y, int x, int width, const LineEditor& editor) {
  std::wstring cells;
  for (char32_t ch : editor.text()) {
    cells += CellsFromUtf8(EncodeUtf8(std::u32string(1, ch)));
  }
  const int cursor = CellWidth(std::wstring_view(cells).substr(0, editor.cursor()));
  const int first = std::max(0, cursor - width + 1);
  attron(A_UNDERLINE);
  mvhline(y, x, ' ', width);
  std::size_t start = 0;
  int skipped = 0;
  while (start < cells.size() && skipped < first) {
    skipped += std::max(0, wcwidth(cells[start++]));
  }
  PutText(y, x, std::wstring_view(cells).substr(start), width);
  attroff(A_UNDERLINE);
  return x + cursor - skipped;
}

}  // namespace

std::optional<std::string> PromptForPath(EventSource& events, const std::string& title,
                                         const std::string& note, const std::string& offered) {
  LineEditor editor(offered);
  const std::string home = HomeFolder();
  // The names a second Tab in a row lists, shown until the next key.
  std::vector<std::string> choices;
  bool tabbedLast = false;
  for (;;) {
    if (BeginScreen(kMinWidth, kMinHeight, CellsFromUtf8(title))) {
      const auto lines = WrapText(CellsFromUtf8(note), COLS - 2);
      int y = 2;
      for (const auto& line : lines) {
        if (y >= LINES - 5) {
          break;
        }
        PutText(y++, 1, line, COLS - 2);
      }
      // TRANSLATORS: the label above the field where a report's or course's path is typed.
      PutText(y + 1, 1, TranslatedCells(N_("File name:")), COLS - 2);
      const int fieldY = y + 2;
      const int cursorX = DrawField(fieldY, 1, COLS - 2, editor);
      PutText(fieldY + 2, 1, HintLine(kPromptKeys, COLS - 2), COLS - 2);
      const int rows = std::min(kChoiceRowsWanted, LINES - fieldY - 4);
      for (int row = 0; row < rows && row < static_cast<int>(choices.size()); ++row) {
        const bool more = row == rows - 1 && static_cast<int>(choices.size()) > rows;
        PutText(
            fieldY + 3 + row, 3,
            more ? std::wstring(L"\u2026") : CellsFromUtf8(choices[static_cast<std::size_t>(row)]),
            COLS - 4);
      }
      move(fieldY, cursorX);
      curs_set(1);
      refresh();
    }

    // Everything typed so far is taken before the field is drawn again, so that a paste
    // costs one drawing rather than one for every character.
    for (Event event = events.Next(-1); event.kind != Event::Kind::kTimeout;
         event = events.Next(0)) {
      if (event.kind == Event::Kind::kQuit) {
        curs_set(0);
        return std::nullopt;
      }
      if (event.kind != Event::Kind::kKey) {
        continue;
      }
      if (event.IsChar(kEscapeKey)) {
        curs_set(0);
        return std::nullopt;
      }
      if (event.IsEnter()) {
        if (!editor.text().empty()) {
          curs_set(0);
          return SavePathFromTyped(editor.bytes(), offered, home);
        }
        continue;
      }
      if (event.IsChar(kTabKey)) {
        const PathCompletion completion = CompletePath(editor.bytesBeforeCursor(), home);
        const bool grew = completion.completed != editor.bytesBeforeCursor();
        editor.ReplaceBeforeCursor(completion.completed);
        // A second Tab that completes nothing more lists what the name could be.
        choices = tabbedLast && !grew && completion.choices.size() > 1 ? completion.choices
                                                                       : std::vector<std::string>{};
        tabbedLast = true;
        continue;
      }
      tabbedLast = false;
      choices.clear();
      editor.Apply(event);
    }
  }
}

}  // namespace pellimore
