#pragma once

#include <optional>
#include <string>

#include "session/SessionHost.h"
#include "terminal/EventSource.h"
#include "terminal/ViewerLauncher.h"

namespace pellimore {

// How the terminal asks what the session's end actions ask: its path prompt, its question
// and message screens, and xdg-open where there is a display.
class TerminalHost : public SessionHost {
 public:
  TerminalHost(EventSource& events, ViewerLauncher& viewer) : m_events(events), m_viewer(viewer) {}

  std::optional<std::string> AskForPath(const SaveRequest& request) override;
  bool AskYesNo(const Question& question) override;
  void ShowMessage(const std::string& caption, const std::string& text) override;
  Status OpenInViewer(const std::string& path) override;

 private:
  EventSource& m_events;
  ViewerLauncher& m_viewer;
};

}  // namespace pellimore
