/*
 * Sets up translation, then lets the command line either end the program or start the terminal.
 */
#include <optional>

#include "platform/Paths.h"
#include "settings/CommandLine.h"
#include "settings/Language.h"
#include "terminal/TerminalMain.h"

int main(int argc, char** argv) {
  pellimore::StartProgramTranslation(pellimore::ExecutableFolder());
  const pellimore::CommandLine line =
      pellimore::ParseCommandLine(argc, argv, pellimore::Program::kPellimoreTerminal);
  // Tests presence, not value: a status of 0 also exits here.
  if (const std::optional<int> status = pellimore::AnswerCommandLine(line)) {
    return *status;
  }
  return pellimore::RunTerminal(line);
}
