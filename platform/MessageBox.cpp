/*
 * Keeps one handler for the whole process and passes each message to it, or to standard error
 * while none is set.
 */
#include "platform/MessageBox.h"

#include <cstdio>
#include <utility>

namespace pellimore {
namespace {

MessageBoxHandler& Handler() {
  // Built on first use, so a handler can be set even during static initialisation.
  static MessageBoxHandler handler;
  return handler;
}

void WriteToStandardError(const std::string& caption, const std::string& text) {
  std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
  std::fflush(stderr);
}

}  // namespace

void SetMessageBoxHandler(MessageBoxHandler handler) {
  Handler() = std::move(handler);
}

void ShowMessageBox(const std::string& caption, const std::string& text) {
  const MessageBoxHandler& handler = Handler();
  if (handler) {
    handler(caption, text);
  } else {
    WriteToStandardError(caption, text);
  }
}

}  // namespace pellimore
