#pragma once

#include <span>

#include "terminal/EventSource.h"

namespace pellimore {

// One line of a screen's help: the keys, and what they do there (marked with N_()), both
// UTF-8. The keys stand as the keyboard labels them; where they are words instead ("a
// number") they are marked with N_() too and translated.
struct KeyHelp {
  const char* keys;
  const char* meaning;
  bool keysAreWords = false;
};

// The key that opens a screen's help on every screen; `?` does as well, except where it is
// typed (the typing screen, a file name).
inline constexpr wint_t kHelpKey = KEY_F(1);

// True for the keys that open the help on a screen where `?` types nothing.
bool IsHelpKey(const Event& event);

// The keys of the screen `title` (marked with N_()) on a screen of their own, followed by the
// keys that work everywhere; returns at the next key or click.
void ShowHelpScreen(EventSource& events, const char* title, std::span<const KeyHelp> keys);

}  // namespace pellimore
