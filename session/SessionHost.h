#pragma once

// What a front end does for the session layer's end actions: the session decides what to
// ask and in which order, and each front end asks it in its own way.

#include <optional>
#include <string>

#include "platform/Status.h"

namespace pellimore {

// Which file a save question is for, so that a front end can offer its filters.
enum class SaveKind { kReport, kCourse, kHistoryCsv };

// A question for the name of a file to write.
struct SaveRequest {
  SaveKind kind = SaveKind::kReport;
  std::string title;      // the action, such as "Make Report"
  std::string note;       // one sentence on what is saved
  std::string offered;    // the path to start from (file system bytes)
  std::string extension;  // added to a name without one; empty for none
};

// Which yes-or-no question is asked, so that a front end can use a dialog of its own.
enum class QuestionKind { kReplaceFile, kLoadCourse };

struct Question {
  QuestionKind kind = QuestionKind::kReplaceFile;
  std::string caption;         // UTF-8
  std::string text;            // UTF-8; a "&" marks the letter a window underlines
  bool defaultAnswer = false;  // what Enter answers
};

// Implemented by each front end; every call returns once the user has answered.
class SessionHost {
 public:
  virtual ~SessionHost() = default;

  // The path the user chose, or nothing when the question was cancelled. The front end
  // does not ask before replacing a file: the session asks that itself.
  virtual std::optional<std::string> AskForPath(const SaveRequest& request) = 0;
  // Yes (true) or No (false); a question that is closed without an answer is No.
  virtual bool AskYesNo(const Question& question) = 0;
  // A message with an OK button alone. Caption and text are UTF-8.
  virtual void ShowMessage(const std::string& caption, const std::string& text) = 0;
  // Opens the file (an absolute path) in the user's viewer; says why when it cannot.
  virtual Status OpenInViewer(const std::string& path) = 0;
};

}  // namespace pellimore
