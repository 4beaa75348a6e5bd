#pragma once

#include "settings/CommandLine.h"

namespace pellimore {

// Runs Pellimore in the terminal it was started from and returns the exit
// status for main(): 0 after a normal end, 1 when a start-up file is missing, 2 for a
// layout that fingers.txt does not have.
// `line` is the command line, read and answered (--help, --version, errors) already.
int RunTerminal(const CommandLine& line);

}  // namespace pellimore
