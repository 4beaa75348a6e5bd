#pragma once

#include <cstdint>
#include <string>

#include "platform/ThreadMessages.h"
#include "settings/KeyboardLayouts.h"
#include "settings/Settings.h"

namespace pellimore {

// What lives as long as the terminal program: the settings and layouts read at start-up,
// the folder of the exercises, the names, and the companion that announced itself.
struct TerminalApp {
  CSettings settings;
  CKeyboardLayouts layouts;
  std::string exercisesFolder;
  std::string userExercisesFolder;  // listed after exercisesFolder; empty: none
  std::string exerciseName;         // as listed on the choice screen (file system bytes)
  std::string userName;             // UTF-8, as the system spells it
  std::uint32_t companionThreadId = 0;
  ThreadMessageReceiver receiver;
};

}  // namespace pellimore
