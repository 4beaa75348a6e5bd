#include "keyboard/CompactGuide.h"

#include <algorithm>
#include <cstddef>
#include <string_view>

#include "platform/CodePage.h"
#include "platform/Translate.h"

namespace pellimore {
namespace {

struct ShortLabel {
  std::string_view name;
  const char* label;
};

// The terminal's labels for the keys that print nothing: a few letters fit a key there.
constexpr ShortLabel kShortLabels[] = {
    // TRANSLATORS: the terminal's keyboard guide: each word is cut to its key's width (3 to 6
    // letters), so the first letters must say what the key is.
    {"TAB", NC_("short key cap", "Tab")},    {"CAPS", NC_("short key cap", "Caps")},
    {"LFSH", NC_("short key cap", "Shift")}, {"RTSH", NC_("short key cap", "Shift")},
    {"RTRN", NC_("short key cap", "Ent")},   {"BKSP", NC_("short key cap", "Bksp")},
    {"LCTL", NC_("short key cap", "Ctl")},   {"RCTL", NC_("short key cap", "Ctl")},
    {"LWIN", NC_("short key cap", "Sup")},   {"RWIN", NC_("short key cap", "Sup")},
    {"LALT", NC_("short key cap", "Alt")},   {"RALT", NC_("short key cap", "AGr")},
    {"MENU", NC_("short key cap", "Mnu")},
};

// What a key shows in a few cells: a letter as its capital (plain and Shift levels being one
// letter in two cases), other keys their plain and Shift characters.
std::string Label(const GuideKey& key) {
  if (key.role != KeyRole::kCharacter) {
    const auto found = std::find_if(std::begin(kShortLabels), std::end(kShortLabels),
                                    [&](const ShortLabel& l) { return l.name == key.place.name; });
    return found != std::end(kShortLabels)
               ? Utf8ToCp1252(TranslateIn("short key cap", found->label))
               : std::string();
  }
  const KeySymbol& plain = key.levels[0];
  const KeySymbol& shift = key.levels[1];
  std::string label;
  if (plain.present) {
    label += static_cast<char>(plain.ch);
  }
  const bool sameLetter = plain.present && shift.present && plain.ch >= 'a' && plain.ch <= 'z' &&
                          shift.ch == plain.ch - ('a' - 'A');
  if (sameLetter) {
    return std::string(1, static_cast<char>(shift.ch));
  }
  if (shift.present) {
    label += static_cast<char>(shift.ch);
  }
  return label;
}

int Columns(int quarters) {
  return quarters * kCompactColumnsPerUnit / kQuartersPerUnit;
}

}  // namespace

CompactLayout LayOutCompact(const GuideKeyboard& keyboard) {
  CompactLayout layout;
  layout.lines = keyboard.m_rows;
  layout.columns = Columns(keyboard.m_widthQuarters);
  for (std::size_t i = 0; i < keyboard.m_keys.size(); ++i) {
    const GuideKey& key = keyboard.m_keys[i];
    const int column = Columns(key.place.left);
    // The width is the distance between two rounded edges, not a rounded width, so a key that
    // starts where this one ends begins at exactly that column, with no gap or overlap.
    const int width = Columns(key.place.left + key.place.width) - column;
    std::string label = Label(key);
    // At width 4 "Bksp" becomes "Bks". At width 0 the limit is -1, which max lifts to 0 before the
    // cast could make it a huge size.
    if (static_cast<int>(label.size()) > width - 1) {
      label.resize(static_cast<std::size_t>(std::max(width - 1, 0)));
    }
    layout.keys.push_back(
        {.line = key.place.row, .column = column, .width = width, .label = std::move(label)});
    if (key.place.lowerWidth > 0) {
      const int lowerColumn = Columns(key.place.lowerLeft);
      layout.extra.push_back(
          {.line = key.place.row + 1,
           .column = lowerColumn,
           .width = Columns(key.place.lowerLeft + key.place.lowerWidth) - lowerColumn,
           .label = {}});
      layout.extraOf.push_back(static_cast<int>(i));
    }
  }
  return layout;
}

}  // namespace pellimore
