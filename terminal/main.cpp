#include <optional>

#include "settings/CommandLine.h"
#include "terminal/TerminalMain.h"

int main(int argc, char** argv) {
  if (const std::optional<int> status =
          pellimore::AnswerCommandLine(pellimore::ParseCommandLine(argc, argv))) {
    return *status;
  }
  return pellimore::RunTerminal(argc, argv);
}
