#include "terminal/TerminalHost.h"

#include <algorithm>

#include "platform/Translate.h"
#include "terminal/MessageScreen.h"
#include "terminal/PathPrompt.h"

namespace pellimore {

std::optional<std::string> TerminalHost::AskForPath(const SaveRequest& request) {
  return PromptForPath(m_events, request.title, request.note, request.offered);
}

bool TerminalHost::AskYesNo(const Question& question) {
  // A terminal underlines no letters: the question reads without the window's "&" mark.
  std::string text = question.text;
  // Removes every ampersand, so "&Save" reads "Save".
  std::erase(text, '&');
  return AskQuestion(m_events, question.caption, text, question.defaultAnswer);
}

void TerminalHost::ShowMessage(const std::string& caption, const std::string& text) {
  ShowMessageScreen(m_events, caption, text);
}

Status TerminalHost::OpenInViewer(const std::string& path) {
  if (!ViewerLauncher::HaveDisplay()) {
    // TRANSLATORS: why a report saved from the terminal is not opened in a viewer.
    return Status::Failure(Translate(N_("there is no display to open it on")));
  }
  return m_viewer.Open(path);
}

}  // namespace pellimore
