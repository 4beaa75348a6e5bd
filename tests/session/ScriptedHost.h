#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "session/SessionHost.h"

namespace pellimore::test_support {

// A front end for the session's end actions that answers as a user would, from a script,
// and notes what it was asked.
class ScriptedHost : public SessionHost {
 public:
  std::optional<std::string> AskForPath(const SaveRequest& request) override {
    requests.push_back(request);
    if (paths.empty()) {
      return std::nullopt;
    }
    std::optional<std::string> path = paths.front();
    paths.pop_front();
    return path;
  }
  bool AskYesNo(const Question& question) override {
    questions.push_back(question);
    if (answers.empty()) {
      return question.defaultAnswer;  // Enter
    }
    const bool answer = answers.front();
    answers.pop_front();
    return answer;
  }
  void ShowMessage(const std::string&, const std::string& text) override {
    messages.push_back(text);
  }
  Status OpenInViewer(const std::string& path) override {
    opened.push_back(path);
    return viewer;
  }

  std::deque<std::optional<std::string>> paths;  // the answers to AskForPath, in turn
  std::deque<bool> answers;                      // to AskYesNo; then its default
  Status viewer = Status::Ok();
  std::vector<SaveRequest> requests;
  std::vector<Question> questions;
  std::vector<std::string> messages;
  std::vector<std::string> opened;
};

}  // namespace pellimore::test_support
