#include "platform/ThreadMessages.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

#include "tests/support/RuntimeFolder.h"

namespace pellimore {
namespace {

using test_support::RuntimeFolder;

// Uses lstat, so a symbolic link reports its own mode and not its target's. The mask removes the
// file type and leaves the permission bits, such as 0700.
mode_t ModeOf(const std::string& path) {
  struct stat info {};
  ::lstat(path.c_str(), &info);
  return info.st_mode & 07777;
}

// Sends raw bytes to a thread's socket, optionally claiming another user's credentials.
bool SendRaw(const std::string& path, const void* data, std::size_t size,
             const ucred* credentials = nullptr) {
  const int fd = ::socket(AF_UNIX, SOCK_DGRAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // Copies at most one byte less than the field holds; the zeroed address then supplies the
  // terminator.
  std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
  iovec vector{const_cast<void*>(data), size};
  // The buffer is accessed as a cmsghdr, hence the alignment. CMSG_SPACE counts the trailing
  // padding, whereas cmsg_len below takes CMSG_LEN, which does not.
  alignas(cmsghdr) unsigned char control[CMSG_SPACE(sizeof(ucred))] = {};
  msghdr header{};
  header.msg_name = &address;
  header.msg_namelen = sizeof address;
  header.msg_iov = &vector;
  header.msg_iovlen = 1;
  if (credentials != nullptr) {
    header.msg_control = control;
    header.msg_controllen = sizeof control;
    cmsghdr* c = CMSG_FIRSTHDR(&header);
    c->cmsg_level = SOL_SOCKET;
    c->cmsg_type = SCM_CREDENTIALS;
    c->cmsg_len = CMSG_LEN(sizeof(ucred));
    std::memcpy(CMSG_DATA(c), credentials, sizeof(ucred));
  }
  // A datagram goes out whole or not at all. An empty one returns 0, which equals its size and so
  // counts as sent.
  const bool sent = ::sendmsg(fd, &header, 0) == static_cast<ssize_t>(size);
  ::close(fd);
  return sent;
}

class ThreadMessagesTest : public ::testing::Test {
 protected:
  std::string SocketOf(const ThreadMessageReceiver& receiver) const {
    return runtime_.messagesFolder() + "/" + std::to_string(receiver.threadId());
  }

  RuntimeFolder runtime_;
};

TEST_F(ThreadMessagesTest, FolderIsCreatedPrivate) {
  ThreadMessageReceiver receiver;
  ASSERT_TRUE(receiver.Open());
  EXPECT_EQ(ModeOf(runtime_.messagesFolder()), 0700u);
  EXPECT_EQ(receiver.threadId(), CurrentThreadId());
  EXPECT_EQ(receiver.threadId(), static_cast<std::uint32_t>(::getpid()));  // the main thread
}

TEST_F(ThreadMessagesTest, FolderOutsideTheRuntimeFolderIsPerUser) {
  // An unset variable and an empty one must both lead to the folder under /tmp, whose name carries
  // the effective user id.
  for (const char* runtime : {static_cast<const char*>(nullptr), ""}) {
    if (runtime == nullptr) {
      ::unsetenv("XDG_RUNTIME_DIR");
    } else {
      ::setenv("XDG_RUNTIME_DIR", runtime, 1);
    }
    std::string folder;
    ThreadMessageFolder(folder, false);
    EXPECT_EQ(folder, "/tmp/thread-messages-" + std::to_string(::geteuid()));
  }
}

TEST_F(ThreadMessagesTest, FolderWithWrongModeOrKindIsRefused) {
  const std::string folder = runtime_.messagesFolder();
  const struct {
    const char* name;
    std::function<void()> make;
  } cases[] = {
      {"open to others", [&] { ::mkdir(folder.c_str(), 0755); }},
      {"plain file", [&] { ::close(::creat(folder.c_str(), 0700)); }},
      {"link to a private folder",
       [&] {
         ::mkdir((runtime_.path() + "/elsewhere").c_str(), 0700);
         ::symlink("elsewhere", folder.c_str());
       }},
  };
  for (const auto& c : cases) {
    std::filesystem::remove_all(folder);
    c.make();
    ThreadMessageReceiver receiver;
    const Status opened = receiver.Open();
    EXPECT_FALSE(opened) << c.name;
    EXPECT_NE(opened.reason().find(folder), std::string::npos) << opened.reason();
    EXPECT_FALSE(PostThreadMessage(CurrentThreadId(), {1, 2, 3})) << c.name;
  }
}

TEST_F(ThreadMessagesTest, MessagesArriveInOrderLittleEndian) {
  ThreadMessageReceiver receiver;
  ASSERT_TRUE(receiver.Open());
  ASSERT_TRUE(PostThreadMessage(receiver.threadId(), {0x404, 0x01020304, 0xFFFFFFF1}));
  ASSERT_TRUE(PostThreadMessage(receiver.threadId(), {0x408, 7, 8}));

  const unsigned char bytes[12] = {0x08, 0x04, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0x80};
  ASSERT_TRUE(SendRaw(SocketOf(receiver), bytes, sizeof bytes));

  const std::vector<ThreadMessage> messages = receiver.ReadPending();
  ASSERT_EQ(messages.size(), 3u);
  EXPECT_EQ(messages[0].message, 0x404u);
  EXPECT_EQ(messages[0].wParam, 0x01020304u);
  EXPECT_EQ(messages[0].lParam, 0xFFFFFFF1u);
  EXPECT_EQ(messages[1].wParam, 7u);
  EXPECT_EQ(messages[2].message, 0x408u);
  EXPECT_EQ(messages[2].lParam, 0x80000002u);
  EXPECT_TRUE(receiver.ReadPending().empty());
}

TEST_F(ThreadMessagesTest, DatagramsOfAnotherSizeAreDropped) {
  ThreadMessageReceiver receiver;
  ASSERT_TRUE(receiver.Open());
  const unsigned char bytes[16] = {0x04, 0x04};
  for (std::size_t size :
       {std::size_t{0}, std::size_t{8}, std::size_t{11}, std::size_t{13}, std::size_t{16}}) {
    ASSERT_TRUE(SendRaw(SocketOf(receiver), bytes, size)) << size;
  }
  ASSERT_TRUE(PostThreadMessage(receiver.threadId(), {0x404, 42, 0}));

  const std::vector<ThreadMessage> messages = receiver.ReadPending();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].wParam, 42u);
}

TEST_F(ThreadMessagesTest, DatagramsFromAnotherUserAreDropped) {
  if (::geteuid() != 0) {
    GTEST_SKIP() << "only root may send another user's credentials";
  }
  ThreadMessageReceiver receiver;
  ASSERT_TRUE(receiver.Open());
  const unsigned char bytes[12] = {0x04, 0x04, 0, 0, 9};
  // Keeps the real process id and changes only the user and group, so the drop must rest on those.
  const ucred stranger{::getpid(), 65534, 65534};
  // Being root is not always enough, for example inside a user namespace, so a refused send skips
  // the test.
  if (!SendRaw(SocketOf(receiver), bytes, sizeof bytes, &stranger)) {
    GTEST_SKIP() << "this root may not send another user's credentials";
  }
  const ucred self{::getpid(), ::geteuid(), ::getegid()};
  ASSERT_TRUE(SendRaw(SocketOf(receiver), bytes, sizeof bytes, &self));

  // Both datagrams hold the same bytes and both were sent; the one left is the one with our own
  // user id.
  EXPECT_EQ(receiver.ReadPending().size(), 1u);
}

// Nobody reads: the queue fills, a post waits about a second and then fails, and what
// was accepted is all there, in order.
TEST_F(ThreadMessagesTest, FullQueueMakesThePostFailAndKeepsOrder) {
  ThreadMessageReceiver receiver;
  ASSERT_TRUE(receiver.Open());
  ThreadMessageSender sender;
  ASSERT_TRUE(sender.Connect(receiver.threadId()));
  std::uint32_t accepted = 0;
  Status status = Status::Ok();
  while (accepted < 100000 && (status = sender.Post({0x408, accepted, accepted}))) {
    ++accepted;
  }
  EXPECT_FALSE(status);
  EXPECT_NE(status.reason().find("full"), std::string::npos) << status.reason();

  const std::vector<ThreadMessage> messages = receiver.ReadPending();
  ASSERT_EQ(messages.size(), accepted);
  for (std::uint32_t i = 0; i < accepted; ++i) {
    EXPECT_EQ(messages[i].lParam, i);
  }
  EXPECT_TRUE(sender.Post({0x408, 1, 1}));  // room again
}

TEST_F(ThreadMessagesTest, PostToAThreadThatDoesNotExistFails) {
  ThreadMessageReceiver receiver;
  ASSERT_TRUE(receiver.Open());
  const Status status = PostThreadMessage(0x7FFFFFF0, {0x408, 1, 2});
  EXPECT_FALSE(status);
  EXPECT_FALSE(PostThreadMessage(0, {0x408, 1, 2}));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(runtime_.messagesFolder()),
                          std::filesystem::directory_iterator()),
            1);
  EXPECT_TRUE(receiver.ReadPending().empty());
}

TEST_F(ThreadMessagesTest, StaleSocketIsReplaced) {
  // A process that ended without cleaning up left its socket at our thread's name.
  ASSERT_EQ(::mkdir(runtime_.messagesFolder().c_str(), 0700), 0);
  const std::string stale = runtime_.messagesFolder() + "/" + std::to_string(CurrentThreadId());
  const int fd = ::socket(AF_UNIX, SOCK_DGRAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strncpy(address.sun_path, stale.c_str(), sizeof address.sun_path - 1);
  ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ::close(fd);

  ThreadMessageReceiver receiver;
  ASSERT_TRUE(receiver.Open());
  ASSERT_TRUE(PostThreadMessage(receiver.threadId(), {1, 2, 3}));
  EXPECT_EQ(receiver.ReadPending().size(), 1u);
}

TEST_F(ThreadMessagesTest, PublishedLinkFindsTheThreadAndIsRemovedOnExit) {
  const std::string link = runtime_.messagesFolder() + "/Pellimore";
  std::string socket;
  {
    ThreadMessageReceiver receiver;
    ASSERT_TRUE(receiver.Open());
    socket = SocketOf(receiver);
    ASSERT_TRUE(receiver.Publish("Pellimore"));
    EXPECT_EQ(FindPublishedThread("Pellimore"), receiver.threadId());
    // A name with a path in it would put the link outside the messages folder.
    EXPECT_FALSE(receiver.Publish("../escape"));
  }
  // Checks the link itself, because exists() follows links and would also be false for a dangling
  // one left behind.
  EXPECT_FALSE(std::filesystem::is_symlink(link));
  EXPECT_FALSE(std::filesystem::exists(socket));
  EXPECT_EQ(FindPublishedThread("Pellimore"), std::nullopt);
}

TEST_F(ThreadMessagesTest, LinkTakenOverByAnotherInstanceIsKept) {
  const std::string link = runtime_.messagesFolder() + "/Pellimore";
  {
    ThreadMessageReceiver receiver;
    ASSERT_TRUE(receiver.Open());
    ASSERT_TRUE(receiver.Publish("Pellimore"));
    std::filesystem::remove(link);
    // Stands for a second instance that published the same name. The receiver's destructor runs at
    // the end of this block and must leave a link that no longer points to its own thread.
    std::filesystem::create_symlink("12345", link);
  }
  EXPECT_EQ(std::filesystem::read_symlink(link), "12345");
}

}  // namespace
}  // namespace pellimore
