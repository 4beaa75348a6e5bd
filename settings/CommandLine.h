#pragma once

// Core code: what the user asked for on the command line. Both front ends start from it;
// main() prints the help, the version or the usage error and ends with the status named
// here.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pellimore {

// The two programs that read this command line, each named by its own usage line, version
// and messages.
enum class Program {
  kPellimore,          // "pellimore": the window, or the terminal where none can be shown
  kPellimoreTerminal,  // "pellimore-terminal": the terminal front end alone
};

// "pellimore" or "pellimore-terminal".
const char* ProgramName(Program program);

enum class CommandLineAction {
  kRun,         // start the program
  kHelp,        // print HelpText() and end with kExitSuccess
  kVersion,     // print VersionText() and end with kExitSuccess
  kUsageError,  // print the error and UsageText() to standard error, end with kExitUsage
};

struct CommandLine {
  CommandLineAction action = CommandLineAction::kRun;
  Program program = Program::kPellimore;  // the program that was started
  bool terminal = false;                  // --terminal: the terminal front end
  std::string exercisePath;               // the FILE operand, as given; empty when none
  std::optional<std::string> layoutName;  // --layout NAME, as given (the locale's bytes)
  std::optional<std::string> profile;     // --profile NAME, as given
  std::string error;                      // kUsageError: what is wrong, for the user
};

// Reads the arguments that follow the program's name. Options may come in any order and
// before or after FILE; "--" ends the options. --help and --version win over everything
// else that is well formed, but an unknown option is an error even beside them.
CommandLine ParseCommandLine(const std::vector<std::string_view>& arguments,
                             Program program = Program::kPellimore);
CommandLine ParseCommandLine(int argc, const char* const* argv, Program program);

// "Usage: pellimore [OPTION]... [FILE]" and the pointer to --help, with the program's name.
std::string UsageText(Program program);
// The whole --help page: options, the files read and where, and the exit statuses. The
// terminal's own program leaves out --terminal, which it takes but needs no more.
std::string HelpText(Program program);
// "Pellimore 1.1" (or "pellimore-terminal (Pellimore) 1.1") and the maker.
std::string VersionText(Program program);

// Prints the help or the version to standard output, or the error and the usage to
// standard error, each for line.program, and gives the status to end with; nothing for
// kRun.
std::optional<int> AnswerCommandLine(const CommandLine& line);

// The index in `names` (the layouts of fingers.txt, Windows-1252 bytes) of the layout named
// on the command line (UTF-8, as the terminal spells it), or -1 when there is none. A name
// spelt exactly wins; otherwise the one name that matches in any case ("uk" for "UK"), and
// none when two or more do.
int FindLayoutNamed(const std::vector<std::string>& names, std::string_view wanted);
// What the user is told when FindLayoutNamed finds nothing: the name, and the layouts it
// could mean when it matches several in other cases, else all the layouts there are.
std::string UnknownLayoutError(const std::vector<std::string>& names, std::string_view wanted);

// The exit statuses of the program, as --help and the manual page list them.
// (1, kImportantFileMissingStatus, when a start-up file cannot be read or the terminal
// cannot be used.)
inline constexpr int kExitSuccess = 0;
// The command line is wrong: an unknown option, an option without its value, two files,
// or a layout that fingers.txt does not have.
inline constexpr int kExitUsage = 2;

}  // namespace pellimore
