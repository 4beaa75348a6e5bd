/*
 * Redirects XDG_RUNTIME_DIR for the whole process to a new temporary folder and undoes that on
 * destruction. A variable that was unset leaves m_previous without a value, so it is removed again
 * and not left set to empty.
 */
#include "tests/support/RuntimeFolder.h"

#include <stdlib.h>

#include <filesystem>
#include <system_error>

namespace pellimore::test_support {

RuntimeFolder::RuntimeFolder() {
  if (const char* previous = ::getenv("XDG_RUNTIME_DIR")) {
    m_previous = previous;
  }
  std::string pattern =
      (std::filesystem::temp_directory_path() / "pellimore-runtime-XXXXXX").string();
  if (::mkdtemp(pattern.data()) != nullptr) {
    m_path = pattern;
    ::setenv("XDG_RUNTIME_DIR", m_path.c_str(), 1);
  }
}

RuntimeFolder::~RuntimeFolder() {
  if (m_previous) {
    ::setenv("XDG_RUNTIME_DIR", m_previous->c_str(), 1);
  } else {
    ::unsetenv("XDG_RUNTIME_DIR");
  }
  std::error_code ignored;
  std::filesystem::remove_all(m_path, ignored);
}

}  // namespace pellimore::test_support
