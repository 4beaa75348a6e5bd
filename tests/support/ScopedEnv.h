#pragma once

#include <optional>
#include <string>

namespace pellimore::test_support {

// Keeps an environment variable as it was before the test: restores its value, or removes
// it when it was not set.
class ScopedEnv {
 public:
  // Only saves the variable; the test may change it freely.
  explicit ScopedEnv(const char* name);
  // Saves the variable and sets it to `value`.
  ScopedEnv(const char* name, const std::string& value);
  ~ScopedEnv();
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  const char* m_name;
  std::optional<std::string> m_old;
};

}  // namespace pellimore::test_support
