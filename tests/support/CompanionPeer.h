#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/Status.h"
#include "platform/ThreadMessages.h"

namespace pellimore::test_support {

// A stand-in for the companion tutor: a thread of its own that takes thread messages, can
// announce itself to Pellimore with 0x404 and reassembles the course paths sent to it as
// 0x408 streams.
class CompanionPeer {
 public:
  // Starts the thread and waits until its socket is bound.
  CompanionPeer();
  ~CompanionPeer();
  CompanionPeer(const CompanionPeer&) = delete;
  CompanionPeer& operator=(const CompanionPeer&) = delete;

  // False when the peer's socket could not be bound; status() says why.
  bool ready() const { return m_status.ok(); }
  const Status& status() const { return m_status; }
  std::uint32_t threadId() const { return m_threadId; }

  // Posts 0x404 with this peer's thread id to `pellimoreThreadId`.
  Status Announce(std::uint32_t pellimoreThreadId) const;

  // Waits until a whole path (ended by its final message) has arrived, or `limit` passed.
  // A stream whose indexes are out of order, or whose final index is not the path's
  // length, gives no path.
  std::optional<std::string> WaitForPath(std::chrono::milliseconds limit);

  // Every message received so far, in arrival order.
  std::vector<ThreadMessage> Messages() const;

 private:
  void Run();

  mutable std::mutex m_mutex;
  std::condition_variable m_changed;
  std::vector<ThreadMessage> m_messages;
  bool m_started = false;
  Status m_status = Status::Ok();
  std::uint32_t m_threadId = 0;
  int m_stopPipe[2] = {-1, -1};
  std::thread m_thread;
};

// Reassembles a 0x408 stream: bytes at indexes 0, 1, ... then (0, length). Empty when the
// messages hold no complete, well-ordered path.
std::optional<std::string> AssemblePath(const std::vector<ThreadMessage>& messages);

}  // namespace pellimore::test_support
