// The terminal program driven through a real terminal (tmux), read back from its screen.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "history/History.h"
#include "history/Progress.h"
#include "keyboard/ErrorKeyboard.h"
#include "keyboard/GuideDrawing.h"
#include "session/Session.h"
#include "terminal/TerminalColours.h"
#include "tests/support/CompanionPeer.h"
#include "tests/support/RuntimeFolder.h"
#include "tests/terminal/TmuxSession.h"
#include "view/TextDrawing.h"

namespace pellimore::test_support {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// The thread the program has published as "Pellimore" in its thread-message folder.
std::optional<std::uint32_t> PublishedThread(const TmuxSession& session) {
  std::error_code ignored;
  const fs::path link = session.runtime() / "thread-messages" / "Pellimore";
  const fs::path target = fs::read_symlink(link, ignored);
  if (ignored)
    return std::nullopt;
  return static_cast<std::uint32_t>(std::stoul(target.filename().string()));
}

// Waits until the process is in the state `state` of /proc/PID/stat ('T': stopped).
bool WaitForProcessState(pid_t pid, char state) {
  const auto deadline = std::chrono::steady_clock::now() + TmuxSession::kWait;
  while (std::chrono::steady_clock::now() < deadline) {
    const std::string stat = ReadFile("/proc/" + std::to_string(pid) + "/stat");
    const std::size_t end = stat.rfind(')');
    if (end != std::string::npos && end + 2 < stat.size() && stat[end + 2] == state) {
      return true;
    }
    std::this_thread::sleep_for(50ms);
  }
  return false;
}

std::optional<std::uint32_t> WaitForPublishedThread(const TmuxSession& session) {
  const auto deadline = std::chrono::steady_clock::now() + TmuxSession::kWait;
  while (std::chrono::steady_clock::now() < deadline) {
    if (auto thread = PublishedThread(session))
      return thread;
    std::this_thread::sleep_for(50ms);
  }
  return std::nullopt;
}

// The colour sequence tmux records for a 256-colour foreground.
std::string Foreground256(Colour colour) {
  return "\x1b[38;5;" + std::to_string(NearestXterm256(colour)) + "m";
}

// Where the text stands on the screen as (column, row), counting characters, not bytes.
std::optional<std::pair<int, int>> FindOnScreen(const TmuxSession& session,
                                                const std::string& text) {
  std::istringstream lines(session.Screen());
  int row = 0;
  for (std::string line; std::getline(lines, line); ++row) {
    const std::size_t at = line.find(text);
    if (at == std::string::npos)
      continue;
    int column = 0;
    for (std::size_t i = 0; i < at; ++i)
      column += (static_cast<unsigned char>(line[i]) & 0xC0) != 0x80;
    return std::make_pair(column, row);
  }
  return std::nullopt;
}

// A press and release of the first mouse button, as the terminal reports them (X10 form).
std::string MouseClick(int column, int row) {
  std::string report;
  for (char button : {' ', '#'}) {
    report += "\x1b[M";
    report += button;
    report += static_cast<char>(33 + column);
    report += static_cast<char>(33 + row);
  }
  return report;
}

// Selects the exercise "Short" on the choice screen, where its description and counts
// show, and starts it.
::testing::AssertionResult ChooseShort(TmuxSession& session) {
  session.Keys({"Down"});
  if (!session.WaitFor("A short drill for the tests."))
    return ::testing::AssertionFailure() << session.Screen();
  if (session.LineWith("Characters").find(" 9 ") == std::string::npos)
    return ::testing::AssertionFailure() << "the counts are not shown\n" << session.Screen();
  session.Keys({"Enter"});
  if (!session.WaitFor("Short - Pellimore"))
    return ::testing::AssertionFailure() << session.Screen();
  return ::testing::AssertionSuccess();
}

// Starts the program (through `command` when one is given) and chooses "Short".
::testing::AssertionResult StartTypingShort(TmuxSession& session, const std::string& command = {}) {
  if (!session.Start(command))
    return ::testing::AssertionFailure() << "the terminal did not start";
  if (!session.WaitFor("Choose source exercise"))
    return ::testing::AssertionFailure() << session.Screen();
  return ChooseShort(session);
}

// Starts the program (through `command` when one is given) and chooses "Two lines", whose
// first line ends with the space typed between the two.
::testing::AssertionResult StartTypingTwoLines(TmuxSession& session,
                                               const std::string& command = {}) {
  if (!session.Start(command))
    return ::testing::AssertionFailure() << "the terminal did not start";
  if (!session.WaitFor("Choose source exercise"))
    return ::testing::AssertionFailure() << session.Screen();
  session.Keys({"Down", "Down"});
  if (!session.WaitFor("the space typed between them"))
    return ::testing::AssertionFailure() << session.Screen();
  session.Keys({"Enter"});
  if (!session.WaitFor("Two lines - Pellimore"))
    return ::testing::AssertionFailure() << session.Screen();
  return ::testing::AssertionSuccess();
}

// Waits for the end screen to take keys: its keys' help shows once keys struck at the end
// of the exercise are no longer dropped.
::testing::AssertionResult WaitForEndScreen(const TmuxSession& session) {
  if (!session.WaitFor("Thank you for using Pellimore!") || !session.WaitFor("Enter: press")) {
    return ::testing::AssertionFailure() << session.Screen();
  }
  return ::testing::AssertionSuccess();
}

// Replaces the path the save prompt offers with `path` and takes it.
void SavePathAs(const TmuxSession& session, const std::string& path) {
  session.Keys({"C-u"});
  session.Type(path);
  session.Keys({"Enter"});
}

// The Progress page from the end screen: the exercise just ended on its chart with the key
// that was missed, the file of the history where the user's data goes, and "Practise weak
// keys" starting a practice of that key at once.
// A paste arrives as one burst of keys: the Progress page says the exercise was typed
// faster than by hand, and marks no personal best for it.
TEST(TerminalSession, APastedExerciseIsNoPersonalBest) {
  TmuxSession session;
  const std::string text = "the quick brown fox jumps over the lazy dog";
  std::ofstream(session.appFolder() / "exercises" / "Paste.txt") << "Paste\n=====\n"
                                                                 << text << "\n";
  ASSERT_TRUE(session.Start());
  ASSERT_TRUE(session.WaitFor("Choose source exercise")) << session.Screen();
  session.Keys({"Enter"});
  ASSERT_TRUE(session.WaitFor("Paste - Pellimore")) << session.Screen();
  session.Type(text);
  ASSERT_TRUE(WaitForEndScreen(session));
  session.Type("p");
  ASSERT_TRUE(session.WaitFor("Words per minute, 1 exercise")) << session.Screen();
  EXPECT_TRUE(session.WaitFor("1 faster than by hand: not a best")) << session.Screen();
  EXPECT_EQ(session.Screen().find("personal best"), std::string::npos) << session.Screen();
}

TEST(TerminalSession, TheEndScreensProgressPageShowsTheHistoryAndStartsAPractice) {
  TmuxSession session;
  ASSERT_TRUE(StartTypingShort(session));
  session.Type("ax");
  session.Keys({"Escape"});
  ASSERT_TRUE(WaitForEndScreen(session));
  EXPECT_NE(session.Screen().find("P: Progress"), std::string::npos) << session.Screen();
  EXPECT_TRUE(fs::exists(session.home() / ".local/share/pellimore/history.sqlite"));

  session.Type("p");
  ASSERT_TRUE(session.WaitFor("Words per minute, 1 exercise ")) << session.Screen();
  EXPECT_NE(session.Screen().find("Weakest keys, last 20 exercises"), std::string::npos)
      << session.Screen();
  // The second key of "ab cd" was typed as x.
  EXPECT_NE(session.LineWith("  b ").find("100.0%"), std::string::npos) << session.Screen();
  // The first key, typed right, had no key before it to be timed from: no time, not 0 ms.
  EXPECT_NE(session.LineWith("  a       ").find("0.0%        \u2014   "), std::string::npos)
      << session.Screen();
  session.Type("t");
  ASSERT_TRUE(session.WaitFor("Showing: This exercise: Short")) << session.Screen();
  // On 80 columns the buttons take two rows rather than losing "Close" past the edge.
  session.Resize(80, 24);
  EXPECT_TRUE(session.WaitFor("[ Close ]")) << session.Screen();
  EXPECT_NE(session.Screen().find("[ Practise weak keys ]"), std::string::npos) << session.Screen();

  // The course from the history is asked for and built, and the page stays, saying so.
  session.Type("b");
  ASSERT_TRUE(session.WaitFor("File name:")) << session.Screen();
  const fs::path course = session.root() / "course.txt";
  SavePathAs(session, course.string());
  ASSERT_TRUE(session.WaitFor("Course saved as ")) << session.Screen();
  EXPECT_NE(session.Screen().find("Weakest keys, last 20 exercises"), std::string::npos)
      << session.Screen();
  EXPECT_TRUE(fs::exists(course));

  session.Type("p");
  ASSERT_TRUE(session.WaitFor("Practise weak keys - Pellimore")) << session.Screen();
  EXPECT_NE(session.Screen().find("b b b"), std::string::npos) << session.Screen();
}

struct MissingFileCase {
  const char* file;
};

class MissingStartupFile : public ::testing::TestWithParam<MissingFileCase> {};

TEST_P(MissingStartupFile, ShowsMessage102AndEndsWithStatusOne) {
  TmuxSession session;
  fs::remove(session.appFolder() / GetParam().file);
  ASSERT_TRUE(session.Start());
  EXPECT_EQ(session.WaitForExit(), 1);
  // The message is written after the terminal is given back, so it stays readable.
  EXPECT_NE(session.Screen().find("Could not find an important file (config file)- exiting"),
            std::string::npos)
      << session.Screen();
}

INSTANTIATE_TEST_SUITE_P(Files, MissingStartupFile,
                         ::testing::Values(MissingFileCase{"config.txt"},
                                           MissingFileCase{"fingers.txt"}),
                         [](const auto& info) {
                           std::string name = info.param.file;
                           return name.substr(0, name.find('.'));
                         });

TEST(TerminalSession, ChoiceScreenFollowsResizeAndCancelEndsQuietly) {
  TmuxSession session;
  ASSERT_TRUE(session.Start());
  ASSERT_TRUE(session.WaitFor("Choose source exercise")) << session.Screen();
  // The list is sorted and its first exercise is selected at first start, its counts shown,
  // so that Enter would start it.
  EXPECT_LT(session.Screen().find("Second"), session.Screen().find("Short"));
  EXPECT_EQ(session.LineWith("Characters").find(" 0 "), std::string::npos) << session.Screen();
  EXPECT_NE(session.LineWith("[ Start ]"), "") << session.Screen();
  // The first layout is offered; Left and Right choose another from the list.
  EXPECT_NE(session.Screen().find("< US QWERTY >"), std::string::npos) << session.Screen();
  session.Keys({"Right", "Right"});
  EXPECT_TRUE(session.WaitFor("< US Dvorak >")) << session.Screen();

  session.Resize(30, 8);
  ASSERT_TRUE(session.WaitFor("too small")) << session.Screen();
  session.Resize(100, 40);
  ASSERT_TRUE(session.WaitFor("Keyboard layout")) << session.Screen();

  session.Keys({"Escape"});
  EXPECT_EQ(session.WaitForExit(), 0);
}

TEST(TerminalSession, SmallTerminalStillShowsEveryScreenWhole) {
  TmuxSession session;
  ASSERT_TRUE(session.Start());
  ASSERT_TRUE(session.WaitFor("Choose source exercise")) << session.Screen();
  session.Resize(60, 15);
  ASSERT_TRUE(session.WaitFor("list below (Up, Down, or its\n")) << session.Screen();
  EXPECT_NE(session.Screen().find("[ Cancel ]"), std::string::npos) << session.Screen();
  ASSERT_TRUE(ChooseShort(session));
  // The keys' hint too narrow in full beside the title still shows, shortened.
  EXPECT_NE(session.LineWith("Short - Pellimore").find("^Q Quit"), std::string::npos)
      << session.Screen();

  session.Type("ax");
  // Three rows of text: the current line keeps one row above it, so the next line shows.
  session.Resize(47, 8);
  EXPECT_TRUE(session.WaitFor("    ef\n\u2500")) << session.Screen();
  EXPECT_EQ(session.Cursor(), std::make_pair(6, 2)) << session.Screen();
  // Too small to show the text: a key typed then goes nowhere. The second resize shows
  // once the key before it has been taken.
  session.Resize(30, 8);
  ASSERT_TRUE(session.WaitFor("too small")) << session.Screen();
  session.Type("x");
  session.Resize(31, 8);
  ASSERT_TRUE(session.WaitFor("(now 31")) << session.Screen();
  session.Resize(60, 15);
  ASSERT_TRUE(session.WaitFor("Short - Pellimore")) << session.Screen();
  EXPECT_EQ(session.Cursor(), std::make_pair(6, 3)) << session.Screen();
  session.Keys({"Escape"});
  ASSERT_TRUE(session.WaitFor("Thank you for using Pellimore!")) << session.Screen();
  // The whole summary and every button, "Close" not cut at the right edge.
  EXPECT_NE(session.LineWith("Total errors made:").find(" 1 "), std::string::npos)
      << session.Screen();
  EXPECT_NE(session.Screen().find("Characters per minute:"), std::string::npos) << session.Screen();
  EXPECT_NE(session.LineWith("[ Make Report... ]").find("[ Close ]"), std::string::npos)
      << session.Screen();
  // A terminal of 80 by 24 keeps the bottom row for the keys' help, which alone tells of
  // the Progress page.
  session.Resize(80, 24);
  EXPECT_TRUE(session.WaitFor("P: Progress")) << session.Screen();
}

TEST(TerminalSession, TypingAnExerciseThroughReportCourseAndCompanion) {
  RuntimeFolder runtime;  // shared with the program, so that the companion finds it
  TmuxSession session(runtime.path());
  CompanionPeer companion;
  ASSERT_TRUE(companion.ready()) << companion.status().reason();
  // A display, and in place of the viewer a script that notes the arguments it was given.
  const fs::path opened = session.root() / "opened";
  fs::create_directories(session.root() / "bin");
  std::ofstream(session.root() / "bin" / "xdg-open")
      << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > '" << opened.string() << "'\n";
  fs::permissions(session.root() / "bin" / "xdg-open", fs::perms::owner_all);
  ASSERT_TRUE(StartTypingShort(session, "DISPLAY=:0 PATH=" + (session.root() / "bin").string() +
                                            ":$PATH " + session.program()));

  // x for a, taken back; then a wrong space for d.
  session.Type("x");
  ASSERT_TRUE(session.WaitFor("xb cd"));
  session.Keys({"BSpace"});
  session.Type("a");
  // Typed characters in the good colour, the rest in the source colour on the background.
  ASSERT_TRUE(session.WaitFor("    ab cd")) << session.Screen();
  const std::string colours = session.ScreenWithColours();
  EXPECT_NE(colours.find(Foreground256(0x00FF00) + "a" + Foreground256(0x808080) + "b cd"),
            std::string::npos)
      << colours;
  EXPECT_NE(colours.find("\x1b[48;5;" + std::to_string(NearestXterm256(0xFFFFFF)) + "m"),
            std::string::npos);

  // A wrong space shows as "_" in the bad colour and underlined, and the caret moves on to
  // the next line.
  session.Type("b c ");
  ASSERT_TRUE(session.WaitFor("ab c_")) << session.Screen();
  EXPECT_NE(session.ScreenWithColours().find(Foreground256(0x00FF00) + "ab c\x1b[4m" +
                                             Foreground256(0x0000FF) + "_"),
            std::string::npos)
      << session.ScreenWithColours();
  EXPECT_EQ(session.Cursor(), std::make_pair(4, 4)) << session.Screen();

  session.Type("ef");
  ASSERT_TRUE(WaitForEndScreen(session));
  EXPECT_NE(session.LineWith("Total errors made:").find("2"), std::string::npos)
      << session.Screen();

  // A report that cannot be written says why, and nothing is opened.
  session.Keys({"Enter"});
  ASSERT_TRUE(session.WaitFor((session.home() / "Report.html").string())) << session.Screen();
  SavePathAs(session, (session.root() / "missing" / "r.html").string());
  ASSERT_TRUE(session.WaitFor("The report could not be written:")) << session.Screen();
  EXPECT_NE(session.Screen().find("No such file"), std::string::npos) << session.Screen();
  session.Keys({"Enter"});
  ASSERT_TRUE(session.WaitFor("Thank you for using Pellimore!")) << session.Screen();

  // Saved under a name with a space, given the default extension, and handed to the
  // viewer as one argument.
  const fs::path report = session.home() / "my report.html";
  session.Keys({"Enter"});
  ASSERT_TRUE(session.WaitFor("File name:")) << session.Screen();
  SavePathAs(session, (session.home() / "my report").string());
  ASSERT_TRUE(session.WaitFor("opened in your viewer")) << session.Screen();
  EXPECT_NE(ReadFile(report).find("Short"), std::string::npos);
  const auto deadline = std::chrono::steady_clock::now() + TmuxSession::kWait;
  while (!fs::exists(opened) && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(50ms);
  }
  EXPECT_EQ(ReadFile(opened), "1\n" + report.string() + "\n");

  // The same name again asks before replacing the file; Enter answers No and goes back to
  // the name, and Escape there leaves the file as it was.
  fs::remove(opened);
  std::ofstream(report) << "kept";
  session.Keys({"Enter"});
  ASSERT_TRUE(session.WaitFor("File name:")) << session.Screen();
  SavePathAs(session, report.string());
  ASSERT_TRUE(session.WaitFor("Do you want to replace it?")) << session.Screen();
  session.Keys({"Enter"});
  ASSERT_TRUE(session.WaitFor("File name:")) << session.Screen();
  session.Keys({"Escape"});
  ASSERT_TRUE(session.WaitFor("Thank you for using Pellimore!")) << session.Screen();
  EXPECT_EQ(ReadFile(report), "kept");
  EXPECT_FALSE(fs::exists(opened));

  // The companion announces itself while the end screen waits for keys.
  const auto pellimore = WaitForPublishedThread(session);
  ASSERT_TRUE(pellimore.has_value());
  ASSERT_TRUE(companion.Announce(*pellimore));

  // The course under a name of the user's own, after replacing the path offered.
  const fs::path course = session.home() / "my course";
  session.Keys({"Tab", "Enter"});
  ASSERT_TRUE(session.WaitFor("RorovExercise")) << session.Screen();
  SavePathAs(session, course.string());
  ASSERT_TRUE(session.WaitFor("Load Course into Wrenlow Freeware?")) << session.Screen();
  session.Keys({"Enter"});
  ASSERT_TRUE(session.WaitFor("sent to Wrenlow")) << session.Screen();
  EXPECT_EQ(companion.WaitForPath(5s), course.string());
  EXPECT_FALSE(ReadFile(course).empty());

  // Closed, the finished text stays and keys type nothing; Ctrl+Q ends the program.
  session.Keys({"Escape"});
  ASSERT_TRUE(session.WaitFor("Short - Pellimore")) << session.Screen();
  session.Type("zz");
  EXPECT_FALSE(session.WaitFor("zz", 300ms));

  // Ctrl+N: cancelling keeps the finished exercise; Start gives a fresh one. Short was typed
  // to its end, so the choice opens at the exercise after it.
  session.Keys({"C-n"});
  ASSERT_TRUE(session.WaitFor("Choose source exercise")) << session.Screen();
  session.Keys({"Escape"});
  ASSERT_TRUE(session.WaitFor("ab c_")) << session.Screen();
  session.Keys({"C-n"});
  ASSERT_TRUE(session.WaitFor("the space typed between them")) << session.Screen();
  session.Keys({"Up", "Up", "Enter"});
  ASSERT_TRUE(session.WaitFor("Second - Pellimore")) << session.Screen();
  session.Type("xq");
  ASSERT_TRUE(session.WaitFor("    xqz")) << session.Screen();

  // Ctrl+Q while it runs shows the end screen first, then ends the program. The one error
  // counted is the fresh exercise's own.
  session.Keys({"C-q"});
  ASSERT_TRUE(WaitForEndScreen(session));
  EXPECT_NE(session.LineWith("Total errors made:").find(" 1 "), std::string::npos)
      << session.Screen();
  session.Keys({"Escape"});
  EXPECT_EQ(session.WaitForExit(), 0);
  EXPECT_FALSE(PublishedThread(session).has_value());
}

// An exercise gone between its choice and its loading: the user is told why and chooses
// again.
TEST(TerminalSession, AnExerciseThatCannotBeReadSaysWhyAndTheChoiceComesBack) {
  TmuxSession session;
  ASSERT_TRUE(session.Start());
  ASSERT_TRUE(session.WaitFor("Choose source exercise")) << session.Screen();
  session.Keys({"Down"});
  ASSERT_TRUE(session.WaitFor("A short drill for the tests.")) << session.Screen();
  ASSERT_TRUE(fs::remove(session.appFolder() / "exercises" / "Short.txt"));
  session.Keys({"Enter"});
  ASSERT_TRUE(session.WaitFor("The exercise could not be read:")) << session.Screen();
  EXPECT_NE(session.Screen().find("No such file"), std::string::npos) << session.Screen();
  session.Keys({"Enter"});
  EXPECT_TRUE(session.WaitFor("Choose source exercise")) << session.Screen();
  // The choice now shows why, as the window does, and Start is not offered.
  ASSERT_TRUE(session.WaitFor("This exercise cannot be read:")) << session.Screen();
  session.Keys({"Enter"});
  EXPECT_FALSE(session.WaitFor("The exercise could not be read:", 300ms)) << session.Screen();
  EXPECT_FALSE(session.WaitFor("Short - Pellimore", 300ms)) << session.Screen();
}

// The first line of "Two lines" ends with the space typed between the lines: a faint dot
// holds its cell until it is typed, and a wrong key there shows as itself.
TEST(TerminalSession, ALineEndStillToBeTypedShowsAFaintMark) {
  TmuxSession session;
  ASSERT_TRUE(StartTypingTwoLines(session));

  CSettings fixture;  // the colours of the fixture's config.txt
  fixture.col_srce = 0x808080;
  fixture.col_bgnd = 0xFFFFFF;
  fixture.col_good = 0x00FF00;
  fixture.col_bad = 0x0000FF;
  const std::string dot = "\u00b7";
  const std::string mark = Foreground256(LineEndMarkColour(fixture)) + dot;
  const std::string good = Foreground256(fixture.col_good);
  ASSERT_TRUE(session.WaitFor("    ab cd" + dot)) << session.Screen();
  EXPECT_NE(session.ScreenWithColours().find("ab cd" + mark), std::string::npos)
      << session.ScreenWithColours();

  session.Type("ab c");
  ASSERT_TRUE(session.WaitForCursor({8, 3})) << session.Screen();
  EXPECT_NE(session.ScreenWithColours().find(good + "ab c" + Foreground256(fixture.col_srce) + "d" +
                                             mark),
            std::string::npos)
      << session.ScreenWithColours();
  session.Type("d");
  ASSERT_TRUE(session.WaitForCursor({9, 3})) << session.Screen();
  EXPECT_NE(session.ScreenWithColours().find(good + "ab cd" + mark), std::string::npos)
      << session.ScreenWithColours();

  session.Type("x");
  ASSERT_TRUE(session.WaitFor("    ab cdx")) << session.Screen();
  EXPECT_NE(session.ScreenWithColours().find(good + "ab cd\x1b[4m" +
                                             Foreground256(fixture.col_bad) + "x"),
            std::string::npos)
      << session.ScreenWithColours();
  EXPECT_EQ(session.Screen().find(dot), std::string::npos) << session.Screen();

  // One Backspace at the start of the line takes the x back.
  session.Keys({"BSpace"});
  ASSERT_TRUE(session.WaitFor("    ab cd" + dot)) << session.Screen();
  session.Type(" ");
  ASSERT_TRUE(session.WaitForCursor({4, 4})) << session.Screen();
  EXPECT_EQ(session.Screen().find(dot), std::string::npos) << session.Screen();
  EXPECT_NE(session.ScreenWithColours().find(good + "ab cd \x1b"), std::string::npos)
      << session.ScreenWithColours();

  session.Type("ef");
  ASSERT_TRUE(session.WaitFor("Thank you for using Pellimore!")) << session.Screen();
  EXPECT_NE(session.LineWith("Total errors made:").find(" 1 "), std::string::npos)
      << session.Screen();
}

// The colour sequence tmux records for a 256-colour background.
std::string Background256(Colour colour) {
  return "\x1b[48;5;" + std::to_string(NearestXterm256(colour)) + "m";
}

// Waits until the text has left the screen; false when it is still there after kWait.
bool WaitForGone(const TmuxSession& session, const std::string& text) {
  const auto deadline = std::chrono::steady_clock::now() + TmuxSession::kWait;
  while (std::chrono::steady_clock::now() < deadline) {
    if (session.Screen().find(text) == std::string::npos) {
      return true;
    }
    std::this_thread::sleep_for(50ms);
  }
  return false;
}

// Under the text, the keyboard guide names the next key and its finger and lights the key
// in the finger's colour; it follows the keys typed, F9 hides and shows it, and it gives
// way when the terminal is too small for it and the text.
TEST(TerminalSession, KeyboardGuideLightsTheNextKeyWhenThereIsRoom) {
  TmuxSession session;
  std::filesystem::copy_file(PELLIMORE_SOURCE_DIR "/data/keyboards.txt",
                             session.appFolder() / "keyboards.txt");
  ASSERT_TRUE(StartTypingShort(session));
  ASSERT_TRUE(session.WaitFor("Next: a, left little finger")) << session.Screen();
  EXPECT_NE(
      session.LineWith("Caps").find("Caps   A   S   D   F   G   H   J   K   L   ;:  '\"  Ent"),
      std::string::npos)
      << session.Screen();
  const std::string litA = Background256(FingerColour(0)) + "A  ";
  EXPECT_NE(session.ScreenWithColours().find(litA), std::string::npos)
      << session.ScreenWithColours();
  // The legend names each finger's colour, as the window's does.
  EXPECT_NE(session.LineWith("Left ").find(
                "Left  little  ring  middle  index  Right  index  middle  ring  little   thumb"),
            std::string::npos)
      << session.Screen();
  EXPECT_NE(session.ScreenWithColours().find(Background256(FingerColour(kThumb)) + " "),
            std::string::npos);

  session.Type("ab");
  ASSERT_TRUE(session.WaitFor("Next: space, thumb")) << session.Screen();
  EXPECT_EQ(session.ScreenWithColours().find(litA), std::string::npos);
  session.Type(" C");
  ASSERT_TRUE(session.WaitFor("Next: d, left middle finger")) << session.Screen();
  session.Keys({"BSpace"});
  ASSERT_TRUE(session.WaitFor("Next: c, left middle finger")) << session.Screen();

  session.Keys({"F9"});
  ASSERT_TRUE(WaitForGone(session, "Next:")) << session.Screen();
  EXPECT_TRUE(session.WaitFor("ab cd")) << session.Screen();
  session.Keys({"F9"});
  ASSERT_TRUE(session.WaitFor("Next: c, left middle finger")) << session.Screen();

  // Without room for the keys, the line in words stays, down to the least size.
  session.Resize(100, 18);
  EXPECT_TRUE(WaitForGone(session, "Caps")) << session.Screen();
  EXPECT_TRUE(session.WaitFor("Next: c, left middle finger")) << session.Screen();
  EXPECT_TRUE(session.WaitFor("ab cd")) << session.Screen();
  session.Resize(60, 15);
  EXPECT_TRUE(session.WaitFor("Next: c, left middle finger")) << session.Screen();
  EXPECT_TRUE(session.WaitFor("ab cd")) << session.Screen();
  session.Resize(100, 40);
  EXPECT_TRUE(session.WaitFor("Caps")) << session.Screen();
  EXPECT_TRUE(session.WaitFor("Next: c, left middle finger")) << session.Screen();
}

// The end screen shows where the errors were on the keyboard, with the keys missed most;
// T switches it to the time per press.
TEST(TerminalSession, EndScreenShowsWhereTheErrorsWere) {
  TmuxSession session;
  std::filesystem::copy_file(PELLIMORE_SOURCE_DIR "/data/keyboards.txt",
                             session.appFolder() / "keyboards.txt");
  ASSERT_TRUE(StartTypingShort(session));
  session.Type("ax cdef");
  ASSERT_TRUE(WaitForEndScreen(session));
  ASSERT_TRUE(session.WaitFor("Error rate per key  (T: time per press)")) << session.Screen();
  EXPECT_TRUE(session.WaitFor("Keys missed most:")) << session.Screen();
  EXPECT_TRUE(session.WaitFor("b: typed x 1\u00d7")) << session.Screen();
  const std::string red = Background256(ScaleColour({}, 1.0)) + "B  ";
  EXPECT_NE(session.ScreenWithColours().find(red), std::string::npos)
      << session.ScreenWithColours();
  // The legend gives the scale's two ends and the grey of keys not typed.
  EXPECT_NE(session.LineWith("not typed").find("0%          25% or more     not typed"),
            std::string::npos)
      << session.Screen();
  session.Type("t");
  EXPECT_TRUE(session.WaitFor("Time per press of each key  (T: error rate)")) << session.Screen();
  EXPECT_NE(session.LineWith("not typed").find(" ms "), std::string::npos) << session.Screen();
}

// Keys struck past the last character were meant for the exercise: they press nothing on
// the end screen, where a space would have pressed "Make Report...".
TEST(TerminalSession, KeysStruckAfterTheLastCharacterPressNothing) {
  TmuxSession session;
  ASSERT_TRUE(StartTypingShort(session));
  session.Type("ab cdef x");
  ASSERT_TRUE(WaitForEndScreen(session));
  EXPECT_FALSE(session.WaitFor("File name:", 300ms)) << session.Screen();
  session.Keys({"Enter"});
  EXPECT_TRUE(session.WaitFor("File name:")) << session.Screen();
}

// Stopped with SIGTSTP, the program gives the terminal back to the shell; brought back
// with fg, it draws the exercise again and typing goes on.
TEST(TerminalSession, SuspendedAndContinuedTheExerciseGoesOn) {
  TmuxSession session;
  // A shell with job control, which waits for a line once the program has stopped.
  ASSERT_TRUE(StartTypingShort(session, "set -m; " + session.program() + "; read -r x; fg"));
  session.Type("a");
  ASSERT_TRUE(session.WaitForCursor({5, 3})) << session.Screen();
  const auto pellimore = WaitForPublishedThread(session);
  ASSERT_TRUE(pellimore.has_value());
  const pid_t pid = static_cast<pid_t>(*pellimore);
  ASSERT_EQ(kill(pid, SIGTSTP), 0);
  ASSERT_TRUE(WaitForProcessState(pid, 'T')) << session.Screen();
  EXPECT_FALSE(session.WaitFor("Short - Pellimore", 300ms)) << session.Screen();
  session.Keys({"Enter"});
  ASSERT_TRUE(session.WaitFor("Short - Pellimore")) << session.Screen();
  session.Type("b");
  EXPECT_TRUE(session.WaitForCursor({6, 3})) << session.Screen();
}

TEST(TerminalSession, AccentedLettersAreTypedAndShownAsThemselves) {
  TmuxSession session;
  ASSERT_TRUE(session.Start());
  ASSERT_TRUE(session.WaitFor("Z\u00fcrich")) << session.Screen();  // the name as spelt
  session.Keys({"End", "Enter"});
  ASSERT_TRUE(session.WaitFor("Gr\u00fc\u00dfe")) << session.Screen();
  session.Type("Gr\u00fc\u00df");
  ASSERT_TRUE(session.WaitFor("Z\u00fcrich - Pellimore")) << session.Screen();
  // Each key went in as its one Windows-1252 byte and matched the text.
  EXPECT_NE(session.ScreenWithColours().find(Foreground256(0x00FF00) + "Gr\u00fc\u00df" +
                                             Foreground256(0x808080) + "e"),
            std::string::npos)
      << session.ScreenWithColours();
  session.Type("e");
  ASSERT_TRUE(session.WaitFor("Thank you for using Pellimore!")) << session.Screen();
  EXPECT_NE(session.LineWith("Total errors made:").find(" 0 "), std::string::npos)
      << session.Screen();
}

TEST(TerminalSession, ControlKeysTypeTheirCodesButCommandsAndAltKeysTypeNothing) {
  TmuxSession session;
  ASSERT_TRUE(StartTypingShort(session));
  // Paste, cut, open and save are commands, and Alt with a key is a menu key: once the "a"
  // after them shows, only it has been typed. (Ctrl+C quits and Ctrl+Z suspends, below.)
  session.Keys({"C-v", "C-x", "C-o", "C-s", "M-b"});
  session.Type("a");
  EXPECT_TRUE(session.WaitForCursor({5, 3})) << session.Screen();
  // Any other Ctrl with a letter types its code, and Tab is typed: both shown as pictures.
  session.Keys({"C-b", "Tab"});
  EXPECT_TRUE(session.WaitFor("    a\u2402\u2409cd")) << session.Screen();
}

TEST(TerminalSession, ClickingStopEndsTheRunningExercise) {
  TmuxSession session;
  ASSERT_TRUE(StartTypingShort(session));
  const auto stop = FindOnScreen(session, "[ Stop");
  ASSERT_TRUE(stop.has_value()) << session.Screen();

  // Before the first character Stop does nothing.
  session.Type(MouseClick(stop->first + 2, stop->second));
  EXPECT_FALSE(session.WaitFor("Thank you for using Pellimore!", 300ms));
  session.Type("a");
  session.Type(MouseClick(stop->first + 2, stop->second));
  ASSERT_TRUE(session.WaitFor("Thank you for using Pellimore!")) << session.Screen();
  EXPECT_NE(session.LineWith("Total characters typed:").find(" 1 "), std::string::npos)
      << session.Screen();
}

// How typed text is told apart on terminals of each kind: the sequences tmux records for
// a right "a" followed by a wrong "x" for "b".
struct TerminalKindCase {
  const char* name;
  const char* environment;  // put before the program on its command line
  const char* right;
  const char* wrong;
};

class TerminalKind : public ::testing::TestWithParam<TerminalKindCase> {};

TEST_P(TerminalKind, TypedTextShowsRightAndWrongApart) {
  TmuxSession session;
  ASSERT_TRUE(
      StartTypingShort(session, std::string(GetParam().environment) + " " + session.program()));
  session.Type("ax");
  ASSERT_TRUE(session.WaitFor("ax cd")) << session.Screen();
  const std::string screen = session.ScreenWithColours();
  const std::size_t right = screen.find(std::string(GetParam().right) + "a");
  const std::size_t wrong = screen.find(std::string(GetParam().wrong) + "x");
  EXPECT_NE(right, std::string::npos) << screen;
  EXPECT_NE(wrong, std::string::npos) << screen;
  EXPECT_LT(right, wrong);
  if (std::string(GetParam().environment).starts_with("NO_COLOR")) {
    EXPECT_EQ(screen.find("\x1b[38;"), std::string::npos) << screen;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Terminals, TerminalKind,
    // A wrong key is underlined in every palette, not told by hue alone;
    // NO_COLOR gets the scheme of a terminal without colour.
    ::testing::Values(
        TerminalKindCase{"DirectColour", "COLORTERM=truecolor", "\x1b[38;2;0;255;0m",
                         "\x1b[4m\x1b[38;2;255;0;0m"},
        TerminalKindCase{"Palette256", "COLORTERM=", "\x1b[38;5;46m", "\x1b[4m\x1b[38;5;196m"},
        TerminalKindCase{"Monochrome", "TERM=vt100", "\x1b[1m", "\x1b[0;4;7m\x1b[39m\x1b[49m"},
        TerminalKindCase{"NoColour", "NO_COLOR=1", "\x1b[1m", "\x1b[0;4;7m\x1b[39m\x1b[49m"}),
    [](const auto& info) { return std::string(info.param.name); });

// The line-end mark on terminals of each kind: the sequence tmux records just before it.
// Where the palette has no colour between the source and the background, the mark is dim
// source text; a terminal without dim shows the dot alone.
struct LineEndMarkCase {
  const char* name;
  const char* environment;  // put before the program on its command line
  const char* beforeDot;
};

class LineEndMarkOnTerminal : public ::testing::TestWithParam<LineEndMarkCase> {};

TEST_P(LineEndMarkOnTerminal, ShowsTheDotApartFromTheText) {
  TmuxSession session;
  ASSERT_TRUE(
      StartTypingTwoLines(session, std::string(GetParam().environment) + " " + session.program()));
  ASSERT_TRUE(session.WaitFor("    ab cd\u00b7")) << session.Screen();
  const std::string screen = session.ScreenWithColours();
  EXPECT_NE(screen.find(std::string(GetParam().beforeDot) + "\u00b7"), std::string::npos) << screen;
}

INSTANTIATE_TEST_SUITE_P(
    Terminals, LineEndMarkOnTerminal,
    ::testing::Values(
        LineEndMarkCase{.name = "DirectColour",
                        .environment = "COLORTERM=truecolor",
                        .beforeDot = "ab cd\x1b[38;2;192;192;192m"},
        LineEndMarkCase{
            .name = "Palette256", .environment = "COLORTERM=", .beforeDot = "ab cd\x1b[38;5;250m"},
        LineEndMarkCase{
            .name = "Palette16", .environment = "TERM=xterm-16color", .beforeDot = "ab cd\x1b[2m"},
        LineEndMarkCase{
            .name = "Palette8", .environment = "TERM=xterm", .beforeDot = "ab cd\x1b[2m"},
        LineEndMarkCase{.name = "Monochrome", .environment = "TERM=vt100", .beforeDot = "ab cd"}),
    [](const auto& info) { return std::string(info.param.name); });

struct EndSignalCase {
  const char* name;
  int signo;
};

class EndSignal : public ::testing::TestWithParam<EndSignalCase> {};

TEST_P(EndSignal, RestoresTheTerminalAndRemovesTheLink) {
  TmuxSession session;
  // The shell around the program notes the terminal's modes before and after it.
  const std::string root = session.root().string();
  ASSERT_TRUE(session.Start("stty -g > " + root + "/before; " + session.program() + "; echo $? > " +
                            root + "/status; stty -g > " + root + "/after"));
  ASSERT_TRUE(session.WaitFor("Choose source exercise")) << session.Screen();
  const auto pellimore = WaitForPublishedThread(session);
  ASSERT_TRUE(pellimore.has_value());

  ASSERT_EQ(kill(static_cast<pid_t>(*pellimore), GetParam().signo), 0);
  ASSERT_EQ(session.WaitForExit(), 0);
  // 128 + the signal: the program was ended by it.
  EXPECT_EQ(ReadFile(session.root() / "status"), std::to_string(128 + GetParam().signo) + "\n");
  EXPECT_EQ(ReadFile(session.root() / "after"), ReadFile(session.root() / "before"));
  EXPECT_FALSE(PublishedThread(session).has_value());
}

INSTANTIATE_TEST_SUITE_P(Signals, EndSignal,
                         ::testing::Values(EndSignalCase{"Terminate", SIGTERM},
                                           EndSignalCase{"Quit", SIGQUIT},
                                           EndSignalCase{"HangUp", SIGHUP}),
                         [](const auto& info) { return std::string(info.param.name); });

// An exercise running when the signal comes is kept in the history as an ended one.
TEST_P(EndSignal, KeepsTheRunningExerciseInTheHistory) {
  TmuxSession session;
  ASSERT_TRUE(StartTypingShort(session));
  session.Type("ax");
  ASSERT_TRUE(session.WaitFor("    ax")) << session.Screen();
  const auto pellimore = WaitForPublishedThread(session);
  ASSERT_TRUE(pellimore.has_value());
  ASSERT_EQ(kill(static_cast<pid_t>(*pellimore), GetParam().signo), 0);
  ASSERT_EQ(session.WaitForExit(), 128 + GetParam().signo);

  History history((session.home() / ".local/share/pellimore/history.sqlite").string(), true);
  Status why = Status::Ok();
  HistoryStore* store = history.Store(why);
  ASSERT_NE(store, nullptr) << why.reason();
  ProgressData progress;
  ASSERT_TRUE(ReadProgress(*store, ExerciseFilter::All(), progress).ok());
  ASSERT_EQ(progress.points.size(), 1u);
  EXPECT_LT(progress.points[0].accuracy, 100.0);
}

// The end screen drops the keys of its first moment, struck at the end of the exercise;
// waits that out, while the program must go on running.
void WaitOutEndKeys(TmuxSession& session) {
  EXPECT_FALSE(session.WaitForExit(std::chrono::milliseconds(kEndKeysDelayMs) + 200ms).has_value())
      << session.Screen();
}

// Ctrl+Q, and Ctrl+C as in any terminal program, quit from every screen; while an exercise
// runs they end it first and the end screen shows, as closing the window does.
TEST(TerminalSession, QuitKeysQuitFromEveryScreen) {
  struct Case {
    const char* name;
    bool typeShort;                 // choose "Short" first
    std::vector<std::string> keys;  // then these, each waited on by the text after it
    std::vector<std::string> waits;
    const char* quitKey;
    bool endScreenFirst;
  };
  const Case kCases[] = {
      {.name = "ChoiceCtrlQ",
       .typeShort = false,
       .keys = {},
       .waits = {},
       .quitKey = "C-q",
       .endScreenFirst = false},
      {.name = "ChoiceCtrlC",
       .typeShort = false,
       .keys = {},
       .waits = {},
       .quitKey = "C-c",
       .endScreenFirst = false},
      {.name = "TypingBeforeTheFirstKey",
       .typeShort = true,
       .keys = {},
       .waits = {},
       .quitKey = "C-c",
       .endScreenFirst = false},
      {.name = "TypingRunningCtrlC",
       .typeShort = true,
       .keys = {"a"},
       .waits = {"a"},
       .quitKey = "C-c",
       .endScreenFirst = true},
      {.name = "TypingRunningCtrlQ",
       .typeShort = true,
       .keys = {"a"},
       .waits = {"a"},
       .quitKey = "C-q",
       .endScreenFirst = true},
      {.name = "EndScreen",
       .typeShort = true,
       .keys = {"a", "C-e"},
       .waits = {"a", "Make Report..."},
       .quitKey = "C-c",
       .endScreenFirst = false},
      {.name = "PathPrompt",
       .typeShort = true,
       .keys = {"a", "C-e", "Enter"},
       .waits = {"a", "Make Report...", "File name:"},
       .quitKey = "C-q",
       .endScreenFirst = false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    TmuxSession session;
    if (c.typeShort) {
      ASSERT_TRUE(StartTypingShort(session));
    } else {
      ASSERT_TRUE(session.Start());
      ASSERT_TRUE(session.WaitFor("Choose source exercise")) << session.Screen();
    }
    for (std::size_t i = 0; i < c.keys.size(); ++i) {
      session.Keys({c.keys[i]});
      ASSERT_TRUE(session.WaitFor(c.waits[i])) << session.Screen();
      if (c.waits[i] == "Make Report...") {
        WaitOutEndKeys(session);
      }
    }
    session.Keys({c.quitKey});
    if (c.endScreenFirst) {
      ASSERT_TRUE(session.WaitFor("Make Report...")) << session.Screen();
      WaitOutEndKeys(session);
      session.Keys({"Escape"});
    }
    EXPECT_EQ(session.WaitForExit(), 0) << session.Screen();
  }
}

// Ctrl+Z stops the program as the shell's suspend key stops any other: the terminal is
// given back, and fg brings the exercise back where it was.
TEST(TerminalSession, CtrlZSuspendsAndFgContinues) {
  TmuxSession session;
  ASSERT_TRUE(StartTypingShort(session, "set -m; " + session.program() + "; read -r x; fg"));
  session.Type("a");
  ASSERT_TRUE(session.WaitForCursor({5, 3})) << session.Screen();
  const auto pellimore = WaitForPublishedThread(session);
  ASSERT_TRUE(pellimore.has_value());
  session.Keys({"C-z"});
  ASSERT_TRUE(WaitForProcessState(static_cast<pid_t>(*pellimore), 'T')) << session.Screen();
  EXPECT_FALSE(session.WaitFor("Short - Pellimore", 300ms)) << session.Screen();
  session.Keys({"Enter"});
  ASSERT_TRUE(session.WaitFor("Short - Pellimore")) << session.Screen();
  session.Type("b");
  EXPECT_TRUE(session.WaitForCursor({6, 3})) << session.Screen();
}

// A terminal that cannot move its cursor is refused with the reason, as an unknown one is.
TEST(TerminalSession, ATerminalWithoutCursorAddressingIsRefused) {
  for (const char* term : {"dumb", "no-such-terminal"}) {
    SCOPED_TRACE(term);
    TmuxSession session;
    ASSERT_TRUE(
        session.Start(std::string("TERM=") + term + " " + session.program() + "; echo status=$?"));
    EXPECT_TRUE(session.WaitFor("status=1")) << session.Screen();
    EXPECT_NE(session.Screen().find(std::string("the terminal \"") + term + "\""),
              std::string::npos)
        << session.Screen();
  }
  // On a dumb terminal the refusal is the message alone, on a line of its own: no stray
  // carriage return or cursor movement before it.
  TmuxSession session;
  ASSERT_TRUE(session.Start("TERM=dumb " + session.program()));
  ASSERT_EQ(session.WaitForExit(), 1) << session.Screen();
  const std::string message =
      "pellimore-terminal: the terminal \"dumb\" cannot move its cursor; run Pellimore in a "
      "terminal that can, such as xterm, or on the desktop\r\n";
  std::string output;
  for (int tries = 0; tries < 100 && output.find("[exit status") == std::string::npos; ++tries) {
    std::this_thread::sleep_for(50ms);  // the pane's bytes reach the file a little later
    output = session.Output();
  }
  // The shell's echo of the key that started the program, the message, the shell's line.
  EXPECT_EQ(output.substr(0, output.find("[exit status")), "\r\n" + message) << output;
}

// The terminal's own program names itself in its help, version and errors, and takes a
// layout's name in any case when it can mean only one.
TEST(TerminalSession, TheCommandLineNamesThisProgramAndTakesALayoutInAnyCase) {
  {
    TmuxSession session;
    const std::string program = session.program();
    ASSERT_TRUE(session.Start(program + " --help | head -n 1; " + program +
                              " --version | head -n 1; " + program + " --bogus; " + program +
                              " --layout qwerty"));
    ASSERT_EQ(session.WaitForExit(), 2) << session.Screen();
    const std::string screen = session.Screen();
    for (const char* line : {"Usage: pellimore-terminal [OPTION]... [FILE]",
                             "pellimore-terminal (Pellimore) " PELLIMORE_VERSION,
                             "pellimore-terminal: unknown option '--bogus'",
                             "Try 'pellimore-terminal --help' for more information.",
                             "pellimore-terminal: fingers.txt has no keyboard layout 'qwerty'; its "
                             "layouts are: 'US QWERTY',"}) {
      EXPECT_NE(screen.find(line), std::string::npos) << line << "\n" << screen;
    }
    EXPECT_EQ(screen.find("pellimore "), std::string::npos) << screen;
  }
  TmuxSession session;
  ASSERT_TRUE(session.Start(session.program() + " --layout 'french azerty'"));
  EXPECT_TRUE(session.WaitFor("< French AZERTY >")) << session.Screen();
  session.Keys({"C-q"});
  EXPECT_EQ(session.WaitForExit(), 0) << session.Screen();
}

// Types "a", stops, and opens the report's file-name prompt with its field emptied.
::testing::AssertionResult OpenEmptyReportPrompt(TmuxSession& session) {
  if (auto started = StartTypingShort(session); !started) {
    return started;
  }
  session.Keys({"a", "C-e"});
  if (!session.WaitFor("Make Report...")) {
    return ::testing::AssertionFailure() << session.Screen();
  }
  WaitOutEndKeys(session);
  session.Keys({"Enter"});
  if (!session.WaitFor("File name:")) {
    return ::testing::AssertionFailure() << session.Screen();
  }
  session.Keys({"C-u"});
  return ::testing::AssertionSuccess();
}

// The field's text as the screen shows it: the line under "File name:".
std::string FieldText(const TmuxSession& session) {
  std::istringstream lines(session.Screen());
  std::string line;
  while (std::getline(lines, line)) {
    if (line.find("File name:") != std::string::npos) {
      std::getline(lines, line);
      const std::size_t end = line.find_last_not_of(' ');
      return end == std::string::npos ? std::string() : line.substr(1, end);
    }
  }
  return {};
}

// The shell's editing keys in the file-name prompt: Tab completes from the home folder
// that "~" stands for, a second Tab lists the names, Ctrl+W takes back to a separator.
TEST(TerminalSession, FileNamePromptCompletesAndEditsAsTheShellDoes) {
  struct Step {
    std::vector<std::string> keys;
    std::string field;
    std::vector<std::string> listed;
  };
  const Step kSteps[] = {
      {.keys = {"~/rep", "Tab"}, .field = "~/report", .listed = {}},
      {.keys = {"Tab"},
       .field = "~/report",
       .listed = {"report one.html", "report two.html", "reports/"}},
      {.keys = {"s", "Tab"}, .field = "~/reports/", .listed = {}},
      {.keys = {"old/day"}, .field = "~/reports/old/day", .listed = {}},
      {.keys = {"C-w"}, .field = "~/reports/old/", .listed = {}},
      {.keys = {"C-w"}, .field = "~/reports/", .listed = {}},
      {.keys = {"C-w"}, .field = "~/", .listed = {}},
  };
  TmuxSession session;
  for (const char* name : {"report one.html", "report two.html"}) {
    std::ofstream(session.home() / name) << "x";
  }
  fs::create_directories(session.home() / "reports");
  ASSERT_TRUE(OpenEmptyReportPrompt(session));
  for (const Step& step : kSteps) {
    SCOPED_TRACE(step.keys.front());
    for (const std::string& key : step.keys) {
      if (key == "Tab" || key == "C-w") {
        session.Keys({key});
      } else {
        session.Type(key);
      }
    }
    const auto deadline = std::chrono::steady_clock::now() + TmuxSession::kWait;
    while (FieldText(session) != step.field && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(20ms);
    }
    EXPECT_EQ(FieldText(session), step.field) << session.Screen();
    for (const std::string& name : step.listed) {
      EXPECT_TRUE(session.WaitFor(name)) << name << "\n" << session.Screen();
    }
    if (step.listed.empty()) {
      EXPECT_EQ(session.LineWith("report one.html"), "") << session.Screen();
    }
  }
}

// A folder given as the path means the offered file name inside it, "~" included.
TEST(TerminalSession, AFolderAsTheReportPathSavesTheOfferedNameInsideIt) {
  TmuxSession session;
  fs::create_directories(session.home() / "reports");
  ASSERT_TRUE(OpenEmptyReportPrompt(session));
  session.Type("~/reports");
  session.Keys({"Enter"});
  ASSERT_TRUE(session.WaitFor("Report saved as")) << session.Screen();
  std::vector<fs::path> saved;
  for (const auto& entry : fs::directory_iterator(session.home() / "reports")) {
    saved.push_back(entry.path());
  }
  ASSERT_EQ(saved.size(), 1u) << session.Screen();
  EXPECT_EQ(saved[0].extension(), ".html");
  EXPECT_NE(ReadFile(saved[0]).find("<html"), std::string::npos);
}

// After the report could not be written, the prompt comes back with the path typed.
TEST(TerminalSession, AfterAWriteErrorThePromptKeepsThePathTyped) {
  TmuxSession session;
  ASSERT_TRUE(OpenEmptyReportPrompt(session));
  session.Type("~/missing/mine.html");
  session.Keys({"Enter"});
  ASSERT_TRUE(session.WaitFor("The report could not be written")) << session.Screen();
  session.Keys({"Enter"});
  ASSERT_TRUE(session.WaitFor("Make Report...")) << session.Screen();
  session.Keys({"Enter"});
  ASSERT_TRUE(session.WaitFor("File name:")) << session.Screen();
  EXPECT_EQ(FieldText(session), (session.home() / "missing/mine.html").string())
      << session.Screen();
}

// The choice's list marks entries above and below what it shows and cuts a long name with
// an ellipsis; a long description scrolls with PgUp and PgDn once it has the focus, with the
// same marks.
TEST(TerminalSession, TheChoiceMarksWhatItDoesNotShowAndScrollsTheDescription) {
  TmuxSession session;
  const fs::path own = session.home() / ".local/share/pellimore/exercises";
  fs::create_directories(own);
  for (int i = 10; i < 30; ++i) {
    std::ofstream(own / ("Drill " + std::to_string(i) + ".txt")) << "d\n=\nab\n";
  }
  std::ofstream description(
      own / "Zz a name far too long to be shown whole in the list of the exercises.txt");
  for (int line = 1; line <= 20; ++line) {
    description << "Description line " << line << "\n";
  }
  description << "=====\nabc\n";
  description.close();
  ASSERT_TRUE(session.Start());
  ASSERT_TRUE(session.WaitFor("Choose source exercise")) << session.Screen();
  const std::string below = "\u25BC\u2518";
  const std::string above = "\u25B2\u2510";
  EXPECT_TRUE(session.WaitFor(below)) << session.Screen();
  EXPECT_EQ(session.Screen().find(above), std::string::npos) << session.Screen();

  // To the last entry, the long one: more above now, none below.
  for (int page = 0; page < 4; ++page) {
    session.Keys({"NPage"});
  }
  ASSERT_TRUE(session.WaitFor("Description line 1")) << session.Screen();
  EXPECT_NE(session.LineWith("Zz a name far too long").find("\u2026"), std::string::npos)
      << session.Screen();
  const std::string listTop = session.LineWith("Statistics");
  EXPECT_NE(listTop.find(above), std::string::npos) << session.Screen();

  // The description: its bottom shows more follows; PgDn scrolls it once it has the focus.
  EXPECT_EQ(session.Screen().find("Description line 20"), std::string::npos);
  session.Keys({"Tab"});
  for (int page = 0; page < 5; ++page) {
    session.Keys({"NPage"});
  }
  ASSERT_TRUE(session.WaitFor("Description line 20")) << session.Screen();
  EXPECT_EQ(session.LineWith("Description line 1 "), "") << session.Screen();
  // Both frames now mark more above: the list's and the description's.
  std::size_t marks = 0;
  for (std::size_t at = 0; (at = session.Screen().find(above, at)) != std::string::npos; ++at) {
    ++marks;
  }
  EXPECT_EQ(marks, 2u) << session.Screen();
  for (int page = 0; page < 5; ++page) {
    session.Keys({"PPage"});
  }
  ASSERT_TRUE(session.WaitFor("Description line 1 ")) << session.Screen();

  // The wheel turned down over the description's first row: three rows on.
  std::istringstream lines(session.Screen());
  std::string line;
  int row = 0;
  int firstRow = 0;
  int shown = 0;
  while (std::getline(lines, line)) {
    ++row;
    if (line.find("Description line ") != std::string::npos) {
      firstRow = firstRow == 0 ? row : firstRow;
      ++shown;
    }
  }
  ASSERT_GT(shown, 0) << session.Screen();
  // In tmux's terminal type a mouse event is ESC [ M and three bytes: the button and the
  // 1-based column and row, each plus 32; button 65 is the wheel turned down.
  constexpr int kOffset = 32;
  constexpr int kWheelDown = 65;
  session.Type(std::string("\x1b[M") + static_cast<char>(kOffset + kWheelDown) +
               static_cast<char>(kOffset + 10) + static_cast<char>(kOffset + firstRow));
  EXPECT_TRUE(session.WaitFor("Description line " + std::to_string(shown + 3) + " "))
      << session.Screen();
  EXPECT_EQ(session.LineWith("Description line 3 "), "") << session.Screen();
  EXPECT_NE(session.LineWith("Description line 4 "), "") << session.Screen();
}

// F1 (and ? where it is not typed) shows the keys of the screen; the help line names the
// keys of the part that has the focus.
TEST(TerminalSession, HelpShowsTheKeysOfEveryScreen) {
  TmuxSession session;
  ASSERT_TRUE(session.Start());
  ASSERT_TRUE(session.WaitFor("Choose source exercise")) << session.Screen();
  ASSERT_TRUE(session.WaitFor("Up/Down: choose  PgUp/PgDn: page")) << session.Screen();
  session.Keys({"Tab"});
  ASSERT_TRUE(session.WaitFor("Left/Right: layout  Tab: next")) << session.Screen();
  EXPECT_EQ(session.Screen().find("Up/Down: choose"), std::string::npos) << session.Screen();
  session.Keys({"BTab"});
  for (const char* key : {"F1", "?"}) {
    session.Keys({key});
    ASSERT_TRUE(session.WaitFor("Keys: choosing an exercise")) << key << session.Screen();
    EXPECT_TRUE(session.WaitFor("the exercise of that number")) << session.Screen();
    session.Keys({"Escape"});
    ASSERT_TRUE(session.WaitFor("Choose source exercise")) << session.Screen();
  }
  ASSERT_TRUE(ChooseShort(session));
  // On the typing screen ? is typed; F1 alone shows the keys.
  session.Keys({"F1"});
  ASSERT_TRUE(session.WaitFor("Keys: typing")) << session.Screen();
  session.Keys({"Escape"});
  ASSERT_TRUE(session.WaitFor("Short - Pellimore")) << session.Screen();
  EXPECT_TRUE(session.WaitFor("F1 Help")) << session.Screen();
  session.Type("?");
  EXPECT_TRUE(session.WaitFor("    ?b cd")) << session.Screen();
}

// A key that does nothing says why, where the keys' hint stands: Ctrl+E before the first
// key, Ctrl+N on the end screen. After the end there is nothing to stop, and the title bar
// no longer offers it.
TEST(TerminalSession, KeysThatDoNothingSaySo) {
  TmuxSession session;
  ASSERT_TRUE(StartTypingShort(session));
  ASSERT_TRUE(session.WaitFor("^E Stop")) << session.Screen();
  session.Keys({"C-e"});
  ASSERT_TRUE(session.WaitFor("Nothing typed yet")) << session.Screen();
  session.Type("a");
  ASSERT_TRUE(WaitForGone(session, "Nothing typed yet")) << session.Screen();
  session.Keys({"Escape"});
  ASSERT_TRUE(WaitForEndScreen(session));
  session.Keys({"C-n"});
  ASSERT_TRUE(session.WaitFor("Esc first")) << session.Screen();
  session.Keys({"Escape"});
  ASSERT_TRUE(session.WaitFor("^N New exercise")) << session.Screen();
  EXPECT_EQ(session.LineWith("Short - Pellimore").find("^E Stop"), std::string::npos)
      << session.Screen();
}

// Digits typed in the list jump to the exercise of that number, as in a file manager.
TEST(TerminalSession, TypingANumberSelectsThatExercise) {
  TmuxSession session;
  for (const char* name : {"01 First drill.txt", "02 Second drill.txt", "29 Prose.txt"}) {
    std::ofstream(session.appFolder() / "exercises" / name) << "Number " << name << "\n=====\nab\n";
  }
  ASSERT_TRUE(session.Start());
  ASSERT_TRUE(session.WaitFor("Number 01 First drill")) << session.Screen();
  session.Type("29");
  ASSERT_TRUE(session.WaitFor("Number 29 Prose")) << session.Screen();
  session.Type("2");
  ASSERT_TRUE(session.WaitFor("Number 02 Second drill")) << session.Screen();
  session.Keys({"Enter"});
  EXPECT_TRUE(session.WaitFor("02 Second drill - Pellimore")) << session.Screen();
}

// One Backspace at the start of a line takes back the space that joined it to the line
// before, and the guide follows it.
TEST(TerminalSession, OneBackspaceAtALineStartTakesBackTheJoiningSpace) {
  TmuxSession session;
  ASSERT_TRUE(StartTypingTwoLines(session));
  session.Type("ab cd ");
  ASSERT_TRUE(session.WaitFor("Next: e, left middle finger")) << session.Screen();
  const auto atLineStart = session.Cursor();
  session.Keys({"BSpace"});
  ASSERT_TRUE(session.WaitFor("Next: space at the line end, thumb")) << session.Screen();
  EXPECT_EQ(session.Cursor(), std::make_pair(4 + 5, atLineStart.second - 1)) << session.Screen();
  session.Type(" e");
  EXPECT_TRUE(session.WaitFor("Next: f, left index finger")) << session.Screen();
}

// The bar gives the figures beside its gauges, as the window's gauges are named.
TEST(TerminalSession, TheGaugesShowTheirFigures) {
  TmuxSession session;
  ASSERT_TRUE(StartTypingShort(session));
  session.Type("ax");
  ASSERT_TRUE(session.WaitFor("Accuracy 50%")) << session.Screen();
  EXPECT_NE(session.LineWith("Progress").find("Progress 28%"), std::string::npos)
      << session.Screen();
  EXPECT_TRUE(session.WaitFor(" wpm")) << session.Screen();
}

// The message of a terminal too small names a size that really holds the screen: at that
// size it is drawn, a row less is still too small.
TEST(TerminalSession, TheTooSmallMessageNamesTheSizeReallyNeeded) {
  TmuxSession session;
  ASSERT_TRUE(session.Start());
  ASSERT_TRUE(session.WaitFor("Choose source exercise")) << session.Screen();
  session.Resize(30, 8);
  ASSERT_TRUE(session.WaitFor("too small")) << session.Screen();
  std::string screen = session.Screen();
  std::replace(screen.begin(), screen.end(), '\n', ' ');
  const std::size_t at = screen.find("needs ");
  ASSERT_NE(at, std::string::npos) << screen;
  int width = 0;
  int height = 0;
  ASSERT_EQ(std::sscanf(screen.c_str() + at, "needs %d x %d", &width, &height), 2) << screen;
  session.Resize(width, height - 1);
  EXPECT_TRUE(session.WaitFor("too small")) << session.Screen();
  session.Resize(width, height);
  EXPECT_TRUE(session.WaitFor("Choose source exercise")) << session.Screen();
  EXPECT_EQ(session.Screen().find("too small"), std::string::npos) << session.Screen();
}

// With sound:on a wrong key rings the terminal's bell, and a right one does not; F8 switches
// the bell off while typing.
TEST(TerminalSession, AWrongKeyRingsTheBellWhenSoundIsOn) {
  TmuxSession session;
  std::ofstream(session.appFolder() / "config.txt", std::ios::app) << "\nsound:on\n";
  ASSERT_TRUE(StartTypingShort(session));
  const auto bells = [&session] {
    const std::string output = session.Output();
    return std::count(output.begin(), output.end(), '\a');
  };
  const auto before = bells();
  session.Type("a");
  ASSERT_TRUE(session.WaitFor("    ab cd")) << session.Screen();
  session.Type("x");
  ASSERT_TRUE(session.WaitFor("ax cd")) << session.Screen();
  for (int tries = 0; tries < 100 && bells() == before; ++tries) {
    std::this_thread::sleep_for(50ms);  // the pane's bytes reach the file a little later
  }
  EXPECT_EQ(bells(), before + 1);
  session.Keys({"F8"});
  session.Type("y");
  ASSERT_TRUE(session.WaitFor("axy"));
  std::this_thread::sleep_for(300ms);  // time for a bell that must not come
  EXPECT_EQ(bells(), before + 1);
}

// A console screen reader follows the cursor: in the choice it stands on the selected entry,
// and moves with the selection.
TEST(TerminalSession, TheChoicesCursorStandsOnTheSelectedEntry) {
  TmuxSession session;
  ASSERT_TRUE(session.Start());
  ASSERT_TRUE(session.WaitFor("Choose source exercise"));
  const auto rowOf = [&session](const std::string& text) {
    std::istringstream lines(session.Screen());
    std::string line;
    for (int row = 0; std::getline(lines, line); ++row) {
      if (line.find(text) != std::string::npos) {
        return row;
      }
    }
    return -1;
  };
  // The first exercise is selected from the start.
  ASSERT_TRUE(session.WaitFor("Statistics"));
  const int first = rowOf("Second");
  ASSERT_GE(first, 0) << session.Screen();
  EXPECT_TRUE(session.WaitForCursor({3, first})) << session.Screen();
  session.Keys({"Down"});
  EXPECT_TRUE(session.WaitForCursor({3, rowOf("Short")})) << session.Screen();
}

// A language of a few words beside the program: the choice lists Practice and the tests.
void WriteSmallLanguage(const TmuxSession& session) {
  fs::create_directories(session.appFolder() / "languages");
  std::ofstream file(session.appFolder() / "languages" / "en-US.txt");
  file << "code:en-US\nname:English (American)\n";
  const char* letters[] = {"e 90", "t 80", "a 70", "o 60", "i 50", "n 40", "s 30", "h 20"};
  for (const char* letter : letters) {
    file << "letter:" << letter << "\n";
  }
  for (const char* pair : {"te 9", "ea 8", "at 7", "to 6", "on 5", "in 4", "no 3", "it 2"}) {
    file << "pair:" << pair << "\n";
  }
  for (const char* word :
       {"the", "to",  "a",   "it",  "in",  "on",  "no",  "not",  "one",  "at",
        "eat", "tea", "ten", "net", "tin", "ant", "oat", "tone", "note", "into"}) {
    file << "word:" << word << "\n";
  }
}

TEST(TerminalSession, PracticeRoundsFollowOneAnotherAndATestCountsDown) {
  TmuxSession session;
  WriteSmallLanguage(session);
  ASSERT_TRUE(session.Start());
  ASSERT_TRUE(session.WaitFor("Choose source exercise")) << session.Screen();
  // Practice, the first entry, is selected from the start.
  ASSERT_TRUE(session.WaitFor("Practice that follows you")) << session.Screen();
  session.Keys({"Enter"});
  ASSERT_TRUE(session.WaitFor("Practice: US QWERTY - Pellimore")) << session.Screen();
  EXPECT_NE(session.LineWith("Letters ").find("e t a o i n"), std::string::npos)
      << session.Screen();
  EXPECT_NE(session.Screen().find("Next s"), std::string::npos) << session.Screen();
  session.Type("x");
  session.Keys({"Escape"});
  // The round ends on the practice strip, not on the end screen.
  ASSERT_TRUE(session.WaitFor("Enter: next")) << session.Screen();
  EXPECT_EQ(session.Screen().find("Thank you for using Pellimore!"), std::string::npos);
  session.Type("+");
  ASSERT_TRUE(session.WaitFor("target 40 wpm")) << session.Screen();
  session.Keys({"Enter"});
  ASSERT_TRUE(session.WaitFor("Target 40 wpm, 95 % right")) << session.Screen();
  EXPECT_EQ(session.Screen().find("Enter: next"), std::string::npos) << session.Screen();

  session.Keys({"C-n"});
  ASSERT_TRUE(session.WaitFor("Choose source exercise")) << session.Screen();
  session.Keys({"Down"});
  ASSERT_TRUE(session.WaitFor("Type as much as you can in 15 seconds")) << session.Screen();
  session.Keys({"Enter"});
  ASSERT_TRUE(session.WaitFor("15 s left (the clock starts at your first key)"))
      << session.Screen();
  session.Type("q");
  // The first key starts the clock: the note about it goes.
  EXPECT_TRUE(WaitForGone(session, "the clock starts")) << session.Screen();
  EXPECT_NE(session.LineWith("Timed test: 15 s").find(" s left"), std::string::npos)
      << session.Screen();
}

}  // namespace
}  // namespace pellimore::test_support
