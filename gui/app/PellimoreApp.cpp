#include "gui/app/PellimoreApp.h"

#include <QApplication>
#include <QSettings>
#include <QSocketNotifier>

#include "gui/typing/MainFrame.h"
#include "gui/widgets/AboutBox.h"
#include "platform/EndSignals.h"

namespace {
const char* const kProfileMaker = "Brackenfold";
const char* const kProfileApplication = "Pellimore";
const char* const kRecentFileGroup = "Recent File List";

QString RecentFileKey(int number) {
  return QStringLiteral("File%1").arg(number);
}
}  // namespace

CPellimoreApp::CPellimoreApp(QObject* parent) : QObject(parent) {}

CPellimoreApp::~CPellimoreApp() = default;

pellimore::Status CPellimoreApp::ReadStartupFiles(const std::string& folder) {
  return m_session.ReadStartupFiles(folder);
}

pellimore::Status CPellimoreApp::ListenForCompanion() {
  pellimore::Status status = m_session.ListenForCompanion();
  delete m_companionNotifier;
  m_companionNotifier = nullptr;
  if (m_session.companionSocket() >= 0) {
    m_companionNotifier =
        new QSocketNotifier(m_session.companionSocket(), QSocketNotifier::Read, this);
    connect(m_companionNotifier, &QSocketNotifier::activated, this,
            [this] { m_session.ReadCompanionMessages(); });
  }
  return status;
}

void CPellimoreApp::OnCommitData(QSessionManager& manager) {
  // The desktop session is ending: the window may be closed without a chance to show the
  // end sheet, so a running exercise is kept now, and closing finds nothing left to stop.
  Q_UNUSED(manager);
  m_session.EndBeforeQuitting();
}

pellimore::Status CPellimoreApp::EndOnSignals() {
  if (pellimore::Status status = pellimore::WatchEndSignals(); !status) {
    return status;
  }
  if (m_signalNotifier == nullptr) {
    m_signalNotifier = new QSocketNotifier(pellimore::EndSignalFd(), QSocketNotifier::Read, this);
    connect(m_signalNotifier, &QSocketNotifier::activated, this, &CPellimoreApp::OnEndSignal);
  }
  return pellimore::Status::Ok();
}

void CPellimoreApp::OnEndSignal() {
  m_signalNotifier->setEnabled(false);
  // Every event loop ends, the modal ones of a wizard or a dialog included; the windows
  // are closed as they return, and the session removes the socket as it goes.
  QCoreApplication::exit(0);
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
      profile.remove(RecentFileKey(number));
    }
  }
}

int CPellimoreApp::InitInstance() {
  LoadRecentFiles();
  // A program that cannot hear the companion still types; the hand-off is only not offered.
  ListenForCompanion();
  EndOnSignals();
  connect(qApp, &QGuiApplication::commitDataRequest, this, &CPellimoreApp::OnCommitData);

  int status = 0;
  {
    CMainFrame frame(m_session);
    // The first wizard cancelled: the program ends quietly, its window never shown.
    if (frame.OnNewDocument()) {
      frame.show();
      if (pellimore::ReceivedEndSignal() == 0) {
        status = QApplication::exec();
      }
    }
    // Ended by a signal with an exercise still running: there is no end sheet to show, but
    // the exercise is kept.
    m_session.EndBeforeQuitting();
  }
  SaveRecentFiles();
  m_session.CloseCompanionSocket();
  return status;
}
