#pragma once

#include <optional>
#include <string>

#include "session/SessionHost.h"

class QWidget;

// How the windowed program asks what the session's end actions ask: Qt's save dialog, a
// question box (the companion's own dialog for the course hand-off), the program's message
// box, and the desktop's viewer. Every window is modal over `parent`.
class CEndSheetHost : public pellimore::SessionHost {
 public:
  explicit CEndSheetHost(QWidget* parent) : m_parent(parent) {}

  std::optional<std::string> AskForPath(const pellimore::SaveRequest& request) override;
  bool AskYesNo(const pellimore::Question& question) override;
  void ShowMessage(const std::string& caption, const std::string& text) override;
  pellimore::Status OpenInViewer(const std::string& path) override;

 private:
  QWidget* m_parent;
};
