/*
 * Runs the windowed program and holds the state its windows share. ReadStartupFiles fills the
 * settings, layouts and folders, and main calls it before InitInstance, which hands this object to
 * the main frame. InitInstance loads the recent files, starts listening, runs the event loop and
 * writes the recent files back. While the loop runs, m_notifier wakes ReadThreadMessages, which
 * passes companion messages on together with m_companionThreadId.
 */
#include "app/PellimoreApp.h"

#include <QApplication>
#include <QSettings>
#include <QSocketNotifier>

#include "app/AboutBox.h"
#include "platform/MessageBox.h"
#include "platform/ThreadMessages.h"
#include "platform/UserFolders.h"
#include "results/CoursePlacement.h"
#include "settings/StartupFiles.h"
#include "view/MainFrame.h"

namespace {
const char* const kProfileMaker = "Brackenfold";
const char* const kProfileApplication = "Pellimore";
const char* const kRecentFileGroup = "Recent File List";
const char* const kPublishedName = "Pellimore";

QString RecentFileKey(int number) {
  return QStringLiteral("File%1").arg(number);
}
}  // namespace

CPellimoreApp::CPellimoreApp(QObject* parent)
    : QObject(parent), m_userName(pellimore::UserFullName()) {}

// Defaulted here, not in the header, because the header only declares ThreadMessageReceiver and
// unique_ptr needs the complete type to delete it.
CPellimoreApp::~CPellimoreApp() = default;

pellimore::Status CPellimoreApp::ReadStartupFiles(const std::string& folder) {
  pellimore::StartupFiles files;
  pellimore::Status status = pellimore::ReadStartupFiles(folder, files);
  if (!status.ok()) {
    // One message, for the first file missing, whichever it is.
    pellimore::ShowMessageBox(pellimore::kAppTitle, pellimore::kImportantFileMissing);
    return status;
  }
  // The members are touched only after the whole read succeeded, so a failed read leaves their
  // earlier values.
  m_settings = std::move(files.settings);
  m_layouts = std::move(files.layouts);
  m_exercisesFolder = std::move(files.exercisesFolder);
  m_userExercisesFolder = std::move(files.userExercisesFolder);
  return status;
}

pellimore::Status CPellimoreApp::ListenForCompanion() {
  auto receiver = std::make_unique<pellimore::ThreadMessageReceiver>();
  pellimore::Status status = receiver->Open();
  if (!status.ok()) {
    return status;
  }
  status = receiver->Publish(kPublishedName);
  // The old notifier watches the old receiver's descriptor, so it goes before that receiver is
  // replaced below. On the first call it is null and delete does nothing.
  delete m_notifier;
  m_notifier = new QSocketNotifier(receiver->fd(), QSocketNotifier::Read, this);
  connect(m_notifier, &QSocketNotifier::activated, this, &CPellimoreApp::ReadThreadMessages);
  m_receiver = std::move(receiver);
  // Without the published name a companion cannot find this program, but one told the
  // thread id some other way still reaches it.
  return status;
}

void CPellimoreApp::ReadThreadMessages() {
  for (const pellimore::ThreadMessage& message : m_receiver->ReadPending()) {
    if (message.message == pellimore::kCompanionThreadMessage) {
      OnCompanionThread(message.wParam, message.lParam);
    }
  }
}

void CPellimoreApp::OnCompanionThread(std::uint32_t wParam, std::uint32_t lParam) {
  pellimore::OnCompanionThread(m_companionThreadId, wParam, lParam);
}

void CPellimoreApp::OnAppAbout() {
  CAboutBox about(QApplication::activeWindow());
  about.exec();
}

void CPellimoreApp::LoadRecentFiles() {
  QSettings profile(QString::fromLatin1(kProfileMaker), QString::fromLatin1(kProfileApplication));
  profile.beginGroup(QString::fromLatin1(kRecentFileGroup));
  m_recentFiles.clear();
  for (int number = 1; number <= kRecentFileCount; ++number) {
    const QString file = profile.value(RecentFileKey(number)).toString();
    // Empty slots are skipped: File1 and File3 alone load as entries 0 and 1, and are saved as
    // File1 and File2.
    if (!file.isEmpty()) {
      m_recentFiles << file;
    }
  }
}

void CPellimoreApp::SaveRecentFiles() const {
  QSettings profile(QString::fromLatin1(kProfileMaker), QString::fromLatin1(kProfileApplication));
  profile.beginGroup(QString::fromLatin1(kRecentFileGroup));
  for (int number = 1; number <= kRecentFileCount; ++number) {
    if (number <= m_recentFiles.size()) {
      profile.setValue(RecentFileKey(number), m_recentFiles.at(number - 1));
    } else {
      // Clears slots beyond the list: with two files, File3 and File4 are removed, so older names
      // do not return at the next start.
      profile.remove(RecentFileKey(number));
    }
  }
}

int CPellimoreApp::InitInstance() {
  LoadRecentFiles();
  // A program that cannot hear the companion still types; the hand-off is only not offered.
  ListenForCompanion();

  int status = 0;
  {
    CMainFrame frame(*this);
    // The first wizard cancelled: the program ends quietly, its window never shown.
    if (frame.OnNewDocument()) {
      frame.show();
      status = QApplication::exec();
    }
  }
  // Runs after the frame is destroyed, and also when the wizard was cancelled.
  SaveRecentFiles();
  return status;
}
