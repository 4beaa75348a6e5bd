/*
 * Turns the program's arguments into one CommandLine value, and that value into printed text and
 * an exit status. ParseCommandLine lets ParseArguments do the reading, which stops at the first
 * fault, and then adds the program; AnswerCommandLine prints what the resulting action asks for,
 * or gives nothing when the program is to run. A layout name is only stored during parsing.
 * FindLayoutNamed looks it up later among the names its caller passes, and UnknownLayoutError
 * explains a failed lookup by the same matching.
 */
#include "settings/CommandLine.h"

#include <algorithm>
#include <cstdio>
#include <numeric>

#include "platform/CodePage.h"
#include "platform/Translate.h"

namespace pellimore {
namespace {

constexpr std::string_view kHelpOption = "--help";
constexpr std::string_view kShortHelpOption = "-h";
constexpr std::string_view kVersionOption = "--version";
constexpr std::string_view kShortVersionOption = "-V";
constexpr std::string_view kTerminalOption = "--terminal";
constexpr std::string_view kLayoutOption = "--layout";
// The '=' belongs to the prefix, so "--layouts" does not match and ends as an unknown option; the
// length of the prefix is also where the value starts.
constexpr std::string_view kLayoutWithValue = "--layout=";
constexpr std::string_view kProfileOption = "--profile";
constexpr std::string_view kProfileWithValue = "--profile=";
constexpr std::string_view kEndOfOptions = "--";

#ifndef PELLIMORE_VERSION
#error "the build names the version in PELLIMORE_VERSION"
#endif

// Starts from a fresh CommandLine, so whatever was parsed before the fault is dropped. The program
// is still the default here; ParseCommandLine sets it.
CommandLine UsageError(std::string error) {
  CommandLine wrong;
  wrong.action = CommandLineAction::kUsageError;
  wrong.error = std::move(error);
  return wrong;
}

// An argument that looks like an option: "-" alone is a file name, as for most programs.
bool IsOption(std::string_view argument) {
  // The size test also keeps front() off an empty argument, which therefore counts as a file name.
  return argument.size() > 1 && argument.front() == '-';
}

// Compares byte by byte, which is enough because a Windows-1252 character is one byte. The sizes
// must be compared first: std::equal takes no end for b and would read past a shorter one.
bool SameInAnyCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           // Where char is signed, bytes from 0x80 up are negative; the casts make them 128 to
           // 255.
           return Cp1252SmallLetter(static_cast<unsigned char>(x)) ==
                  Cp1252SmallLetter(static_cast<unsigned char>(y));
         });
}

// The indexes of the names that are `wanted` in some case, `wanted` in Windows-1252 bytes.
std::vector<std::size_t> MatchesInAnyCase(const std::vector<std::string>& names,
                                          std::string_view wanted) {
  std::vector<std::size_t> matches;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (SameInAnyCase(names[i], wanted)) {
      matches.push_back(i);
    }
  }
  return matches;
}

// "'A', 'B', 'C'" for the user, in UTF-8.
std::string QuotedList(const std::vector<std::string>& names,
                       const std::vector<std::size_t>& which) {
  std::string list;
  for (std::size_t i = 0; i < which.size(); ++i) {
    // Each index must be valid in `names`. For the names UK, US and Dvorak, the indexes 0 and 2
    // give "'UK', 'Dvorak'".
    list += (i == 0 ? "'" : ", '") + Cp1252ToUtf8(names[which[i]]) + "'";
  }
  return list;
}

CommandLine ParseArguments(const std::vector<std::string_view>& arguments) {
  CommandLine line;
  bool help = false;
  bool version = false;
  // Kept apart from exercisePath because an empty argument is a FILE too: after it the path is
  // still empty, yet a second file must be refused.
  bool haveFile = false;
  bool optionsEnded = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string_view argument = arguments[i];
    // Testing optionsEnded first makes everything after "--" a file, even another "--".
    if (optionsEnded || !IsOption(argument)) {
      if (haveFile) {
        return UsageError(
            FillIn(Translate("only one exercise file can be named, not also '%s'"), {argument}));
      }
      haveFile = true;
      line.exercisePath = argument;
      continue;
    }
    if (argument == kEndOfOptions) {
      optionsEnded = true;
    } else if (argument == kHelpOption || argument == kShortHelpOption) {
      help = true;
    } else if (argument == kVersionOption || argument == kShortVersionOption) {
      version = true;
    } else if (argument == kTerminalOption) {
      line.terminal = true;
    } else if (argument == kLayoutOption || argument.starts_with(kLayoutWithValue)) {
      std::string_view name;
      if (argument != kLayoutOption) {
        name = argument.substr(kLayoutWithValue.size());
      } else if (i + 1 < arguments.size()) {
        // Takes the next argument whatever it looks like and steps the loop past it: "--layout
        // --help" asks for a layout called "--help" and shows no help.
        name = arguments[++i];
      }
      // Reached with an empty name by "--layout=", by "--layout" as the last argument and by
      // "--layout" before an empty one.
      if (name.empty()) {
        return UsageError(Translate("option '--layout' needs the name of a keyboard layout"));
      }
      // Copied, as `name` only views the caller's text. When the option is repeated, the last name
      // wins.
      line.layoutName = std::string(name);
    } else if (argument == kProfileOption || argument.starts_with(kProfileWithValue)) {
      // Read as for --layout: the value follows '=' or is the whole next argument, and an empty
      // one is an error.
      std::string_view name;
      if (argument != kProfileOption) {
        name = argument.substr(kProfileWithValue.size());
      } else if (i + 1 < arguments.size()) {
        name = arguments[++i];
      }
      if (name.empty()) {
        return UsageError(Translate("option '--profile' needs the name of a profile"));
      }
      line.profile = std::string(name);
    } else {
      // Options are compared whole, so short ones cannot be joined: "-hV" ends here.
      return UsageError(FillIn(Translate("unknown option '%s'"), {argument}));
    }
  }
  // Decided after the loop, so that a fault further along still returns its error. With both
  // options given, help wins.
  if (help) {
    line.action = CommandLineAction::kHelp;
  } else if (version) {
    line.action = CommandLineAction::kVersion;
  }
  return line;
}

}  // namespace

const char* ProgramName(Program program) {
  return program == Program::kPellimoreTerminal ? "pellimore-terminal" : "pellimore";
}

CommandLine ParseCommandLine(const std::vector<std::string_view>& arguments, Program program) {
  CommandLine line = ParseArguments(arguments);
  // Set after parsing so that a usage error carries it too; AnswerCommandLine names the program
  // from it.
  line.program = program;
  return line;
}

CommandLine ParseCommandLine(int argc, const char* const* argv, Program program) {
  std::vector<std::string_view> arguments;
  // Starts at 1 to pass over the program's own name. The views point into argv, which need only
  // last for this call because ParseArguments copies what it keeps.
  for (int i = 1; i < argc; ++i) {
    arguments.emplace_back(argv[i]);
  }
  return ParseCommandLine(arguments, program);
}

std::string UsageText(Program program) {
  const std::string_view name = ProgramName(program);
  return FillIn(Translate("Usage: %s [OPTION]... [FILE]\n"
                          "Try '%s --help' for more information.\n"),
                {name, name});
}

std::string HelpText(Program program) {
  const bool window = program == Program::kPellimore;
  std::string text = FillIn(Translate("Usage: %s [OPTION]... [FILE]\n"), {ProgramName(program)});
  // TRANSLATORS: --help keeps its lines shorter than 80 columns, and the options and
  // names of files as they are.
  text += Translate(
      "Pellimore, a typing tutor: type an exercise, see your speed and accuracy and\n"
      "which keys went wrong, and get drills for those keys.\n"
      "\n"
      "With FILE, the start wizard opens with that exercise selected, so that the\n"
      "keyboard layout can still be chosen.\n"
      "\n");
  // TRANSLATORS: the explanations of the options start in column 18.
  text += Translate(
      "  --layout NAME, --layout=NAME\n"
      "                 select the keyboard layout NAME of fingers.txt, in any case\n");
  text += Translate(
      "  --profile NAME, --profile=NAME\n"
      "                 type as the learner NAME, with their own history and\n"
      "                 practice (made when new); by default your user name\n");
  if (window) {
    text +=
        Translate("  --terminal     run in this terminal, even where a window could be shown\n");
  }
  text += Translate(
      "  -h, --help     show this help and exit\n"
      "  -V, --version  show the version and exit\n"
      "  --             take what follows as the file, even if it begins with '-'\n"
      "\n");
  text += window ? Translate(
                       "Without a display (DISPLAY or WAYLAND_DISPLAY) Pellimore runs "
                       "in the terminal.\n")
                 : Translate(
                       "It runs Pellimore in this terminal, as 'pellimore --terminal' "
                       "does.\n");
  // The statuses are written out by hand and must agree with kExitSuccess,
  // kImportantFileMissingStatus and kExitUsage.
  text += Translate(
      "\n"
      "Files:\n"
      "  config.txt, fingers.txt and keyboards.txt are read from\n"
      "  $XDG_CONFIG_HOME/pellimore/ (~/.config/pellimore/) when they are there,\n"
      "  else the bundled ones beside the program. The exercises of\n"
      "  $XDG_DATA_HOME/pellimore/exercises/ (~/.local/share/pellimore/exercises/)\n"
      "  are listed after the bundled ones; one with the name of a bundled exercise\n"
      "  takes its place. The history of ended exercises is\n"
      "  $XDG_DATA_HOME/pellimore/history.sqlite, and that of another profile\n"
      "  $XDG_DATA_HOME/pellimore/profiles/NAME/history.sqlite.\n"
      "\n"
      "Exit status:\n"
      "  0  the program ended normally, or after --help or --version\n"
      "  1  config.txt or fingers.txt could not be read, or the terminal cannot be used\n"
      "  2  the command line is wrong: an unknown option, an option without its\n"
      "     value, two files, or a layout that fingers.txt does not have\n");
  return text;
}

std::string VersionText(Program program) {
  // The terminal's own program says whose it is, as programs of a package do.
  const std::string name = program == Program::kPellimore
                               ? "Pellimore"
                               : ProgramName(program) + std::string(" (Pellimore)");
  // PELLIMORE_VERSION has to be a string literal, since it is joined to its neighbours by standing
  // between them.
  return name + " " PELLIMORE_VERSION "\nBrackenfold\n";
}

std::optional<int> AnswerCommandLine(const CommandLine& line) {
  switch (line.action) {
    case CommandLineAction::kHelp:
      std::fputs(HelpText(line.program).c_str(), stdout);
      return kExitSuccess;
    case CommandLineAction::kVersion:
      std::fputs(VersionText(line.program).c_str(), stdout);
      return kExitSuccess;
    case CommandLineAction::kUsageError:
      // The error is an argument and not the format, so a '%' in what the user typed is printed as
      // it is.
      std::fprintf(stderr, "%s: %s\n%s", ProgramName(line.program), line.error.c_str(),
                   UsageText(line.program).c_str());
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
  // Goes first so that an exact spelling settles a name that others share in another case. With
  // "UK" and "Uk" listed, "UK" gives 0, while "uk" matches both below and gives -1.
  if (const auto exact = std::find(names.begin(), names.end(), bytes); exact != names.end()) {
    return static_cast<int>(exact - names.begin());
  }
  const std::vector<std::size_t> matches = MatchesInAnyCase(names, bytes);
  return matches.size() == 1 ? static_cast<int>(matches.front()) : -1;
}

// Expects that FindLayoutNamed has just given -1 for the same arguments; it does not look for an
// exact match itself.
std::string UnknownLayoutError(const std::vector<std::string>& names, std::string_view wanted) {
  if (names.empty()) {
    return FillIn(Translate("fingers.txt has no keyboard layout '%s' (it has none)"), {wanted});
  }
  // Decoded as in FindLayoutNamed, so the matches are the same ones. The message itself takes
  // `wanted` undecoded, in UTF-8 like the names from QuotedList.
  const std::vector<std::size_t> matches = MatchesInAnyCase(names, DecodeFileText(wanted));
  if (matches.size() > 1) {
    // TRANSLATORS: the second %s is a list of layouts, each in quotes.
    return FillIn(Translate("the keyboard layout '%s' could be any of %s; name one as "
                            "fingers.txt spells it"),
                  {wanted, QuotedList(names, matches)});
  }
  std::vector<std::size_t> all(names.size());
  // Fills in 0, 1, 2 and so on, so that QuotedList shows every layout in table order.
  std::iota(all.begin(), all.end(), std::size_t{0});
  // TRANSLATORS: the second %s is a list of layouts, each in quotes.
  return FillIn(Translate("fingers.txt has no keyboard layout '%s'; its layouts are: %s"),
                {wanted, QuotedList(names, all)});
}

}  // namespace pellimore
