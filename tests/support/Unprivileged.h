#pragma once

// For tests of what the program does when the file system refuses it (a file it may not
// read, a folder it may not write in). Root passes every such mode check, so as root the
// attempt runs in a forked child that has dropped to the user 'nobody'; its failed
// assertions are handed back to the test in this process.

#include <grp.h>
#include <gtest/gtest.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>

namespace pellimore::test_support {

// The user the attempt runs as when the tests run as root: 'nobody'.
inline constexpr uid_t kUnprivilegedUid = 65534;
inline constexpr gid_t kUnprivilegedGid = 65534;

// Makes the unprivileged user the owner of `path`, so that the owner's mode bits are the
// ones that apply to the attempt, as they do for a test that is not run as root. Does
// nothing when not root. False, with errno set, when the owner could not be changed.
inline bool GiveToUnprivilegedUser(const std::string& path) {
  return ::geteuid() != 0 || ::chown(path.c_str(), kUnprivilegedUid, kUnprivilegedGid) == 0;
}

namespace detail {

// Writes every failed assertion of the child to the pipe: file, line and message, each
// record ended by a NUL byte.
class FailureForwarder : public ::testing::EmptyTestEventListener {
 public:
  explicit FailureForwarder(int fd) : fd_(fd) {}
  void OnTestPartResult(const ::testing::TestPartResult& result) override {
    if (!result.failed()) {
      return;
    }
    const std::string record = std::string(result.file_name() ? result.file_name() : "") + "\n" +
                               std::to_string(result.line_number()) + "\n" + result.message();
    Send(record.c_str(), record.size() + 1);
  }
  void Send(const char* data, std::size_t size) const {
    while (size > 0) {
      const ssize_t sent = ::write(fd_, data, size);
      if (sent <= 0) {
        return;
      }
      data += sent;
      size -= static_cast<std::size_t>(sent);
    }
  }

 private:
  int fd_;
};

// The child's exit status when it could not give up root.
inline constexpr int kCouldNotDropRoot = 97;

[[noreturn]] inline void RunInChild(int fd, const std::function<void()>& attempt) {
  FailureForwarder forwarder(fd);
  if (::setgroups(0, nullptr) != 0 || ::setgid(kUnprivilegedGid) != 0 ||
      ::setuid(kUnprivilegedUid) != 0 || ::geteuid() == 0) {
    const std::string why = std::string("could not become uid ") +
                            std::to_string(kUnprivilegedUid) + ": " + std::strerror(errno);
    forwarder.Send(why.c_str(), why.size());
    ::_exit(kCouldNotDropRoot);
  }
  ::testing::TestEventListeners& listeners = ::testing::UnitTest::GetInstance()->listeners();
  // The parent reports what failed; the child's own printer would only say it twice.
  listeners.Release(listeners.default_result_printer());
  listeners.Append(&forwarder);
  attempt();
  listeners.Release(&forwarder);
  ::_exit(0);
}

}  // namespace detail

// Runs `attempt`, which checks with the usual assertions, with the privileges of a user
// who is not root: here when this process is not root, otherwise in a forked child that
// has dropped to kUnprivilegedUid. The child's failed assertions become failures of the
// running test. Returns why the attempt could not be made at all (the caller skips), or
// an empty string.
inline std::string RunUnprivileged(const std::function<void()>& attempt) {
  if (::geteuid() != 0) {
    attempt();
    return {};
  }
  int fds[2];
  if (::pipe(fds) != 0) {
    return std::string("no pipe to a child: ") + std::strerror(errno);
  }
  std::fflush(nullptr);
  const pid_t child = ::fork();
  if (child < 0) {
    ::close(fds[0]);
    ::close(fds[1]);
    return std::string("no child process: ") + std::strerror(errno);
  }
  if (child == 0) {
    ::close(fds[0]);
    detail::RunInChild(fds[1], attempt);
  }
  ::close(fds[1]);
  std::string received;
  char buffer[4096];
  ssize_t got = 0;
  while ((got = ::read(fds[0], buffer, sizeof buffer)) > 0 || (got < 0 && errno == EINTR)) {
    if (got > 0) {
      received.append(buffer, static_cast<std::size_t>(got));
    }
  }
  ::close(fds[0]);
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  if (WIFEXITED(status) && WEXITSTATUS(status) == detail::kCouldNotDropRoot) {
    return "running as root, and " + received;
  }
  for (std::size_t start = 0; start < received.size();) {
    std::size_t end = received.find('\0', start);
    if (end == std::string::npos) {
      end = received.size();
    }
    const std::string record = received.substr(start, end - start);
    const std::size_t fileEnd = record.find('\n');
    const std::size_t lineEnd = record.find('\n', fileEnd + 1);
    const std::string file = record.substr(0, fileEnd);
    const int line = std::atoi(record.substr(fileEnd + 1, lineEnd - fileEnd - 1).c_str());
    ADD_FAILURE_AT(file.c_str(), line)
        << "as uid " << kUnprivilegedUid << ": " << record.substr(lineEnd + 1);
    start = end + 1;
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    ADD_FAILURE() << "the unprivileged attempt did not finish (wait status " << status << ")";
  }
  return {};
}

}  // namespace pellimore::test_support
