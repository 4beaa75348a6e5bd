#pragma once

namespace pellimore {

// Runs Pellimore in the terminal it was started from and returns the exit
// status for main(): 0 after a normal end, 1 when a start-up file is missing.
int RunTerminal(int argc, char** argv);

}  // namespace pellimore
