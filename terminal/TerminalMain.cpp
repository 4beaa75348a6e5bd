#include "terminal/TerminalMain.h"

#include <csignal>
#include <cstdio>

#include "platform/MessageBox.h"
#include "platform/Paths.h"
#include "platform/UserFolders.h"
#include "settings/StartupFiles.h"
#include "terminal/EventSource.h"
#include "terminal/MessageScreen.h"
#include "terminal/TerminalApp.h"
#include "terminal/TerminalSession.h"
#include "terminal/TypingScreen.h"

namespace pellimore {
namespace {

constexpr const char* kPublishedName = "Pellimore";
constexpr int kCannotUseTerminalStatus = 1;

int RunProgram() {
  TerminalApp app;
  {
    StartupFiles files;
    // The files are read before the terminal is taken over, so that the message about a
    // missing one stays on the terminal after the program has ended.
    if (Status status = ReadStartupFiles(ExecutableFolder(), files); !status) {
      ShowMessageBox(kAppTitle, kImportantFileMissing);
      std::fprintf(stderr, "%s\n", status.reason().c_str());
      return kImportantFileMissingStatus;
    }
    app.settings = files.settings;
    app.layouts = files.layouts;
    app.exercisesFolder = files.exercisesFolder;
    app.userExercisesFolder = files.userExercisesFolder;
  }
  app.userName = UserFullName();
  // Without a message queue the program still runs; it only cannot hear the companion.
  if (app.receiver.Open())
    app.receiver.Publish(kPublishedName);

  TerminalSession session;
  if (Status started = session.Start(); !started) {
    std::fprintf(stderr, "%s: %s\n", kAppTitle, started.reason().c_str());
    return kCannotUseTerminalStatus;
  }
  EventSource events(app);
  SetMessageBoxHandler([&events](const std::string& caption, const std::string& text) {
    ShowMessageScreen(events, caption, text);
  });
  {
    TypingScreen screen(session, events, app);
    screen.Run();
  }
  SetMessageBoxHandler({});
  session.Stop();
  return 0;
}

}  // namespace

int RunTerminal(int /*argc*/, char** /*argv*/) {
  const int status = RunProgram();
  // Ended by a signal: now that the terminal is restored and the message socket removed,
  // the signal takes its ordinary course, so that the parent sees how the program ended.
  if (const int signo = TerminalSession::ReceivedSignal(); signo != 0) {
    std::signal(signo, SIG_DFL);
    std::raise(signo);
    return 128 + signo;
  }
  return status;
}

}  // namespace pellimore
