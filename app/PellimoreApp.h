#pragma once

#include <QObject>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/Status.h"
#include "settings/KeyboardLayouts.h"
#include "settings/Settings.h"

class QSocketNotifier;

namespace pellimore {
class ThreadMessageReceiver;
}

// The one application object of the windowed program. It lives for the whole run and holds
// what every window reads directly: the settings, the keyboard layouts, the exercises
// folder, the name of the exercise chosen last, the user's name and the companion's thread.
class CPellimoreApp : public QObject {
  Q_OBJECT

 public:
  explicit CPellimoreApp(QObject* parent = nullptr);
  ~CPellimoreApp() override;
  CPellimoreApp(const CPellimoreApp&) = delete;
  CPellimoreApp& operator=(const CPellimoreApp&) = delete;

  // Reads config.txt and fingers.txt from `folder` into m_settings and m_layouts and sets
  // m_exercisesFolder. A missing file shows kImportantFileMissing once; the status says
  // which file could not be read, and the caller ends with kImportantFileMissingStatus.
  pellimore::Status ReadStartupFiles(const std::string& folder);

  // Binds the user-interface thread's message queue, publishes it as "Pellimore" and
  // watches it, so that a companion's announcement reaches OnCompanionThread at any time.
  // Without a queue the program still runs; it only cannot hear the companion.
  pellimore::Status ListenForCompanion();

  // The companion's announcement (thread message 0x404): wParam is its thread id.
  void OnCompanionThread(std::uint32_t wParam, std::uint32_t lParam);

  // Shows the About box, modal.
  void OnAppAbout();

  // The recent-file list of the profile (QSettings "Brackenfold"/"Pellimore", group
  // "Recent File List", File1..File4): read at start, written back at exit.
  void LoadRecentFiles();
  void SaveRecentFiles() const;

  // The whole windowed run from the first wizard to the closed main window; the exit
  // status of the program.
  int InitInstance();

  pellimore::CSettings m_settings;
  std::string m_exerciseName;  // as listed: the file name without ".txt", file system bytes
  // The user's full name from the account; the report and course paths make it safe as a
  // file name where they use it (FileNameFromUserName).
  std::string m_userName;
  std::string m_exercisesFolder;
  std::string m_userExercisesFolder;  // listed after m_exercisesFolder; empty: none
  pellimore::CKeyboardLayouts m_layouts;
  std::uint32_t m_companionThreadId = 0;

  QStringList m_recentFiles;

 private:
  void ReadThreadMessages();

  std::unique_ptr<pellimore::ThreadMessageReceiver> m_receiver;
  QSocketNotifier* m_notifier = nullptr;
};

// Number of entries of the recent-file list.
inline constexpr int kRecentFileCount = 4;
