#pragma once

// Core code: what the user asked for on the command line. Both front ends start from it;
// main() prints the help, the version or the usage error and ends with the status named
// here.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pellimore {

enum class CommandLineAction {
  kRun,         // start the program
  kHelp,        // print HelpText() and end with kExitSuccess
  kVersion,     // print VersionText() and end with kExitSuccess
  kUsageError,  // print the error and UsageText() to standard error, end with kExitUsage
};

struct CommandLine {
  CommandLineAction action = CommandLineAction::kRun;
  bool terminal = false;                  // --terminal: the terminal front end
  std::string exercisePath;               // the FILE operand, as given; empty when none
  std::optional<std::string> layoutName;  // --layout NAME, as given (the locale's bytes)
  std::string error;                      // kUsageError: what is wrong, for the user
};

// Reads the arguments that follow the program's name. Options may come in any order and
// before or after FILE; "--" ends the options. --help and --version win over everything
// else that is well formed, but an unknown option is an error even beside them.
CommandLine ParseCommandLine(const std::vector<std::string_view>& arguments);
CommandLine ParseCommandLine(int argc, const char* const* argv);

// "Usage: pellimore [OPTION]... [FILE]" and the pointer to --help.
std::string UsageText();
// The whole --help page: options, the files read and where, and the exit statuses.
std::string HelpText();
// "Pellimore 1.1" and the maker.
std::string VersionText();

// Prints the help or the version to standard output, or the error and the usage to
// standard error, and gives the status to end with; nothing for kRun.
std::optional<int> AnswerCommandLine(const CommandLine& line);

// The index in `names` (the layouts of fingers.txt, Windows-1252 bytes) of the layout named
// on the command line (UTF-8, as the terminal spells it), or -1 when there is none.
int FindLayoutNamed(const std::vector<std::string>& names, std::string_view wanted);
// What the user is told when FindLayoutNamed finds nothing: the name and the layouts there are.
std::string UnknownLayoutError(const std::vector<std::string>& names, std::string_view wanted);

// The exit statuses of the program, as --help and the manual page list them.
// (1, kImportantFileMissingStatus, when a start-up file cannot be read or the terminal
// cannot be used.)
inline constexpr int kExitSuccess = 0;
// The command line is wrong: an unknown option, an option without its value, two files,
// or a layout that fingers.txt does not have.
inline constexpr int kExitUsage = 2;

}  // namespace pellimore
