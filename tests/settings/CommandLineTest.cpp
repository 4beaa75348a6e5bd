/*
 * Checks how command line arguments become a CommandLine, what the help, usage, version and error
 * texts say, and how a layout name is looked up in a list. Arguments, names and the program go in
 * as plain values and results come back as values or text, so no window, layout file or settings
 * folder is needed. The parser's cases sit in one table that a single loop works through, while
 * the name lookups and the programs' texts have small tables inside their tests. The tests share
 * only constants, so they can run in any order.
 */
#include "settings/CommandLine.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "settings/Settings.h"

namespace pellimore {
namespace {

using Action = CommandLineAction;

// One command line, without the program name, and what the parser must make of it. The defaults
// describe a plain run with nothing named, so a row states only what differs from that. The views
// point at string literals, which outlive the table.
struct Case {
  std::vector<std::string_view> arguments;
  Action action = Action::kRun;
  bool terminal = false;
  std::string exercisePath{};
  // Empty when the option was not given; a name given as an empty string is a usage error instead.
  std::optional<std::string> layoutName{};
  std::string error{};
  std::optional<std::string> profile{};
};

// Some rows fix precedence: --help wins over an earlier --version, but an unknown option is
// refused even after --help. The argument after --layout is its value even if it looks like an
// option, and of two layouts the last counts. A lone "-" is a file, and so is whatever follows
// "--". Literals such as "\xA7" "ais" are split because a hex escape runs on through every hex
// digit, and the "a" would become part of it.
const Case kCases[] = {
    {.arguments = {}},
    {.arguments = {"--help"}, .action = Action::kHelp},
    {.arguments = {"-h"}, .action = Action::kHelp},
    {.arguments = {"--version"}, .action = Action::kVersion},
    {.arguments = {"-V"}, .action = Action::kVersion},
    {.arguments = {"--version", "--help"}, .action = Action::kHelp},
    {.arguments = {"--terminal"}, .terminal = true},
    {.arguments = {"Drills.txt"}, .exercisePath = "Drills.txt"},
    {.arguments = {"-"}, .exercisePath = "-"},
    {.arguments = {"--layout", "UK", "a b.txt", "--terminal"},
     .terminal = true,
     .exercisePath = "a b.txt",
     .layoutName = "UK"},
    {.arguments = {"--layout=Fran\xC3\xA7"
                   "ais"},
     .layoutName = "Fran\xC3\xA7"
                   "ais"},
    {.arguments = {"--layout", "--terminal"}, .layoutName = "--terminal"},
    {.arguments = {"--layout", "A", "--layout", "B"}, .layoutName = "B"},
    {.arguments = {"--profile", "Ben", "a.txt"}, .exercisePath = "a.txt", .profile = "Ben"},
    {.arguments = {"--profile=Zo\xC3\xAB Tester"}, .profile = "Zo\xC3\xAB Tester"},
    {.arguments = {"--profile"},
     .action = Action::kUsageError,
     .error = "option '--profile' needs the name of a profile"},
    {.arguments = {"--profile="},
     .action = Action::kUsageError,
     .error = "option '--profile' needs the name of a profile"},
    {.arguments = {"--", "--help"}, .exercisePath = "--help"},
    {.arguments = {"--terminal", "--", "-x.txt"}, .terminal = true, .exercisePath = "-x.txt"},
    {.arguments = {"--bogus"}, .action = Action::kUsageError, .error = "unknown option '--bogus'"},
    {.arguments = {"--help", "-x"}, .action = Action::kUsageError, .error = "unknown option '-x'"},
    {.arguments = {"--layoutUK"},
     .action = Action::kUsageError,
     .error = "unknown option '--layoutUK'"},
    {.arguments = {"--Terminal"},
     .action = Action::kUsageError,
     .error = "unknown option '--Terminal'"},
    {.arguments = {"--layout"},
     .action = Action::kUsageError,
     .error = "option '--layout' needs the name of a keyboard layout"},
    {.arguments = {"--layout="},
     .action = Action::kUsageError,
     .error = "option '--layout' needs the name of a keyboard layout"},
    {.arguments = {"--layout", ""},
     .action = Action::kUsageError,
     .error = "option '--layout' needs the name of a keyboard layout"},
    {.arguments = {"a.txt", "b.txt"},
     .action = Action::kUsageError,
     .error = "only one exercise file can be named, not also 'b.txt'"},
};

// Brackets keep the argument boundaries visible, so that {"--layout", ""} reads [--layout][] and
// {"--layout="} reads [--layout=].
std::string Joined(const std::vector<std::string_view>& arguments) {
  std::string text;
  for (std::string_view argument : arguments) {
    text += "[" + std::string(argument) + "]";
  }
  return text;
}

TEST(CommandLine, ReadsEveryOptionAndRefusesWhatItDoesNotKnow) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(Joined(c.arguments));
    const CommandLine line = ParseCommandLine(c.arguments);
    EXPECT_EQ(line.action, c.action);
    EXPECT_EQ(line.error, c.error);
    // After a refusal only the action and the message count; how much had been stored by then is
    // left open.
    if (c.action == Action::kUsageError) {
      continue;
    }
    EXPECT_EQ(line.terminal, c.terminal);
    EXPECT_EQ(line.exercisePath, c.exercisePath);
    EXPECT_EQ(line.layoutName, c.layoutName);
    EXPECT_EQ(line.profile, c.profile);
  }
}

TEST(CommandLine, ArgvSkipsTheProgramNameAndStopsAtArgc) {
  // Both ends are baited: reading index 0 as an argument would set terminal, and reading index 2,
  // past the count of 2, would end in a usage error for --bogus.
  const char* const argv[] = {"--terminal", "Drills.txt", "--bogus", nullptr};
  const CommandLine line = ParseCommandLine(2, argv, Program::kPellimore);
  EXPECT_EQ(line.action, Action::kRun);
  EXPECT_FALSE(line.terminal);
  EXPECT_EQ(line.exercisePath, "Drills.txt");
}

TEST(CommandLine, HelpNamesEveryOptionAndExitStatus) {
  const std::string help = HelpText(Program::kPellimore);
  EXPECT_TRUE(help.starts_with("Usage: pellimore [OPTION]... [FILE]\n"));
  // A bare "--" would be found inside any long option, so it is sought with the line break and
  // spaces of its own row.
  for (const char* text : {"--layout NAME", "--layout=NAME", "--profile NAME", "--terminal",
                           "-h, --help", "-V, --version", "\n  --  ", "$XDG_CONFIG_HOME/pellimore/",
                           "$XDG_DATA_HOME/pellimore/exercises/"}) {
    EXPECT_NE(help.find(text), std::string::npos) << text;
  }
  // The line break and spaces around the number tie it to the start of a row; a digit elsewhere in
  // the help does not pass for a status.
  for (int status : {kExitSuccess, kImportantFileMissingStatus, kExitUsage}) {
    std::string row = "\n  ";
    row += std::to_string(status);
    row += "  ";
    EXPECT_NE(help.find(row), std::string::npos) << status;
  }
}

// Each program names itself in its usage, help, version and errors, never the other.
TEST(CommandLine, EachProgramNamesItself) {
  struct Row {
    Program program;
    const char* usage;
    const char* version;
  };
  const Row kRows[] = {
      {.program = Program::kPellimore,
       .usage = "Usage: pellimore [OPTION]... [FILE]\nTry 'pellimore --help' for more "
                "information.\n",
       .version = "Pellimore " PELLIMORE_VERSION "\nBrackenfold\n"},
      {.program = Program::kPellimoreTerminal,
       .usage = "Usage: pellimore-terminal [OPTION]... [FILE]\nTry 'pellimore-terminal --help' "
                "for more information.\n",
       .version = "pellimore-terminal (Pellimore) " PELLIMORE_VERSION "\nBrackenfold\n"},
  };
  for (const Row& row : kRows) {
    SCOPED_TRACE(ProgramName(row.program));
    EXPECT_EQ(UsageText(row.program), row.usage);
    EXPECT_EQ(VersionText(row.program), row.version);
    const std::string help = HelpText(row.program);
    // The help opens with the first line of the usage text only, so the text is cut before its
    // first line break; the check below adds the break back to prove that the line ends there.
    const std::string usageLine =
        std::string(row.usage).substr(0, std::string(row.usage).find('\n'));
    EXPECT_TRUE(help.starts_with(usageLine + "\n")) << help;
    // A refused line still carries its program, so the error can be reported under the right name.
    EXPECT_EQ(ParseCommandLine({"--bogus"}, row.program).program, row.program);
  }
  // The terminal's own program has no use for --terminal (it still takes it).
  const std::string terminalHelp = HelpText(Program::kPellimoreTerminal);
  // The two hyphens matter: the program's own name, pellimore-terminal, has only one there and
  // does not match.
  EXPECT_EQ(terminalHelp.find("--terminal "), std::string::npos) << terminalHelp;
  EXPECT_EQ(terminalHelp.find("DISPLAY"), std::string::npos) << terminalHelp;
  EXPECT_TRUE(ParseCommandLine({"--terminal"}, Program::kPellimoreTerminal).terminal);
}

TEST(CommandLine, LayoutNamedInUtf8FindsItsWindows1252Name) {
  const std::vector<std::string> names = {"English (UK)",
                                          "Fran\xE7"
                                          "ais",
                                          "Deutsch"};
  struct Row {
    const char* wanted;
    int index;
  };
  // A name must match whole: "English" finds nothing, though "English (UK)" begins with it.
  const Row kRows[] = {
      {"English (UK)", 0},
      {"Fran\xC3\xA7"
       "ais",
       1},  // UTF-8, as a terminal sends it
      {"Fran\xE7"
       "ais",
       1},  // not UTF-8: taken byte for byte
      {"Deutsch", 2},
      {"English", -1},
  };
  for (const Row& row : kRows) {
    EXPECT_EQ(FindLayoutNamed(names, row.wanted), row.index) << row.wanted;
  }
  // The names go into the message as UTF-8, so the single byte E7 comes out as C3 A7.
  EXPECT_EQ(UnknownLayoutError(names, "Dvorak"),
            "fingers.txt has no keyboard layout 'Dvorak'; its layouts are: 'English (UK)', "
            "'Fran\xC3\xA7"
            "ais', 'Deutsch'");
  EXPECT_EQ(UnknownLayoutError({}, "Dvorak"),
            "fingers.txt has no keyboard layout 'Dvorak' (it has none)");
}

// A name in another case finds the one layout it can mean; the exact spelling wins over
// the others, and a name that could mean several finds none and says which.
TEST(CommandLine, LayoutNamedInAnyCaseFindsTheOneItMeans) {
  // In Windows-1252 É and é are C9 and E9, 20 hex apart, but Š and š are 8A and 9A, only 10 apart,
  // so one fixed offset cannot fold both.
  const std::vector<std::string> names = {"English (UK)",
                                          "Fran\xE7"
                                          "ais",
                                          "\xC9"
                                          "crit",
                                          "Dvorak",
                                          "DVORAK",
                                          "\x8A"
                                          "tokavian"};
  struct Row {
    const char* wanted;
    int index;
  };
  const Row kRows[] = {
      {.wanted = "english (uk)", .index = 0},
      {.wanted = "ENGLISH (UK)", .index = 0},
      {.wanted = "FRAN\xC3\x87"
                 "AIS",
       .index = 1},  // Ç in UTF-8 for ç
      {.wanted = "\xC3\xA9"
                 "CRIT",
       .index = 2},  // é for É
      {.wanted = "\xC5\xA1"
                 "tokavian",
       .index = 5},  // š for Š, which lies outside Latin-1
      {.wanted = "Dvorak", .index = 3},
      {.wanted = "DVORAK", .index = 4},
      {.wanted = "dvorak", .index = -1},
      {.wanted = "englis", .index = -1},
  };
  for (const Row& row : kRows) {
    EXPECT_EQ(FindLayoutNamed(names, row.wanted), row.index) << row.wanted;
  }
  // The lookup gives -1 for no match and for several alike; the message tells them apart, and here
  // lists just the candidates instead of all the layouts.
  EXPECT_EQ(UnknownLayoutError(names, "dvorak"),
            "the keyboard layout 'dvorak' could be any of 'Dvorak', 'DVORAK'; name one as "
            "fingers.txt spells it");
}

}  // namespace
}  // namespace pellimore
