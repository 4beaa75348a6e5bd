// Messages from outside: whatever reaches the program's thread socket, the loop that
// serves it must stay responsive and take the companion only from well-formed 0x404s.

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "platform/ThreadMessages.h"
#include "results/CoursePlacement.h"
#include "tests/support/RuntimeFolder.h"

namespace pellimore {
namespace {

constexpr int kFloodDatagrams = 100000;
constexpr int kSpinningSends = 10 * kFloodDatagrams;
// A loop that hears nothing for this long has stopped serving its socket.
constexpr int kSilenceLimitMs = 5000;
constexpr std::uint32_t kUnknownMessages[] = {0, 0x403, 0x405, 0x408, 0xFFFFFFFF};
constexpr std::size_t kWrongSizes[] = {0, 1, 11, 13, 24, 4096};

std::string LittleEndian(std::uint32_t message, std::uint32_t wParam, std::uint32_t lParam) {
  std::string bytes;
  for (std::uint32_t value : {message, wParam, lParam}) {
    for (int i = 0; i < 4; ++i) {
      bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
    }
  }
  return bytes;
}

// A socket connected to the receiver, blocking while its queue is full (for a while).
int ConnectTo(const ThreadMessageReceiver& receiver) {
  std::string folder;
  if (!ThreadMessageFolder(folder, false).ok()) {
    return -1;
  }
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string path = folder + "/" + std::to_string(receiver.threadId());
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  const int fd = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  timeval patience{kSilenceLimitMs / 1000, 0};
  setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &patience, sizeof patience);
  if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

// What the flood sends at position i: mostly valid 0x404s, the rest of wrong sizes or with
// message numbers the program does not know.
std::string FloodDatagram(int i) {
  switch (i % 4) {
    case 0:
      return LittleEndian(kCompanionThreadMessage, static_cast<std::uint32_t>(i), 0);
    case 1:
      return std::string(kWrongSizes[(i / 4) % std::size(kWrongSizes)], '\x04');
    case 2:
      return LittleEndian(kUnknownMessages[(i / 4) % std::size(kUnknownMessages)], 0xBAD, 0);
    default:
      return LittleEndian(kCompanionThreadMessage, static_cast<std::uint32_t>(i), 0) + "!";
  }
}

// Serves the socket like the front ends do: wait until it is readable, take what is
// pending, hand each 0x404 to OnCompanionThread. Ends when `done` says so.
struct ServeResult {
  bool silent = false;  // poll heard nothing for kSilenceLimitMs
  std::size_t mostInOneRead = 0;
  std::vector<ThreadMessage> messages;
};

template <typename Done>
ServeResult Serve(ThreadMessageReceiver& receiver, std::uint32_t& companion, Done done) {
  ServeResult result;
  while (!done(result)) {
    pollfd readable{receiver.fd(), POLLIN, 0};
    if (poll(&readable, 1, kSilenceLimitMs) <= 0) {
      result.silent = true;
      return result;
    }
    const std::vector<ThreadMessage> batch = receiver.ReadPending();
    result.mostInOneRead = std::max(result.mostInOneRead, batch.size());
    for (const ThreadMessage& message : batch) {
      result.messages.push_back(message);
      if (message.message == kCompanionThreadMessage) {
        OnCompanionThread(companion, message.wParam, message.lParam);
      }
    }
  }
  return result;
}

class ThreadMessageFlood : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(receiver.Open().ok()); }
  test_support::RuntimeFolder runtime;
  ThreadMessageReceiver receiver;
  std::uint32_t companion = 0;
};

TEST_F(ThreadMessageFlood, LeavesTheLoopResponsiveAndTheLastValidAnnouncementInForce) {
  int expectedMessages = 0;
  std::uint32_t lastAnnounced = 0;
  for (int i = 0; i < kFloodDatagrams; ++i) {
    const std::string datagram = FloodDatagram(i);
    if (datagram.size() == kThreadMessageSize) {
      ++expectedMessages;
      if (i % 4 == 0) {
        lastAnnounced = static_cast<std::uint32_t>(i);
      }
    }
  }

  int sentAll = -1;
  std::thread flood([&] {
    const int fd = ConnectTo(receiver);
    int sent = 0;
    for (int i = 0; fd >= 0 && i < kFloodDatagrams; ++i) {
      const std::string datagram = FloodDatagram(i);
      if (send(fd, datagram.data(), datagram.size(), MSG_NOSIGNAL) !=
          static_cast<ssize_t>(datagram.size())) {
        break;
      }
      ++sent;
    }
    close(fd);
    sentAll = sent;
  });
  const ServeResult served = Serve(receiver, companion, [&](const ServeResult& so_far) {
    return static_cast<int>(so_far.messages.size()) == expectedMessages;
  });
  flood.join();

  ASSERT_EQ(sentAll, kFloodDatagrams) << "the receiver stopped taking datagrams";
  ASSERT_FALSE(served.silent) << "the loop went deaf after " << served.messages.size();
  EXPECT_EQ(static_cast<int>(served.messages.size()), expectedMessages);
  EXPECT_LE(served.mostInOneRead, kMostDatagramsPerRead);
  EXPECT_EQ(companion, lastAnnounced);

  // Still answering afterwards: the program's own post arrives and takes effect.
  ASSERT_TRUE(PostThreadMessage(receiver.threadId(), {kCompanionThreadMessage, 77, 0}).ok());
  const ServeResult after = Serve(
      receiver, companion, [](const ServeResult& so_far) { return !so_far.messages.empty(); });
  ASSERT_FALSE(after.silent);
  EXPECT_EQ(companion, 77u);
}

// A sender that never pauses: each ReadPending must still come back, with what it took.
TEST_F(ThreadMessageFlood, AReadReturnsWhileTheSenderKeepsSending) {
  std::atomic<bool> stop{false};
  std::thread flood([&] {
    const int fd = ConnectTo(receiver);
    const std::string datagram = LittleEndian(0x405, 1, 2);
    // Bounded, so that a receiver that never returns still ends the test, failing it.
    for (int sent = 0; fd >= 0 && !stop && sent < kSpinningSends;) {
      if (send(fd, datagram.data(), datagram.size(), MSG_NOSIGNAL | MSG_DONTWAIT) > 0) {
        ++sent;
      }
    }
    close(fd);
  });
  std::size_t most = 0;
  std::size_t total = 0;
  while (total < static_cast<std::size_t>(kFloodDatagrams)) {
    pollfd readable{receiver.fd(), POLLIN, 0};
    if (poll(&readable, 1, kSilenceLimitMs) <= 0) {
      break;
    }
    const std::size_t taken = receiver.ReadPending().size();
    most = std::max(most, taken);
    total += taken;
  }
  stop = true;
  flood.join();
  EXPECT_GE(total, static_cast<std::size_t>(kFloodDatagrams)) << "the reads stopped delivering";
  EXPECT_LE(most, kMostDatagramsPerRead);
}

}  // namespace
}  // namespace pellimore
