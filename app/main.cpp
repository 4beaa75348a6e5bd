#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "gui/app/PellimoreApp.h"
#include "gui/app/QtMessageBox.h"
#include "gui/pictures/AppIcon.h"
#include "gui/widgets/Translation.h"
#include "platform/EndSignals.h"
#include "platform/MessageBox.h"
#include "platform/Paths.h"
#include "platform/Translate.h"
#include "settings/CommandLine.h"
#include "settings/Language.h"
#include "settings/Settings.h"
#ifndef PELLIMORE_WITHOUT_TERMINAL
#include "terminal/TerminalMain.h"
#endif

namespace {

// Set by the start-up tests, which run the program without anyone to dismiss a message
// box: messages then go to standard error (the core's default) instead of a window.
const char* const kMessagesToStandardError = "PELLIMORE_MESSAGES_TO_STDERR";

bool IsSet(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && value[0] != '\0';
}

// Without an X or Wayland display, and no Qt platform chosen by hand (offscreen, for
// instance), a window could not be shown: the terminal is the only place to run.
bool HaveDisplay() {
  return IsSet("DISPLAY") || IsSet("WAYLAND_DISPLAY") || IsSet("QT_QPA_PLATFORM");
}

}  // namespace

int main(int argc, char** argv) {
  pellimore::StartProgramTranslation(pellimore::ExecutableFolder());
  const pellimore::CommandLine line =
      pellimore::ParseCommandLine(argc, argv, pellimore::Program::kPellimore);
  if (const std::optional<int> status = pellimore::AnswerCommandLine(line)) {
    return *status;
  }
#ifndef PELLIMORE_WITHOUT_TERMINAL
  if (line.terminal || !HaveDisplay()) {
    return pellimore::RunTerminal(line);
  }
#else
  if (line.terminal) {
    std::fprintf(stderr, "pellimore: %s\n",
                 pellimore::Translate("this build has no terminal front end"));
    return EXIT_FAILURE;
  }
#endif

  // The arguments are the program's own, read above; Qt is given none of them, so that a
  // file named "-style" is not taken for one of Qt's options.
  int qtArgc = 1;
  QApplication application(qtArgc, argv);
  InstallTranslators();
  QApplication::setApplicationName(QString::fromLatin1(pellimore::kAppTitle));
  QApplication::setOrganizationName(QStringLiteral("Brackenfold"));
  // Names the desktop entry, so that a Wayland desktop (which knows a window only by this
  // id) shows the window with the entry's name and icon.
  QGuiApplication::setDesktopFileName(QStringLiteral("org.brackenfold.pellimore"));
  QApplication::setWindowIcon(AppIcon());
  if (!IsSet(kMessagesToStandardError)) {
    InstallQtMessageBoxHandler();
  }

  int status = 0;
  {
    CPellimoreApp app;
    if (!app.ReadStartupFiles(pellimore::ExecutableFolder()).ok()) {
      return pellimore::kImportantFileMissingStatus;
    }
    if (const pellimore::Status offered =
            app.m_session.OfferFromCommandLine(line.exercisePath, line.layoutName);
        !offered) {
      std::fprintf(stderr, "pellimore: %s\n", offered.reason().c_str());
      return pellimore::kExitUsage;
    }
    if (line.profile) {
      if (const pellimore::Status used = app.m_session.UseProfile(*line.profile); !used) {
        std::fprintf(stderr, "pellimore: %s\n", used.reason().c_str());
        return pellimore::kExitUsage;
      }
    }
    app.m_session.StorePendingExercises();
    status = app.InitInstance();
  }
  // Ended by a signal: with the socket and the link removed, the signal takes its course.
  return pellimore::EndAsSignalled(status);
}
