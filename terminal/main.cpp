/*
 * Parses the command line, returns the exit status when that alone gives an answer, and otherwise
 * runs the terminal program.
 */
#include <optional>

#include "settings/CommandLine.h"
#include "terminal/TerminalMain.h"

int main(int argc, char** argv) {
  const pellimore::CommandLine line =
      pellimore::ParseCommandLine(argc, argv, pellimore::Program::kPellimoreTerminal);
  if (const std::optional<int> status = pellimore::AnswerCommandLine(line)) {
    return *status;
  }
  return pellimore::RunTerminal(line);
}
