#include "keyboard/GuideKeyboard.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <string_view>

namespace pellimore {
namespace {

struct RoleName {
  std::string_view name;
  KeyRole role;
};

// The position names of the keys with a role of their own.
constexpr RoleName kRoleNames[] = {
    {"SPCE", KeyRole::kSpace}, {"LFSH", KeyRole::kLeftShift}, {"RTSH", KeyRole::kRightShift},
    {"RALT", KeyRole::kAltGr}, {"RTRN", KeyRole::kEnter},     {"BKSP", KeyRole::kBackspace},
};

// The keys at the ends of a row that a little finger strikes without printing anything,
// taking the finger of the nearest key that prints.
constexpr std::string_view kLeftEndKeys[] = {"TAB", "CAPS", "LFSH"};
constexpr std::string_view kRightEndKeys[] = {"BKSP", "RTRN", "RTSH"};

bool IsLeftHand(int finger) {
  return finger >= 0 && finger < kFirstRightFinger;
}

template <std::size_t N>
bool Holds(const std::string_view (&names)[N], std::string_view name) {
  return std::find(std::begin(names), std::end(names), name) != std::end(names);
}

}  // namespace

GuideKeyboard GuideKeyboard::Build(const CKeyboardGeometry& geometry,
                                   const KeyboardLayout& fingers) {
  GuideKeyboard keyboard;
  keyboard.m_layoutName = fingers.m_name;
  keyboard.m_fingers = fingers.m_fingers;
  keyboard.m_compose = geometry.m_compose;
  const LayoutKeys* layout = geometry.FindLayout(fingers.m_name);
  const Board* board = layout != nullptr ? geometry.FindBoard(layout->boardName) : nullptr;
  if (board == nullptr) {
    return keyboard;
  }
  keyboard.m_rows = board->rows;
  keyboard.m_widthQuarters = board->WidthQuarters();

  for (const BoardKey& place : board->keys) {
    GuideKey& key = keyboard.m_keys.emplace_back(GuideKey{.place = place});
    const auto roleName = std::find_if(std::begin(kRoleNames), std::end(kRoleNames),
                                       [&](const RoleName& r) { return r.name == place.name; });
    if (roleName != std::end(kRoleNames)) {
      key.role = roleName->role;
    }
    if (key.role == KeyRole::kSpace) {
      key.levels[0] = key.levels[1] = {.present = true, .dead = false, .ch = ' '};
    } else if (const auto found = layout->keys.find(place.name); found != layout->keys.end()) {
      key.levels = found->second;
      key.role = KeyRole::kCharacter;
    }
  }

  const std::string homeKeys = [&] {
    std::string home;
    for (const std::string& keys : fingers.m_fingers) {
      if (!keys.empty()) {
        home += keys.front();
      }
    }
    return home;
  }();
  for (GuideKey& key : keyboard.m_keys) {
    if (key.role == KeyRole::kSpace || key.role == KeyRole::kAltGr) {
      key.finger = kThumb;
      continue;
    }
    // A key belongs to the finger that strikes the first thing it prints.
    for (const KeySymbol& symbol : key.levels) {
      if (symbol.present) {
        key.finger = keyboard.FingerOf(symbol.ch);
        if (key.finger != kNoFinger) {
          break;
        }
      }
    }
    const KeySymbol& plain = key.levels[0];
    key.home = plain.present && !plain.dead &&
               homeKeys.find(static_cast<char>(plain.ch)) != std::string::npos;
  }
  // The keys at the ends of a row go to the finger of their nearest neighbour that prints.
  for (GuideKey& key : keyboard.m_keys) {
    const bool leftEnd = Holds(kLeftEndKeys, key.place.name);
    if (!leftEnd && !Holds(kRightEndKeys, key.place.name)) {
      continue;
    }
    int best = kNoFinger;
    int bestDistance = 0;
    for (const GuideKey& other : keyboard.m_keys) {
      if (other.place.row != key.place.row || other.role != KeyRole::kCharacter ||
          other.finger == kNoFinger || other.finger == kThumb) {
        continue;
      }
      const int distance = std::abs(other.place.left - key.place.left);
      if (best == kNoFinger || distance < bestDistance) {
        best = other.finger;
        bestDistance = distance;
      }
    }
    key.finger = best;
  }
  return keyboard;
}

int GuideKeyboard::FingerOf(unsigned char ch) const {
  if (ch == ' ') {
    return kThumb;
  }
  for (std::size_t i = 0; i < m_fingers.size(); ++i) {
    if (m_fingers[i].find(static_cast<char>(ch)) != std::string::npos) {
      return static_cast<int>(i) < kFingerLinesPerLayout ? static_cast<int>(i) : kNoFinger;
    }
  }
  for (const GuideKey& key : m_keys) {
    for (const KeySymbol& symbol : key.levels) {
      if (symbol.present && !symbol.dead && symbol.ch == ch && key.finger != kNoFinger) {
        return key.finger;
      }
    }
  }
  return kNoFinger;
}

int GuideKeyboard::FindRole(KeyRole role) const {
  for (std::size_t i = 0; i < m_keys.size(); ++i) {
    if (m_keys[i].role == role) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

KeyStroke GuideKeyboard::WithModifiers(int key, Level level, int finger) const {
  KeyStroke stroke{.key = key};
  if (level == Level::kShift || level == Level::kShiftAltGr) {
    // The Shift on the other hand; a key no finger strikes takes the left one, as the
    // right hand is the one that holds AltGr.
    stroke.shift = FindRole(IsLeftHand(finger) ? KeyRole::kRightShift : KeyRole::kLeftShift);
  }
  if (level == Level::kAltGr || level == Level::kShiftAltGr) {
    stroke.altGr = FindRole(KeyRole::kAltGr);
  }
  return stroke;
}

KeyStroke GuideKeyboard::DirectStroke(unsigned char ch, bool dead) const {
  for (int level = 0; level < kKeyLevels; ++level) {
    for (std::size_t i = 0; i < m_keys.size(); ++i) {
      const KeySymbol& symbol = m_keys[i].levels[static_cast<std::size_t>(level)];
      if (symbol.present && symbol.dead == dead && symbol.ch == ch) {
        const int finger = m_keys[i].finger != kNoFinger ? m_keys[i].finger : FingerOf(ch);
        return WithModifiers(static_cast<int>(i), static_cast<Level>(level), finger);
      }
    }
  }
  return {};
}

CharacterStrokes GuideKeyboard::StrokesFor(unsigned char ch) const {
  if (const KeyStroke direct = DirectStroke(ch, false); direct.key >= 0) {
    return {.made = true, .dead = {}, .stroke = direct, .deadChar = 0, .baseChar = 0};
  }
  // The dead keys in the order the table holds them; the first that makes the letter
  // from a base letter a key prints wins.
  for (const auto& [pair, result] : m_compose) {
    if (result != ch) {
      continue;
    }
    const KeyStroke dead = DirectStroke(pair.first, true);
    const KeyStroke base = dead.key >= 0 ? DirectStroke(pair.second, false) : KeyStroke{};
    if (base.key >= 0) {
      return {.made = true,
              .dead = dead,
              .stroke = base,
              .deadChar = pair.first,
              .baseChar = pair.second};
    }
  }
  // A dead key's own character: the dead key, then the space bar.
  if (const KeyStroke dead = DirectStroke(ch, true); dead.key >= 0) {
    const int space = FindRole(KeyRole::kSpace);
    if (space >= 0) {
      return {
          .made = true, .dead = dead, .stroke = {.key = space}, .deadChar = ch, .baseChar = ' '};
    }
  }
  return {};
}

}  // namespace pellimore
