#include "gui/results/ViewerLauncher.h"

#include <QDesktopServices>
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>
#include <memory>
#include <utility>

namespace {

QString& Opener() {
  static QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
  return opener;
}

// What the viewer said last, which is where a browser says why it will not run.
QString LastWords(QProcess& process) {
  const QStringList lines = QString::fromLocal8Bit(process.readAllStandardError())
                                .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  for (auto line = lines.crbegin(); line != lines.crend(); ++line) {
    if (!line->trimmed().isEmpty()) {
      return line->trimmed();
    }
  }
  // TRANSLATORS: why the browser did not open the report, after "could not open it: ".
  return QObject::tr("it ended with exit status %1").arg(process.exitCode());
}

}  // namespace

void CViewerLauncher::SetOpener(const QString& program) {
  Opener() = program;
}

pellimore::Status CViewerLauncher::Open(const QString& file, FailureHandler failed) {
  if (Opener().isEmpty()) {
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(file))) {
      return pellimore::Status::Failure(QObject::tr("no viewer could be started").toStdString());
    }
    return pellimore::Status::Ok();
  }
  // Owned by no window: closing the end sheet or quitting must not take the browser with
  // it, which a QProcess does as it is destroyed. It deletes itself once the opener ends.
  auto* process = new QProcess;
  process->setProgram(Opener());
  process->setArguments({file});
  process->setStandardOutputFile(QProcess::nullDevice());
  auto watch = std::make_shared<QElapsedTimer>();
  watch->start();
  QObject::connect(
      process, &QProcess::finished, process,
      [process, watch, failed = std::move(failed)](int exitCode, QProcess::ExitStatus status) {
        if ((exitCode != 0 || status != QProcess::NormalExit) &&
            watch->elapsed() < kViewerWatchMs && failed) {
          failed(LastWords(*process));
        }
        process->deleteLater();
      });
  process->start();
  if (!process->waitForStarted()) {
    const std::string reason = process->errorString().toStdString();
    delete process;
    return pellimore::Status::Failure(reason);
  }
  return pellimore::Status::Ok();
}
