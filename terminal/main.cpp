#include "terminal/TerminalMain.h"

int main(int argc, char** argv) {
  return pellimore::RunTerminal(argc, argv);
}
