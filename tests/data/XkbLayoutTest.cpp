// Checks the shipped keyboard layouts against the X keyboard database, compiled with
// libxkbcommon: every character of Windows-1252 that a layout's keys type at any shift
// level, AltGr included, is listed on the finger that strikes it, and so is each dead key's
// own symbol (the dead key struck twice) and each letter that a dead key makes, on the
// finger of its base letter, the key struck last. Nothing is listed that the keyboard does
// not type. Left out on purpose: characters without a Windows-1252 byte, the no-break space
// and the soft hyphen, which show nothing to aim at, what a dead key makes of a key other
// than a letter (a superscript digit), and what the Compose key makes.

#include <gtest/gtest.h>
#include <xkbcommon/xkbcommon-compose.h>
#include <xkbcommon/xkbcommon.h>

#include <initializer_list>
#include <map>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/CodePage.h"
#include "settings/KeyboardLayouts.h"
#include "tests/data/ShippedFiles.h"

namespace pellimore {
namespace {

// The touch-typing finger of each key of the main block, by its XKB name, counted left
// little (0) to right little (7).
const std::map<std::string_view, int> kFingerOfKey = {
    {"TLDE", 0}, {"AE01", 0}, {"AD01", 0}, {"AC01", 0}, {"LSGT", 0}, {"AB01", 0}, {"AE02", 1},
    {"AD02", 1}, {"AC02", 1}, {"AB02", 1}, {"AE03", 2}, {"AD03", 2}, {"AC03", 2}, {"AB03", 2},
    {"AE04", 3}, {"AE05", 3}, {"AD04", 3}, {"AD05", 3}, {"AC04", 3}, {"AC05", 3}, {"AB04", 3},
    {"AB05", 3}, {"AE06", 4}, {"AE07", 4}, {"AD06", 4}, {"AD07", 4}, {"AC06", 4}, {"AC07", 4},
    {"AB06", 4}, {"AB07", 4}, {"AE08", 5}, {"AD08", 5}, {"AC08", 5}, {"AB08", 5}, {"AE09", 6},
    {"AD09", 6}, {"AC09", 6}, {"AB09", 6}, {"AE10", 7}, {"AE11", 7}, {"AE12", 7}, {"AD10", 7},
    {"AD11", 7}, {"AD12", 7}, {"AC10", 7}, {"AC11", 7}, {"BKSL", 7}, {"AB10", 7},
};

struct XkbCase {
  const char* name;    // the layout's name in fingers.txt
  const char* model;   // pc104 for the keyboards without the key left of Z
  const char* layout;  // the layout and variant in the X keyboard database
  const char* variant;
};

void PrintTo(const XkbCase& c, std::ostream* out) {
  *out << c.name;
}

const XkbCase kXkbLayouts[] = {
    {.name = "US QWERTY", .model = "pc104", .layout = "us", .variant = ""},
    {.name = "UK QWERTY", .model = "pc105", .layout = "gb", .variant = "extd"},
    {.name = "US Dvorak", .model = "pc104", .layout = "us", .variant = "dvorak"},
    {.name = "Colemak", .model = "pc104", .layout = "us", .variant = "colemak"},
    {.name = "French AZERTY", .model = "pc105", .layout = "fr", .variant = ""},
    {.name = "German QWERTZ", .model = "pc105", .layout = "de", .variant = ""},
    {.name = "Spanish QWERTY", .model = "pc105", .layout = "es", .variant = ""},
};

template <typename T, void (*Free)(T*)>
struct Deleter {
  void operator()(T* p) const { Free(p); }
};
using Context = std::unique_ptr<xkb_context, Deleter<xkb_context, xkb_context_unref>>;
using Keymap = std::unique_ptr<xkb_keymap, Deleter<xkb_keymap, xkb_keymap_unref>>;
using ComposeTable =
    std::unique_ptr<xkb_compose_table, Deleter<xkb_compose_table, xkb_compose_table_unref>>;
using ComposeState =
    std::unique_ptr<xkb_compose_state, Deleter<xkb_compose_state, xkb_compose_state_unref>>;

std::string Shown(unsigned char byte) {
  return Cp1252ToUtf8(std::string(1, static_cast<char>(byte))) + " (" + std::to_string(byte) + ")";
}

// The Windows-1252 byte of a UTF-8 text of one character; -1 for any other text.
int ByteOfUtf8(std::string_view utf8) {
  char32_t ch = 0;
  if (utf8.empty() || DecodeUtf8Char(utf8, ch) != utf8.size()) {
    return -1;
  }
  return UnicodeToCp1252(ch);
}

// A character that a layout should list: printable, not a space, not a control.
bool IsListable(int byte) {
  return byte > ' ' && byte != 0x7F && byte != 0xA0 && byte != 0xAD;
}

bool IsLetter(int byte) {
  return (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
         (byte >= 0xC0 && byte != 0xD7 && byte != 0xF7) || byte == 0x8A || byte == 0x8C ||
         byte == 0x8E || byte == 0x9A || byte == 0x9C || byte == 0x9E || byte == 0x9F;
}

// What the keyboard types, character by character, with the fingers that strike it.
using FingersOf = std::map<unsigned char, std::set<int>>;

class XkbKeyboard {
 public:
  explicit XkbKeyboard(const XkbCase& c) {
    context_.reset(xkb_context_new(XKB_CONTEXT_NO_FLAGS));
    if (!context_) {
      return;
    }
    const xkb_rule_names names = {.rules = "evdev",
                                  .model = c.model,
                                  .layout = c.layout,
                                  .variant = c.variant,
                                  .options = ""};
    keymap_.reset(xkb_keymap_new_from_names(context_.get(), &names, XKB_KEYMAP_COMPILE_NO_FLAGS));
    isoKey_ = std::string_view(c.model) != "pc104";
    compose_.reset(xkb_compose_table_new_from_locale(context_.get(), "en_US.UTF-8",
                                                     XKB_COMPOSE_COMPILE_NO_FLAGS));
  }

  bool ok() const { return keymap_ && compose_; }

  FingersOf Characters() const {
    FingersOf typed;
    std::vector<xkb_keysym_t> deadKeys;
    std::vector<std::pair<xkb_keysym_t, int>> letters;
    for (const auto& [name, finger] : kFingerOfKey) {
      const xkb_keycode_t key = xkb_keymap_key_by_name(keymap_.get(), std::string(name).c_str());
      // The ISO key left of Z exists in the keycodes of every model, but not on the
      // keyboards of 104 keys.
      if (key == XKB_KEYCODE_INVALID || (name == "LSGT" && !isoKey_)) {
        continue;
      }
      const xkb_level_index_t levels = xkb_keymap_num_levels_for_key(keymap_.get(), key, 0);
      for (xkb_level_index_t level = 0; level < levels; ++level) {
        const xkb_keysym_t* syms = nullptr;
        const int count = xkb_keymap_key_get_syms_by_level(keymap_.get(), key, 0, level, &syms);
        for (int i = 0; i < count; ++i) {
          if (IsDead(syms[i])) {
            deadKeys.push_back(syms[i]);
            // The dead key's own symbol is what it makes when it is struck twice.
            Add(typed, Compose({syms[i], syms[i]}), finger);
            continue;
          }
          const int byte = UnicodeToCp1252(static_cast<char32_t>(xkb_keysym_to_utf32(syms[i])));
          Add(typed, byte, finger);
          if (IsLetter(byte)) {
            letters.emplace_back(syms[i], finger);
          }
        }
      }
    }
    for (const xkb_keysym_t dead : deadKeys) {
      for (const auto& [letter, finger] : letters) {
        const int byte = Compose({dead, letter});
        if (IsLetter(byte)) {
          Add(typed, byte, finger);
        }
      }
    }
    return typed;
  }

 private:
  static void Add(FingersOf& typed, int byte, int finger) {
    if (byte >= 0 && IsListable(byte)) {
      typed[static_cast<unsigned char>(byte)].insert(finger);
    }
  }

  bool IsDead(xkb_keysym_t sym) const {
    ComposeState state(xkb_compose_state_new(compose_.get(), XKB_COMPOSE_STATE_NO_FLAGS));
    xkb_compose_state_feed(state.get(), sym);
    return xkb_compose_state_get_status(state.get()) == XKB_COMPOSE_COMPOSING;
  }

  // The Windows-1252 byte that the keys compose to; -1 when they compose nothing that has one.
  int Compose(std::initializer_list<xkb_keysym_t> syms) const {
    ComposeState state(xkb_compose_state_new(compose_.get(), XKB_COMPOSE_STATE_NO_FLAGS));
    for (const xkb_keysym_t sym : syms) {
      xkb_compose_state_feed(state.get(), sym);
    }
    if (xkb_compose_state_get_status(state.get()) != XKB_COMPOSE_COMPOSED) {
      return -1;
    }
    char utf8[64] = {};
    xkb_compose_state_get_utf8(state.get(), utf8, sizeof utf8);
    return ByteOfUtf8(utf8);
  }

  Context context_;
  bool isoKey_ = true;
  Keymap keymap_;
  ComposeTable compose_;
};

class ShippedLayoutAgainstXkb : public ::testing::TestWithParam<XkbCase> {};

TEST_P(ShippedLayoutAgainstXkb, ListsWhatTheKeyboardTypesOnTheFingerThatTypesIt) {
  const XkbCase& c = GetParam();
  const XkbKeyboard keyboard(c);
  ASSERT_TRUE(keyboard.ok()) << "the X keyboard database does not compile " << c.layout << "("
                             << c.variant << ")";
  const FingersOf typed = keyboard.Characters();
  ASSERT_FALSE(typed.empty());

  CKeyboardLayouts layouts;
  ASSERT_TRUE(layouts.Load(test_support::kLayoutsFile).ok());
  const KeyboardLayout* layout = nullptr;
  for (const KeyboardLayout& entry : layouts.m_entries) {
    if (entry.m_name == c.name) {
      layout = &entry;
    }
  }
  ASSERT_NE(layout, nullptr) << c.name;
  std::map<unsigned char, int> listed;
  for (int finger = 0; finger < kFingerLinesPerLayout; ++finger) {
    for (const char ch : layout->m_fingers[finger]) {
      listed.emplace(static_cast<unsigned char>(ch), finger);
    }
  }
  for (const auto& [byte, fingers] : typed) {
    const auto at = listed.find(byte);
    if (at == listed.end()) {
      ADD_FAILURE() << Shown(byte) << " is typed on finger " << *fingers.begin() + 1
                    << " but not listed";
    } else {
      EXPECT_EQ(fingers.count(at->second), 1u)
          << Shown(byte) << " is listed on finger " << at->second + 1 << " but typed on finger "
          << *fingers.begin() + 1;
    }
  }
  for (const auto& [byte, finger] : listed) {
    EXPECT_EQ(typed.count(byte), 1u) << Shown(byte) << " is listed on finger " << finger + 1
                                     << " but the keyboard does not type it";
  }
}

INSTANTIATE_TEST_SUITE_P(Keyboards, ShippedLayoutAgainstXkb, ::testing::ValuesIn(kXkbLayouts),
                         [](const ::testing::TestParamInfo<XkbCase>& info) {
                           return test_support::Identifier(info.param.name);
                         });

}  // namespace
}  // namespace pellimore
