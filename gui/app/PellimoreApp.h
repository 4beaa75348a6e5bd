#pragma once

#include <QObject>
#include <QSessionManager>
#include <QStringList>
#include <string>

#include "platform/Status.h"
#include "session/Session.h"

class QSocketNotifier;

// The one application object of the windowed program. It lives for the whole run and holds
// the session, which holds what every window reads (the settings, the layouts, the names,
// the companion's thread, the exercise), and it carries the session's steps into Qt's
// event loop: the companion's messages, the signals that end the program, the profile.
class CPellimoreApp : public QObject {
  Q_OBJECT

 public:
  explicit CPellimoreApp(QObject* parent = nullptr);
  ~CPellimoreApp() override;
  CPellimoreApp(const CPellimoreApp&) = delete;
  CPellimoreApp& operator=(const CPellimoreApp&) = delete;

  // Reads config.txt and fingers.txt from `folder` (Session::ReadStartupFiles): a missing
  // file shows kImportantFileMissing once, and the caller ends with
  // kImportantFileMissingStatus.
  pellimore::Status ReadStartupFiles(const std::string& folder);

  // Binds the user-interface thread's message queue, publishes it and watches it, so that
  // a companion's announcement reaches the session at any time. Without a queue the
  // program still runs; it only cannot hear the companion.
  pellimore::Status ListenForCompanion();

  // SIGINT, SIGTERM, SIGHUP and SIGQUIT end the program as closing its last window does,
  // whatever dialog is open, so that the message socket and the link go with it.
  pellimore::Status EndOnSignals();

  // Shows the About box, modal.
  void OnAppAbout();

  // The recent-file list of the profile (QSettings "Brackenfold"/"Pellimore", group
  // "Recent File List", File1..File4): read at start, written back at exit.
  void LoadRecentFiles();
  void SaveRecentFiles() const;

  // The whole windowed run from the first wizard to the closed main window; the exit
  // status of the program.
  int InitInstance();

  pellimore::Session m_session;
  QStringList m_recentFiles;

 private:
  void OnEndSignal();
  void OnCommitData(QSessionManager& manager);

  QSocketNotifier* m_companionNotifier = nullptr;
  QSocketNotifier* m_signalNotifier = nullptr;
};

// Number of entries of the recent-file list.
inline constexpr int kRecentFileCount = 4;
