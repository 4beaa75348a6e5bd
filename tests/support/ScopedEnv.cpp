/*
 * Saves one environment variable and puts it back on destruction; only the pointer to the name is
 * kept, so that text must outlive the object.
 */
#include "tests/support/ScopedEnv.h"

#include <stdlib.h>

namespace pellimore::test_support {

ScopedEnv::ScopedEnv(const char* name) : m_name(name) {
  if (const char* old = ::getenv(name)) {
    m_old = old;
  }
}

ScopedEnv::ScopedEnv(const char* name, const std::string& value) : ScopedEnv(name) {
  ::setenv(name, value.c_str(), 1);
}

ScopedEnv::~ScopedEnv() {
  if (m_old) {
    ::setenv(m_name, m_old->c_str(), 1);
  } else {
    ::unsetenv(m_name);
  }
}

}  // namespace pellimore::test_support
