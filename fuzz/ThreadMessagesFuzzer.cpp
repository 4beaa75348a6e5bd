// Sends the input, cut into datagrams, to a bound thread-message receiver over a real
// local socket. Exactly the 12-byte datagrams must come out, in order and decoded, and the
// companion's thread id must end as the last 0x404 set it.
//
// Input: chunks of one length byte and that many bytes of datagram, at most
// kMostDatagrams of them. Length bytes from kFirstLargeLength on stand for datagrams of
// several kilobytes, which a receiver that reads into a small buffer could mistake for a
// message.

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "platform/ThreadMessages.h"
#include "results/CoursePlacement.h"

using namespace pellimore;

namespace {

constexpr std::uint8_t kFirstLargeLength = 250;
constexpr std::size_t kLargeStep = 2048;
// Datagrams sent before the receiver is drained, well below the socket's queue length.
constexpr int kBatch = 8;
// Datagrams of one input. Each costs two system calls, and an input of a few thousand
// empty datagrams would take as long as hundreds of inputs while telling no more; the
// rest of a longer input is not sent.
constexpr std::size_t kMostDatagrams = 64;

struct Channel {
  ThreadMessageReceiver receiver;
  int sender = -1;
  sockaddr_un address{};
};

Channel& TheChannel() {
  static Channel* channel = [] {
    // Sockets go into the scratch folder, never into the user's real runtime folder.
    setenv("XDG_RUNTIME_DIR", fuzz::ScratchFolder().c_str(), 1);
    auto* made = new Channel;
    if (!made->receiver.Open().ok()) {
      fuzz::Fail("the receiver could not bind");
    }
    std::string folder;
    ThreadMessageFolder(folder, false);
    const std::string path = folder + "/" + std::to_string(made->receiver.threadId());
    made->address.sun_family = AF_UNIX;
    std::memcpy(made->address.sun_path, path.c_str(), path.size() + 1);
    made->sender = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (made->sender < 0) {
      fuzz::Fail("no sending socket");
    }
    // Connected once, so that a datagram is not another look-up of the receiver's path.
    if (connect(made->sender, reinterpret_cast<const sockaddr*>(&made->address),
                sizeof made->address) != 0) {
      fuzz::Fail("the sending socket could not connect");
    }
    return made;
  }();
  return *channel;
}

std::uint32_t LittleEndian(std::string_view bytes, std::size_t at) {
  std::uint32_t value = 0;
  for (int i = 3; i >= 0; --i) {
    value = (value << 8) | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
  }
  return value;
}

void Send(Channel& channel, std::string_view datagram) {
  const ssize_t sent = send(channel.sender, datagram.data(), datagram.size(), 0);
  fuzz::Check(sent == static_cast<ssize_t>(datagram.size()), "a datagram could not be sent");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Channel& channel = TheChannel();
  std::vector<ThreadMessage> expected;
  std::vector<ThreadMessage> received;
  std::uint32_t companion = 0;
  std::uint32_t expectedCompanion = 0;

  auto drain = [&] {
    for (const ThreadMessage& message : channel.receiver.ReadPending()) {
      received.push_back(message);
      if (message.message == kCompanionThreadMessage) {
        OnCompanionThread(companion, message.wParam, message.lParam);
      }
    }
  };

  const std::string_view input(reinterpret_cast<const char*>(data), size);
  // The whole input over and over, as long as the largest datagram, so that its first bytes
  // could pass for a message; a large datagram is its start. Made once an input needs it,
  // doubled rather than appended input by input: a short input would take thousands.
  std::string repeated;
  std::size_t at = 0;
  std::size_t sent = 0;
  int unread = 0;
  while (at < size && sent++ < kMostDatagrams) {
    const std::uint8_t length = data[at++];
    std::string_view datagram;
    if (length >= kFirstLargeLength) {
      if (repeated.empty()) {
        constexpr std::size_t kLargest = (255 - kFirstLargeLength + 1) * kLargeStep;
        repeated.reserve(kLargest);
        repeated.assign(input, 0, std::min(size, kLargest));
        while (repeated.size() < kLargest) {
          repeated.append(repeated, 0, std::min(repeated.size(), kLargest - repeated.size()));
        }
      }
      datagram =
          std::string_view(repeated).substr(0, (length - kFirstLargeLength + 1) * kLargeStep);
    } else {
      datagram = input.substr(at, length);
      at += datagram.size();
    }
    Send(channel, datagram);
    if (datagram.size() == kThreadMessageSize) {
      const ThreadMessage message{LittleEndian(datagram, 0), LittleEndian(datagram, 4),
                                  LittleEndian(datagram, 8)};
      expected.push_back(message);
      if (message.message == kCompanionThreadMessage) {
        expectedCompanion = message.wParam;
      }
    }
    if (++unread == kBatch) {
      drain();
      unread = 0;
    }
  }
  drain();

  fuzz::Check(received.size() == expected.size(), "messages lost or made up");
  for (std::size_t i = 0; i < expected.size(); ++i) {
    fuzz::Check(received[i].message == expected[i].message &&
                    received[i].wParam == expected[i].wParam &&
                    received[i].lParam == expected[i].lParam,
                "a message arrived changed or out of order");
  }
  fuzz::Check(companion == expectedCompanion, "the companion is not the last one announced");
  fuzz::Check(channel.receiver.ReadPending().empty(), "messages left behind");
  return 0;
}
