/*
 * Runs a thread that receives thread messages inside the test's own process and keeps them for the
 * test to look at. The constructor holds its caller until Run has opened the receiver or failed
 * to, so status and thread id are settled by then. After that Run appends each batch under m_mutex
 * and signals m_changed, and WaitForPath goes through the whole list again. The destructor wakes
 * the thread through the pipe and joins it before closing the descriptors.
 */
#include "tests/support/CompanionPeer.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

#include "results/CoursePlacement.h"

namespace pellimore::test_support {

// "AB" arrives as (65, 0), (66, 1), (0, 2). Other messages may stand in between. The first stream
// decides: once it is broken, a good one after it is not found.
std::optional<std::string> AssemblePath(const std::vector<ThreadMessage>& messages) {
  std::string path;
  for (const ThreadMessage& m : messages) {
    if (m.message != kCoursePathMessage) {
      continue;
    }
    if (m.lParam != path.size()) {
      return std::nullopt;
    }
    if (m.wParam == 0) {
      return path;
    }
    path += static_cast<char>(static_cast<unsigned char>(m.wParam & 0xFF));
  }
  return std::nullopt;
}

CompanionPeer::CompanionPeer() {
  if (::pipe(m_stopPipe) != 0) {
    m_status = Status::Failure("companion peer: no pipe");
    return;
  }
  m_thread = std::thread([this] { Run(); });
  std::unique_lock lock(m_mutex);
  // The condition is tested before sleeping, so a signal sent before this wait is not lost.
  m_changed.wait(lock, [this] { return m_started; });
}

CompanionPeer::~CompanionPeer() {
  if (m_thread.joinable()) {
    const char stop = 1;
    [[maybe_unused]] const ssize_t ignored = ::write(m_stopPipe[1], &stop, 1);
    m_thread.join();
  }
  for (int fd : m_stopPipe) {
    if (fd >= 0) {
      ::close(fd);
    }
  }
}

Status CompanionPeer::Announce(std::uint32_t pellimoreThreadId) const {
  return PostThreadMessage(pellimoreThreadId, {kCompanionThreadMessage, m_threadId, 0});
}

std::optional<std::string> CompanionPeer::WaitForPath(std::chrono::milliseconds limit) {
  std::unique_lock lock(m_mutex);
  std::optional<std::string> path;
  m_changed.wait_for(lock, limit, [&] {
    path = AssemblePath(m_messages);
    return path.has_value();
  });
  return path;
}

std::vector<ThreadMessage> CompanionPeer::Messages() const {
  std::lock_guard lock(m_mutex);
  return m_messages;
}

void CompanionPeer::Run() {
  ThreadMessageReceiver receiver;
  {
    std::lock_guard lock(m_mutex);
    m_status = receiver.Open();
    m_threadId = receiver.threadId();
    m_started = true;
  }
  m_changed.notify_all();
  if (!m_status) {
    return;
  }
  for (;;) {
    pollfd waits[2] = {{receiver.fd(), POLLIN, 0}, {m_stopPipe[0], POLLIN, 0}};
    if (::poll(waits, 2, -1) < 0) {
      if (errno == EINTR) {
        continue;
      }
      return;
    }
    if (waits[1].revents != 0) {
      return;
    }
    std::vector<ThreadMessage> arrived = receiver.ReadPending();
    {
      std::lock_guard lock(m_mutex);
      m_messages.insert(m_messages.end(), arrived.begin(), arrived.end());
    }
    m_changed.notify_all();
  }
}

}  // namespace pellimore::test_support
