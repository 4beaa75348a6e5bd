#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace pellimore::test_support {

// The output and exit status of a command run without a shell.
struct CommandResult {
  int status = -1;
  std::string output;
};
CommandResult RunCommand(const std::vector<std::string>& argv);

// The terminal program in a terminal of its own, as a person would use it: a tmux server on
// a private socket runs it in a 100 x 40 window from a fresh folder that holds a copy of the
// program and its data files, with HOME and XDG_RUNTIME_DIR inside that folder. Every wait is
// bounded; the folder and the server go with the object.
class TmuxSession {
 public:
  static constexpr std::chrono::milliseconds kWait{10000};

  // `runtimeFolder` becomes the program's XDG_RUNTIME_DIR; by default one inside the folder.
  explicit TmuxSession(std::filesystem::path runtimeFolder = {});
  ~TmuxSession();
  TmuxSession(const TmuxSession&) = delete;
  TmuxSession& operator=(const TmuxSession&) = delete;

  // The folder the program and its files are copied to; remove or change them before Start.
  std::filesystem::path appFolder() const { return m_root / "app"; }
  std::filesystem::path home() const { return m_root / "home"; }
  const std::filesystem::path& runtime() const { return m_runtime; }
  std::filesystem::path root() const { return m_root; }
  std::string program() const { return (appFolder() / "pellimore-terminal").string(); }

  // Starts the shell command (by default the program) in the window, and keeps the window
  // once it has ended.
  bool Start(const std::string& command = {});

  std::string Screen() const;             // the visible text
  std::string ScreenWithColours() const;  // the same with the escape sequences of its colours
  // Every byte the terminal has received since Start, from the shell and the program alike.
  std::string Output() const;
  // The line of the screen that holds `text`, or an empty string.
  std::string LineWith(const std::string& text) const;

  // Waits until the screen shows the text; false when it did not within `limit`.
  bool WaitFor(const std::string& text, std::chrono::milliseconds limit = kWait) const;

  // Named keys ("Enter", "BSpace", "C-q") and literal text.
  void Keys(const std::vector<std::string>& keys) const;
  void Type(const std::string& text) const;
  void Resize(int width, int height) const;

  // The cursor's column and row.
  std::pair<int, int> Cursor() const;
  // Waits until the cursor stands at (column, row); false when it did not within `limit`.
  bool WaitForCursor(std::pair<int, int> place, std::chrono::milliseconds limit = kWait) const;

  // The exit status once the command has ended, or nothing when it did not end in time.
  std::optional<int> WaitForExit(std::chrono::milliseconds limit = kWait) const;

 private:
  CommandResult Tmux(std::vector<std::string> arguments) const;

  std::filesystem::path m_root;
  std::filesystem::path m_runtime;
  std::string m_socket;
};

}  // namespace pellimore::test_support
