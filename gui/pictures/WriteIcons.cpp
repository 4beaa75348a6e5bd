// A build tool: writes the application icon as PNG files of the hicolor theme's sizes,
// drawn by the program's own AppIconImage, for desktops and menus that want a bitmap
// beside the scalable icon.
// Usage: pellimore-write-icons FOLDER   (writes FOLDER/NxN/apps/pellimore.png)

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <cstdio>

#include "gui/pictures/AppIcon.h"

namespace {
constexpr int kSizes[] = {16, 24, 32, 48, 64, 128, 256};
}

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: pellimore-write-icons FOLDER\n", stderr);
    return 2;
  }
  // Drawing text needs the fonts of a GUI application; no display is needed for it.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication application(argc, argv);
  const QDir folder(QString::fromLocal8Bit(argv[1]));
  for (int size : kSizes) {
    const QString apps = QStringLiteral("%1x%1/apps").arg(size);
    const QString file = folder.filePath(apps + QStringLiteral("/pellimore.png"));
    if (!folder.mkpath(apps) || !AppIconImage(size).save(file, "PNG")) {
      std::fprintf(stderr, "pellimore-write-icons: cannot write %s\n", qPrintable(file));
      return 1;
    }
  }
  return 0;
}
