#pragma once

// A small keyboard for the guide's tests: few keys, but every kind the rules tell apart
// (plain, Shift on either hand, AltGr, Shift+AltGr, dead keys, a two-row Enter).

#include <string>

#include "keyboard/GuideKeyboard.h"
#include "keyboard/KeyboardGeometry.h"
#include "settings/KeyboardLayouts.h"

namespace pellimore::test_support {

// Key indices on the board below, in board order.
enum MiniKey {
  kTLDE,
  kAE01,
  kBKSP,
  kAD01,
  kAD02,
  kRTRN,
  kAC01,
  kAC02,
  kAC03,
  kLFSH,
  kAB01,
  kAB02,
  kRTSH,
  kSPCE,
  kRALT,
};

inline const char* const kMiniKeyboards =
    "board:Mini\n"
    "row:TLDE AE01 BKSP/2\n"
    "row:AD01 AD02 RTRN/2\n"
    "row:AC01 AC02 AC03 RTRN\n"
    "row:LFSH AB01 AB02 RTSH\n"
    "row:SPCE/3 RALT\n"
    "layout:Mini:Mini\n"
    "key:TLDE dead^ 1\n"
    "key:AE01 2 \" \xB2\n"
    "key:AD01 q Q @\n"
    "key:AD02 e E \x80\n"
    "key:AC01 a A \xE6 \xC6\n"
    "key:AC02 s S\n"
    "key:AC03 j J\n"
    "key:AB01 k K\n"
    "key:AB02 dead\xB4 dead`\n"
    "dead:\xB4 e\xE9 E\xC9\n"
    "dead:^ e\xEA\n";

// The fingers of the Mini layout, as fingers.txt would give them: the left hand has a, s
// and e; the right hand j, k and the dead keys; \xFC (u umlaut) is on a finger but no key.
inline KeyboardLayout MiniFingers() {
  KeyboardLayout layout;
  layout.m_name = "Mini";
  layout.m_fingers = {"aqAQ^1@\xE6\xC6",
                      "s2S\"\xB2",
                      "e\xE9\xC9\xEA"
                      "E\x80",
                      "",
                      "jJ\xFC",
                      "kK\xB4`",
                      "",
                      "",
                      ""};
  return layout;
}

inline GuideKeyboard MiniKeyboard() {
  CKeyboardGeometry geometry;
  geometry.Parse(kMiniKeyboards);
  return GuideKeyboard::Build(geometry, MiniFingers());
}

}  // namespace pellimore::test_support
