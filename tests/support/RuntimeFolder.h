#pragma once

#include <optional>
#include <string>

namespace pellimore::test_support {

// Points XDG_RUNTIME_DIR at a fresh private folder while it lives, so that thread-message
// sockets of a test meet nobody else's; the old value is restored and the folder removed.
class RuntimeFolder {
 public:
  RuntimeFolder();
  ~RuntimeFolder();
  RuntimeFolder(const RuntimeFolder&) = delete;
  RuntimeFolder& operator=(const RuntimeFolder&) = delete;

  const std::string& path() const { return m_path; }
  // The folder the sockets live in: path()/thread-messages.
  std::string messagesFolder() const { return m_path + "/thread-messages"; }

 private:
  std::string m_path;
  std::optional<std::string> m_previous;
};

}  // namespace pellimore::test_support
