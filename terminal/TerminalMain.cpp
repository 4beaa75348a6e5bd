#include "terminal/TerminalMain.h"

#include <csignal>
#include <cstdio>

#include "platform/EndSignals.h"
#include "platform/MessageBox.h"
#include "platform/Paths.h"
#include "session/Session.h"
#include "terminal/EventSource.h"
#include "terminal/MessageScreen.h"
#include "terminal/TerminalSession.h"
#include "terminal/TypingScreen.h"

namespace pellimore {
namespace {

constexpr int kCannotUseTerminalStatus = 1;

int RunProgram(const CommandLine& line) {
  Session session;
  // The files are read before the terminal is taken over, so that the message about a
  // missing one stays on the terminal after the program has ended.
  if (Status status = session.ReadStartupFiles(ExecutableFolder()); !status) {
    std::fprintf(stderr, "%s\n", status.reason().c_str());
    return kImportantFileMissingStatus;
  }
  if (Status offered = session.OfferFromCommandLine(line.exercisePath, line.layoutName); !offered) {
    std::fprintf(stderr, "%s: %s\n", ProgramName(line.program), offered.reason().c_str());
    return kExitUsage;
  }
  if (line.profile) {
    if (Status used = session.UseProfile(*line.profile); !used) {
      std::fprintf(stderr, "%s: %s\n", ProgramName(line.program), used.reason().c_str());
      return kExitUsage;
    }
  }
  // Without a message queue the program still runs; it only cannot hear the companion.
  session.ListenForCompanion();

  TerminalSession terminal;
  if (Status started = terminal.Start(); !started) {
    std::fprintf(stderr, "%s: %s\n", ProgramName(line.program), started.reason().c_str());
    return kCannotUseTerminalStatus;
  }
  EventSource events(session, terminal);
  SetMessageBoxHandler([&events](const std::string& caption, const std::string& text) {
    ShowMessageScreen(events, caption, text);
  });
  session.StorePendingExercises();
  {
    TypingScreen screen(terminal, events, session);
    screen.Run();
  }
  // Told to end by a signal or by the terminal going away, with no end screen to show: the
  // exercise is kept all the same.
  session.EndBeforeQuitting();
  SetMessageBoxHandler({});
  terminal.Stop();
  session.CloseCompanionSocket();
  return 0;
}

}  // namespace

int RunTerminal(const CommandLine& line) {
  // Ended by a signal: now that the terminal is restored and the message socket removed,
  // the signal takes its ordinary course, so that the parent sees how the program ended.
  return EndAsSignalled(RunProgram(line));
}

}  // namespace pellimore
