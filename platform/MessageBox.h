#pragma once

#include <functional>
#include <string>

namespace pellimore {

// A message box with an OK button alone. The core only reports through it; each front
// end installs a handler that shows the message its own way and returns when the user
// has dismissed it. The default handler writes "caption: text" to standard error.
// Caption and text are UTF-8.
using MessageBoxHandler = std::function<void(const std::string& caption, const std::string& text)>;

void SetMessageBoxHandler(MessageBoxHandler handler);  // an empty handler restores the default
void ShowMessageBox(const std::string& caption, const std::string& text);

// The application's title, the caption of its message boxes.
inline constexpr const char* kAppTitle = "Pellimore";

}  // namespace pellimore
