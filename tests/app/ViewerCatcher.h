#pragma once

// Stands in for the user's viewer in widget tests: records what the program asked to open.

#include <QDesktopServices>
#include <QList>
#include <QObject>
#include <QUrl>

#include "gui/results/ViewerLauncher.h"

namespace pellimore::test_support {

class ViewerCatcher : public QObject {
  Q_OBJECT

 public:
  ViewerCatcher() {
    // Through Qt's services, which the handler catches, never a real opener.
    CViewerLauncher::SetOpener(QString());
    QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "open");
  }
  ~ViewerCatcher() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }

  QList<QUrl> opened;

 public slots:
  void open(const QUrl& url) { opened << url; }
};

}  // namespace pellimore::test_support
