#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/Status.h"

namespace pellimore {

// Thread messages between processes of one user: a thread that takes them binds a Unix
// datagram socket at DIR/TID, TID its Linux thread id in decimal, DIR
// $XDG_RUNTIME_DIR/thread-messages (or /tmp/thread-messages-UID without XDG_RUNTIME_DIR).
// A message is one datagram of 12 bytes: message, wParam, lParam, little-endian.
struct ThreadMessage {
  std::uint32_t message = 0;
  std::uint32_t wParam = 0;
  std::uint32_t lParam = 0;
};

inline constexpr std::size_t kThreadMessageSize = 12;
inline constexpr std::size_t kMostDatagramsPerRead = 256;

// The folder of the sockets. With `create`, makes it (mode 0700) when it is missing. A
// folder that is not a directory owned by this user with mode 0700 is refused.
Status ThreadMessageFolder(std::string& folder, bool create);

// The thread id of the calling thread.
std::uint32_t CurrentThreadId();

// The thread id that a program published under `name` (the link DIR/name), if any.
std::optional<std::uint32_t> FindPublishedThread(const std::string& name);

// The message queue of one thread. Open binds the calling thread's socket; the owner
// waits for fd() to become readable (QSocketNotifier, poll) and then calls ReadPending.
// The destructor removes the socket, and the published link while it still names this
// thread.
class ThreadMessageReceiver {
 public:
  ThreadMessageReceiver() = default;
  ~ThreadMessageReceiver();
  ThreadMessageReceiver(const ThreadMessageReceiver&) = delete;
  ThreadMessageReceiver& operator=(const ThreadMessageReceiver&) = delete;

  // Binds DIR/TID for the calling thread, replacing a stale socket left at that name.
  Status Open();

  // Makes DIR/name a link to this thread's TID, so that another program can find it.
  Status Publish(const std::string& name);

  // The socket to wait on; -1 before Open.
  int fd() const { return m_fd; }
  std::uint32_t threadId() const { return m_threadId; }

  // The messages queued now, in arrival order, without waiting. Datagrams of another
  // size or from another user are dropped. One call takes at most kMostDatagramsPerRead
  // datagrams, so that a sender that never stops cannot hold the caller's thread; the rest
  // stay queued and fd() stays readable.
  std::vector<ThreadMessage> ReadPending();

 private:
  std::string PathOfFolder() const;

  int m_fd = -1;
  std::uint32_t m_threadId = 0;
  std::string m_socketPath;
  std::string m_linkPath;
};

// Sends messages to one thread over a single connection, in order. While the receiver's
// queue is full a post waits, for at most about a second, then fails.
class ThreadMessageSender {
 public:
  ThreadMessageSender() = default;
  ~ThreadMessageSender();
  ThreadMessageSender(const ThreadMessageSender&) = delete;
  ThreadMessageSender& operator=(const ThreadMessageSender&) = delete;

  // Fails when no thread of that id takes messages.
  Status Connect(std::uint32_t threadId);
  Status Post(const ThreadMessage& message);

 private:
  int m_fd = -1;
};

// One message to the thread; fails when it takes no messages or its queue stays full.
Status PostThreadMessage(std::uint32_t threadId, const ThreadMessage& message);

}  // namespace pellimore
