#pragma once

#include <QString>
#include <functional>

#include "platform/Status.h"

// Opens a file in the desktop's viewer and notices when the viewer gives up. Through the
// desktop's opener (xdg-open) where there is one: an opener that cannot be started fails at
// once with its reason, and one that ends with an error within kViewerWatchMs (a browser
// that refuses to run, as Chromium does for root without --no-sandbox) calls `failed` with
// its last words. Without an opener, QDesktopServices opens the file and is taken at its word.
class CViewerLauncher {
 public:
  using FailureHandler = std::function<void(const QString& reason)>;

  static constexpr int kViewerWatchMs = 10'000;

  static pellimore::Status Open(const QString& file, FailureHandler failed);

  // The opener run with the file as its one argument; empty: QDesktopServices alone. Found
  // on the PATH at first use; tests set their own.
  static void SetOpener(const QString& program);
};
