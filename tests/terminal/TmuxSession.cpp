/*
 * Drives a terminal program from tests by running the tmux command line as child processes. The
 * constructor lays out a temporary folder, Start opens a detached window there, and the destructor
 * kills the server and deletes the folder. After Start, keys go in through send-keys and the
 * screen comes back as text from capture-pane. The waits poll these snapshots until the wanted
 * state shows or the time is up. An empty m_root marks a session whose folder could not be made.
 */
#include "tests/terminal/TmuxSession.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

namespace pellimore::test_support {
namespace {

// Pause between two looks at the screen; each look starts a tmux process of its own.
constexpr std::chrono::milliseconds kPollInterval{50};
constexpr int kWidth = 100;
constexpr int kHeight = 40;
// Start prints this before the command's status and WaitForExit searches for it, so both must use
// the same text.
constexpr const char* kExitMark = "[exit status ";

}  // namespace

// Forks, runs argv[0] from the PATH and collects its standard output through a pipe; standard
// error is not captured. The status stays -1 when the pipe or the fork fails or when a signal ends
// the child.
CommandResult RunCommand(const std::vector<std::string>& argv) {
  CommandResult result;
  int out[2];
  if (pipe(out) != 0)
    return result;
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(out[1], STDOUT_FILENO);
    // The child needs only the copy on standard output.
    close(out[0]);
    close(out[1]);
    std::vector<char*> args;
    for (const std::string& arg : argv)
      args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    execvp(args[0], args.data());
    // Reached only when execvp fails. 127 is the shell's status for a command not found, and _exit
    // skips the parent's exit handlers and buffered output.
    _exit(127);
  }
  // The parent must drop its write end, or the read loop below would never meet the end of the
  // file.
  close(out[1]);
  char buffer[4096];
  ssize_t got;
  while ((got = read(out[0], buffer, sizeof buffer)) > 0)
    result.output.append(buffer, got);
  // Reading to the end comes before waitpid, so a child with more output than the pipe holds
  // cannot block forever.
  close(out[0]);
  int status = 0;
  if (pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status)) {
    result.status = WEXITSTATUS(status);
  }
  return result;
}

TmuxSession::TmuxSession(std::filesystem::path runtimeFolder) {
  std::string pattern = (std::filesystem::temp_directory_path() / "pellimore-tmux-XXXXXX").string();
  // mkdtemp replaces the X's in place, so the pattern then holds the real path.
  if (mkdtemp(pattern.data()) == nullptr)
    return;
  m_root = pattern;
  m_socket = (m_root / "tmux.socket").string();  // goes with the folder
  namespace fs = std::filesystem;
  fs::create_directories(appFolder());
  fs::create_directories(home());
  m_runtime = runtimeFolder.empty() ? m_root / "run" : runtimeFolder;
  fs::create_directories(m_runtime);
  // The XDG rules ask for a runtime folder that only its owner can enter. This also applies to a
  // folder the caller passed in.
  chmod(m_runtime.c_str(), 0700);
  fs::copy_file(PELLIMORE_TERMINAL_PROGRAM, program());
  fs::copy(PELLIMORE_TERMINAL_FIXTURES, appFolder(), fs::copy_options::recursive);
  std::ofstream(m_root / "tmux.conf") << "set -g default-terminal tmux-256color\n";
}

TmuxSession::~TmuxSession() {
  if (m_root.empty())
    return;
  // The server goes first, while its socket still exists in the folder to reach it by.
  Tmux({"kill-server"});
  std::error_code ignored;
  std::filesystem::remove_all(m_root, ignored);
}

CommandResult TmuxSession::Tmux(std::vector<std::string> arguments) const {
  // The socket and configuration options belong to tmux itself, so they must stand before the
  // subcommand.
  arguments.insert(arguments.begin(),
                   {"tmux", "-S", m_socket, "-f", (m_root / "tmux.conf").string()});
  return RunCommand(arguments);
}

bool TmuxSession::Start(const std::string& command) {
  if (m_root.empty())
    return false;
  // TMUX is set when the tests themselves run inside tmux; removing it changes the environment of
  // the whole test process.
  unsetenv("TMUX");
  // The shell around the command waits for a first key, because tmux may drop what is
  // written before the pane is fully set up, and stays after it, so that the last screen
  // and the exit status can be read.
  const std::string shell = "read -r go; " + (command.empty() ? program() : command) + "; echo \"" +
                            kExitMark + "$?]\"; read -r done";
  const bool started = Tmux({"new-session", "-d",
                             "-x",          std::to_string(kWidth),
                             "-y",          std::to_string(kHeight),
                             "-c",          m_root.string(),
                             "-e",          "HOME=" + home().string(),
                             "-e",          "XDG_RUNTIME_DIR=" + runtime().string(),
                             "-e",          "LANG=C.UTF-8",
                             "-e",          "LC_ALL=",
                             "-e",          "LANGUAGE=",
                             "-e",          "DISPLAY=",
                             "-e",          "WAYLAND_DISPLAY=",
                             "-e",          "COLORTERM=",
                             "-e",          "XDG_CONFIG_HOME=" + (home() / ".config").string(),
                             "-e",          "XDG_DATA_HOME=" + (home() / ".local/share").string(),
                             shell})
                           .status == 0;
  if (!started)
    return false;
  // Every byte the pane receives from here on, as the terminal got it, for Output().
  Tmux({"pipe-pane", "-O", "cat > '" + (m_root / "pane-output").string() + "'"});
  // Releases the first read in the shell line. It comes after pipe-pane so that the command's
  // output is recorded from its first byte.
  Keys({"Enter"});
  return true;
}

std::string TmuxSession::Screen() const {
  return Tmux({"capture-pane", "-p"}).output;
}

// A separate cat process writes the file, so bytes already on the screen may reach it a little
// later.
std::string TmuxSession::Output() const {
  std::ifstream in(m_root / "pane-output", std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

std::string TmuxSession::ScreenWithColours() const {
  return Tmux({"capture-pane", "-p", "-e"}).output;
}

// Searches one fresh snapshot from the top and returns the first match.
std::string TmuxSession::LineWith(const std::string& text) const {
  std::istringstream lines(Screen());
  for (std::string line; std::getline(lines, line);) {
    if (line.find(text) != std::string::npos)
      return line;
  }
  return {};
}

bool TmuxSession::WaitFor(const std::string& text, std::chrono::milliseconds limit) const {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  // The screen is checked before the clock, so even a limit of zero gets one look.
  do {
    if (Screen().find(text) != std::string::npos)
      return true;
    std::this_thread::sleep_for(kPollInterval);
  } while (std::chrono::steady_clock::now() < deadline);
  return false;
}

void TmuxSession::Keys(const std::vector<std::string>& keys) const {
  std::vector<std::string> arguments = {"send-keys"};
  arguments.insert(arguments.end(), keys.begin(), keys.end());
  Tmux(arguments);
}

// With -l tmux does not look up key names, so "Enter" is typed as five letters.
void TmuxSession::Type(const std::string& text) const {
  Tmux({"send-keys", "-l", text});
}

void TmuxSession::Resize(int width, int height) const {
  Tmux({"resize-window", "-x", std::to_string(width), "-y", std::to_string(height)});
}

std::pair<int, int> TmuxSession::Cursor() const {
  std::istringstream position(Tmux({"display-message", "-p", "#{cursor_x} #{cursor_y}"}).output);
  // When tmux prints nothing, both stay -1, which is no place on the screen.
  int x = -1, y = -1;
  position >> x >> y;
  return {x, y};
}

bool TmuxSession::WaitForCursor(std::pair<int, int> place, std::chrono::milliseconds limit) const {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  do {
    if (Cursor() == place)
      return true;
    std::this_thread::sleep_for(kPollInterval);
  } while (std::chrono::steady_clock::now() < deadline);
  return false;
}

std::optional<int> TmuxSession::WaitForExit(std::chrono::milliseconds limit) const {
  if (!WaitFor(kExitMark, limit))
    return std::nullopt;
  // A second snapshot still holds the mark, because the shell waits in its last read. For "[exit
  // status 3]" the pointer lands on "3]" and atoi stops at the bracket, giving 3. Searching within
  // the line also copes with a command that ended without a newline.
  const std::string line = LineWith(kExitMark);
  return std::atoi(line.c_str() + line.find(kExitMark) + std::string(kExitMark).size());
}

}  // namespace pellimore::test_support
