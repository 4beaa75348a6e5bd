#include "settings/CommandLine.h"

#include <cstdio>

#include "platform/CodePage.h"

namespace pellimore {
namespace {

constexpr std::string_view kHelpOption = "--help";
constexpr std::string_view kShortHelpOption = "-h";
constexpr std::string_view kVersionOption = "--version";
constexpr std::string_view kTerminalOption = "--terminal";
constexpr std::string_view kLayoutOption = "--layout";
constexpr std::string_view kLayoutWithValue = "--layout=";
constexpr std::string_view kEndOfOptions = "--";

#ifndef PELLIMORE_VERSION
#error "the build names the version in PELLIMORE_VERSION"
#endif

CommandLine UsageError(std::string error) {
  CommandLine wrong;
  wrong.action = CommandLineAction::kUsageError;
  wrong.error = std::move(error);
  return wrong;
}

// An argument that looks like an option: "-" alone is a file name, as for most programs.
bool IsOption(std::string_view argument) {
  return argument.size() > 1 && argument.front() == '-';
}

}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string_view>& arguments) {
  CommandLine line;
  bool help = false;
  bool version = false;
  bool haveFile = false;
  bool optionsEnded = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string_view argument = arguments[i];
    if (optionsEnded || !IsOption(argument)) {
      if (haveFile) {
        return UsageError("only one exercise file can be named, not also '" +
                          std::string(argument) + "'");
      }
      haveFile = true;
      line.exercisePath = argument;
      continue;
    }
    if (argument == kEndOfOptions) {
      optionsEnded = true;
    } else if (argument == kHelpOption || argument == kShortHelpOption) {
      help = true;
    } else if (argument == kVersionOption) {
      version = true;
    } else if (argument == kTerminalOption) {
      line.terminal = true;
    } else if (argument == kLayoutOption || argument.starts_with(kLayoutWithValue)) {
      std::string_view name;
      if (argument != kLayoutOption) {
        name = argument.substr(kLayoutWithValue.size());
      } else if (i + 1 < arguments.size()) {
        name = arguments[++i];
      }
      if (name.empty()) {
        return UsageError("option '--layout' needs the name of a keyboard layout");
      }
      line.layoutName = std::string(name);
    } else {
      return UsageError("unknown option '" + std::string(argument) + "'");
    }
  }
  if (help) {
    line.action = CommandLineAction::kHelp;
  } else if (version) {
    line.action = CommandLineAction::kVersion;
  }
  return line;
}

CommandLine ParseCommandLine(int argc, const char* const* argv) {
  std::vector<std::string_view> arguments;
  for (int i = 1; i < argc; ++i) {
    arguments.emplace_back(argv[i]);
  }
  return ParseCommandLine(arguments);
}

std::string UsageText() {
  return "Usage: pellimore [OPTION]... [FILE]\n"
         "Try 'pellimore --help' for more information.\n";
}

std::string HelpText() {
  return "Usage: pellimore [OPTION]... [FILE]\n"
         "Pellimore, a typing tutor: type an exercise, see your speed and accuracy and\n"
         "which keys went wrong, and get drills for those keys.\n"
         "\n"
         "With FILE, the start wizard opens with that exercise selected, so that the\n"
         "keyboard layout can still be chosen.\n"
         "\n"
         "  --layout NAME  select the keyboard layout NAME of fingers.txt\n"
         "  --terminal     run in this terminal, even where a window could be shown\n"
         "  -h, --help     show this help and exit\n"
         "  --version      show the version and exit\n"
         "\n"
         "Without a display (DISPLAY or WAYLAND_DISPLAY) Pellimore runs in the terminal.\n"
         "\n"
         "Files:\n"
         "  config.txt, fingers.txt and keyboards.txt are read from\n"
         "  $XDG_CONFIG_HOME/pellimore/ (~/.config/pellimore/) when they are there,\n"
         "  else the bundled ones beside the program. The exercises of\n"
         "  $XDG_DATA_HOME/pellimore/exercises/ (~/.local/share/pellimore/exercises/)\n"
         "  are listed after the bundled ones; one with the name of a bundled exercise\n"
         "  takes its place. The history of ended exercises is\n"
         "  $XDG_DATA_HOME/pellimore/history.sqlite.\n"
         "\n"
         "Exit status:\n"
         "  0  the program ended normally, or after --help or --version\n"
         "  1  config.txt or fingers.txt could not be read, or the terminal cannot be used\n"
         "  2  the command line is wrong: an unknown option, an option without its\n"
         "     value, two files, or a layout that fingers.txt does not have\n";
}

std::string VersionText() {
  return "Pellimore " PELLIMORE_VERSION "\nBrackenfold\n";
}

std::optional<int> AnswerCommandLine(const CommandLine& line) {
  switch (line.action) {
    case CommandLineAction::kHelp:
      std::fputs(HelpText().c_str(), stdout);
      return kExitSuccess;
    case CommandLineAction::kVersion:
      std::fputs(VersionText().c_str(), stdout);
      return kExitSuccess;
    case CommandLineAction::kUsageError:
      std::fprintf(stderr, "pellimore: %s\n%s", line.error.c_str(), UsageText().c_str());
      return kExitUsage;
    case CommandLineAction::kRun:
      break;
  }
  return std::nullopt;
}

int FindLayoutNamed(const std::vector<std::string>& names, std::string_view wanted) {
  // The names of fingers.txt are Windows-1252 once read; the command line is UTF-8, and is
  // brought to the same bytes by the rule for file text.
  const std::string bytes = DecodeFileText(wanted);
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (names[i] == bytes) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

std::string UnknownLayoutError(const std::vector<std::string>& names, std::string_view wanted) {
  std::string error = "fingers.txt has no keyboard layout '" + std::string(wanted) + "'";
  if (names.empty()) {
    return error + " (it has none)";
  }
  error += "; its layouts are: ";
  for (std::size_t i = 0; i < names.size(); ++i) {
    error += (i == 0 ? "'" : ", '") + Cp1252ToUtf8(names[i]) + "'";
  }
  return error;
}

}  // namespace pellimore
