/*
 * Carries small fixed-size messages between the threads of one user's processes, over Unix
 * datagram sockets named after thread ids. ThreadMessageFolder finds and checks the shared folder;
 * OpenThreadSocket builds on it for both sides, the receiver binding the address and the sender
 * connecting to it. A receiver must Open before it can Publish, which adds a symbolic link that
 * FindPublishedThread turns back into an id. Post encodes a message and waits while the queue is
 * full; ReadPending decodes what has arrived.
 */
#include "platform/ThreadMessages.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdlib>
#include <cstring>

#include "platform/Translate.h"

namespace pellimore {

namespace {

constexpr mode_t kFolderMode = 0700;
constexpr const char* kFolderName = "thread-messages";
// /tmp is shared between users, so the user id is appended: user 1000 gets
// /tmp/thread-messages-1000.
constexpr const char* kFallbackFolderPrefix = "/tmp/thread-messages-";
// How long a post waits in all while the receiver's queue is full.
constexpr std::chrono::milliseconds kPostPatience{1000};
// Big enough to see a datagram that is longer than a message, so it can be dropped.
constexpr std::size_t kReceiveBufferSize = kThreadMessageSize + 4;

std::string ErrorText(int error) {
  return std::strerror(error);
}

void PutLittleEndian(unsigned char* out, std::uint32_t value) {
  // Shifting instead of copying memory gives the same bytes whatever the machine's byte order:
  // 0x1234 becomes 34 12 00 00.
  for (int i = 0; i < 4; ++i) {
    out[i] = static_cast<unsigned char>(value >> (8 * i));
  }
}

std::uint32_t GetLittleEndian(const unsigned char* in) {
  std::uint32_t value = 0;
  // Starts at the highest byte, so that each shift makes room for the next lower one: 34 12 00 00
  // gives 0x1234 again.
  for (int i = 3; i >= 0; --i) {
    value = (value << 8) | in[i];
  }
  return value;
}

// Fills the socket address; false when the path does not fit.
bool MakeAddress(const std::string& path, sockaddr_un& address) {
  std::memset(&address, 0, sizeof address);
  address.sun_family = AF_UNIX;
  // The terminating NUL must fit as well: with the 108 bytes that Linux gives sun_path, the
  // longest path is 107.
  if (path.size() >= sizeof address.sun_path) {
    return false;
  }
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  return true;
}

Status CheckFolder(const std::string& folder) {
  struct stat info {};
  // lstat does not follow a link, so a symbolic link at this name fails the directory test even
  // when it points to a directory.
  if (::lstat(folder.c_str(), &info) != 0) {
    return Status::Failure(folder + ": " + ErrorText(errno));
  }
  if (!S_ISDIR(info.st_mode)) {
    return Status::Failure(FillIn(Translate("%s: not a directory"), {folder}));
  }
  if (info.st_uid != ::geteuid()) {
    return Status::Failure(FillIn(Translate("%s: owned by another user"), {folder}));
  }
  // The mask keeps the set-id and sticky bits in the comparison, so a mode of 02700 is refused
  // too.
  if ((info.st_mode & 07777) != kFolderMode) {
    return Status::Failure(
        FillIn(Translate("%s: mode is not 0700, so others could reach the messages"), {folder}));
  }
  return Status::Ok();
}

std::string ThreadSocketPath(const std::string& folder, std::uint32_t threadId) {
  return folder + "/" + std::to_string(threadId);
}

// The socket name of one thread, its address, and a fresh datagram socket to bind or
// connect to it.
struct ThreadSocket {
  std::string path;
  sockaddr_un address{};
  // The struct has no destructor: once OpenThreadSocket succeeds, the caller must close this or
  // store it in an object that does.
  int fd = -1;
};

// With `createFolder` the folder of the sockets is made when it is missing.
Status OpenThreadSocket(std::uint32_t threadId, bool createFolder, ThreadSocket& opened) {
  std::string folder;
  if (Status status = ThreadMessageFolder(folder, createFolder); !status) {
    return status;
  }
  opened.path = ThreadSocketPath(folder, threadId);
  if (!MakeAddress(opened.path, opened.address)) {
    return Status::Failure(FillIn(Translate("%s: path too long for a socket"), {opened.path}));
  }
  opened.fd = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (opened.fd < 0) {
    return Status::Failure(FillIn(Translate("thread messages: %s"), {ErrorText(errno)}));
  }
  return Status::Ok();
}

}  // namespace

Status ThreadMessageFolder(std::string& folder, bool create) {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  // An empty variable counts as unset. The path is written to `folder` before anything is checked,
  // so callers must go by the status and not by whether `folder` is filled.
  if (runtime != nullptr && runtime[0] != '\0') {
    folder = std::string(runtime) + "/" + kFolderName;
  } else {
    folder = kFallbackFolderPrefix + std::to_string(::geteuid());
  }
  if (create) {
    // A folder that already exists is no error here; CheckFolder below decides whether it can be
    // used, and also refuses one whose mode chmod could not set.
    if (::mkdir(folder.c_str(), kFolderMode) == 0) {
      // The umask may have narrowed the mode; the folder must be exactly 0700.
      ::chmod(folder.c_str(), kFolderMode);
    } else if (errno != EEXIST) {
      return Status::Failure(folder + ": " + ErrorText(errno));
    }
  }
  return CheckFolder(folder);
}

std::uint32_t CurrentThreadId() {
  // The kernel's thread id is unique across processes, unlike a pthread_t, so another program can
  // use it to name the socket.
  return static_cast<std::uint32_t>(::gettid());
}

// Tells only what the link holds. The thread may have ended since; that shows when a sender
// connects.
std::optional<std::uint32_t> FindPublishedThread(const std::string& name) {
  std::string folder;
  if (!ThreadMessageFolder(folder, false)) {
    return std::nullopt;
  }
  char target[32];
  const ssize_t length = ::readlink((folder + "/" + name).c_str(), target, sizeof target);
  // readlink adds no NUL and cuts a long target without an error, so a target that fills the
  // buffer is treated as cut.
  if (length <= 0 || static_cast<std::size_t>(length) >= sizeof target) {
    return std::nullopt;
  }
  std::uint32_t threadId = 0;
  const auto [end, error] = std::from_chars(target, target + length, threadId);
  // The whole target must be one number: "12x" stops early, a number beyond 32 bits gives an
  // error, and 0 is the id that Connect refuses as no thread.
  if (error != std::errc() || end != target + length || threadId == 0) {
    return std::nullopt;
  }
  return threadId;
}

ThreadMessageReceiver::~ThreadMessageReceiver() {
  if (m_fd >= 0) {
    ::close(m_fd);
  }
  if (!m_socketPath.empty()) {
    ::unlink(m_socketPath.c_str());
  }
  // Another thread may have published the same name since. Its link then holds a different number
  // and must stay.
  if (!m_linkPath.empty()) {
    char target[32];
    const ssize_t length = ::readlink(m_linkPath.c_str(), target, sizeof target);
    if (length > 0 &&
        std::string(target, static_cast<std::size_t>(length)) == std::to_string(m_threadId)) {
      ::unlink(m_linkPath.c_str());
    }
  }
}

Status ThreadMessageReceiver::Open() {
  if (m_fd >= 0) {
    return Status::Failure(Translate("thread messages: already open"));
  }
  // The id is that of the calling thread, so Open must run on the thread whose id senders will
  // use.
  const std::uint32_t threadId = CurrentThreadId();
  ThreadSocket opened;
  if (Status status = OpenThreadSocket(threadId, true, opened); !status) {
    return status;
  }
  const int fd = opened.fd;
  const std::string& path = opened.path;
  // With credentials passed, every datagram says which user sent it.
  const int on = 1;
  // Set before bind: until the socket has its name no sender can reach it, so no datagram is
  // queued without credentials, which ReadPending would drop.
  if (::setsockopt(fd, SOL_SOCKET, SO_PASSCRED, &on, sizeof on) != 0) {
    // Saved first, because close may change errno.
    const int error = errno;
    ::close(fd);
    return Status::Failure(FillIn(Translate("thread messages: %s"), {ErrorText(error)}));
  }
  // Thread ids are unique among live threads, so a socket at our name is a leftover of an
  // ended one. Only a socket is removed; anything else at that name makes bind fail.
  struct stat info {};
  if (::lstat(path.c_str(), &info) == 0 && S_ISSOCK(info.st_mode)) {
    ::unlink(path.c_str());
  }
  if (::bind(fd, reinterpret_cast<const sockaddr*>(&opened.address), sizeof opened.address) != 0) {
    const int error = errno;
    ::close(fd);
    return Status::Failure(path + ": " + ErrorText(error));
  }
  // The members are set only after bind has succeeded. A failed Open thus leaves the object
  // closed, and its destructor does not unlink a path it never bound.
  m_fd = fd;
  m_threadId = threadId;
  m_socketPath = path;
  return Status::Ok();
}

Status ThreadMessageReceiver::Publish(const std::string& name) {
  if (m_fd < 0) {
    return Status::Failure(Translate("thread messages: not open"));
  }
  // The name becomes one entry in the folder, so a slash or a dot name, which would lead
  // elsewhere, is refused.
  if (name.empty() || name.find('/') != std::string::npos || name == "." || name == "..") {
    return Status::Failure(FillIn(Translate("thread messages: bad name \"%s\""), {name}));
  }
  // Taken from the bound socket's path and not from the environment again, so the link lands
  // beside the socket even if XDG_RUNTIME_DIR has changed.
  const std::string folder = PathOfFolder();
  const std::string link = folder + "/" + name;
  // The thread id keeps two threads that publish one name from sharing a temporary link: thread
  // 4321 uses ".name.4321". A leftover is removed first, as symlink fails on an existing entry.
  const std::string temporary = folder + "/." + name + "." + std::to_string(m_threadId);
  ::unlink(temporary.c_str());
  // The target is the bare id, which as a relative link also resolves to the socket in the same
  // folder.
  if (::symlink(std::to_string(m_threadId).c_str(), temporary.c_str()) != 0) {
    return Status::Failure(link + ": " + ErrorText(errno));
  }
  // The rename replaces an older link in one step, so a companion never finds none.
  if (::rename(temporary.c_str(), link.c_str()) != 0) {
    const int error = errno;
    ::unlink(temporary.c_str());
    return Status::Failure(link + ": " + ErrorText(error));
  }
  m_linkPath = link;
  return Status::Ok();
}

std::string ThreadMessageReceiver::PathOfFolder() const {
  // "/run/user/1000/thread-messages/4321" gives "/run/user/1000/thread-messages". Needs a path set
  // by Open, which Publish checks through m_fd.
  return m_socketPath.substr(0, m_socketPath.rfind('/'));
}

std::vector<ThreadMessage> ThreadMessageReceiver::ReadPending() {
  std::vector<ThreadMessage> messages;
  if (m_fd < 0) {
    return messages;
  }
  const uid_t self = ::geteuid();
  // Dropped datagrams and interrupted calls count towards the bound as well, so a full round can
  // return fewer messages than the limit, or none, while more are queued.
  for (std::size_t taken = 0; taken < kMostDatagramsPerRead; ++taken) {
    unsigned char data[kReceiveBufferSize];
    iovec vector{data, sizeof data};
    alignas(cmsghdr) unsigned char control[CMSG_SPACE(sizeof(ucred))];
    // Built anew in each round, since recvmsg overwrites the control length and the flags.
    msghdr header{};
    header.msg_iov = &vector;
    header.msg_iovlen = 1;
    header.msg_control = control;
    header.msg_controllen = sizeof control;
    // MSG_TRUNC makes recvmsg return the datagram's real length: 20 bytes sent into the 16-byte
    // buffer still give 20, so they cannot pass for a message.
    const ssize_t size = ::recvmsg(m_fd, &header, MSG_DONTWAIT | MSG_TRUNC);
    if (size < 0) {
      if (errno == EINTR) {
        continue;
      }
      break;  // EAGAIN: the queue is empty
    }
    // Starts as false, so a datagram that comes without credentials is dropped like one from
    // another user.
    bool fromSelf = false;
    for (cmsghdr* c = CMSG_FIRSTHDR(&header); c != nullptr; c = CMSG_NXTHDR(&header, c)) {
      if (c->cmsg_level == SOL_SOCKET && c->cmsg_type == SCM_CREDENTIALS &&
          c->cmsg_len >= CMSG_LEN(sizeof(ucred))) {
        ucred credentials;
        // Copied out because the data after a control header need not be aligned for a ucred.
        std::memcpy(&credentials, CMSG_DATA(c), sizeof credentials);
        fromSelf = credentials.uid == self;
      }
    }
    if (!fromSelf || static_cast<std::size_t>(size) != kThreadMessageSize ||
        (header.msg_flags & MSG_TRUNC) != 0) {
      continue;
    }
    messages.push_back(
        ThreadMessage{GetLittleEndian(data), GetLittleEndian(data + 4), GetLittleEndian(data + 8)});
  }
  return messages;
}

ThreadMessageSender::~ThreadMessageSender() {
  if (m_fd >= 0) {
    ::close(m_fd);
  }
}

Status ThreadMessageSender::Connect(std::uint32_t threadId) {
  // The old connection goes first, so after a failed Connect a Post reports that nothing is
  // connected and does not reach the previous thread.
  if (m_fd >= 0) {
    ::close(m_fd);
    m_fd = -1;
  }
  if (threadId == 0) {
    return Status::Failure(Translate("thread messages: no thread"));
  }
  ThreadSocket opened;
  // A sender does not create the folder: if it is missing, no receiver has opened there, and the
  // check fails.
  if (Status status = OpenThreadSocket(threadId, false, opened); !status) {
    return status;
  }
  const int fd = opened.fd;
  // Connected, the socket can be polled for room in the receiver's queue.
  if (::connect(fd, reinterpret_cast<const sockaddr*>(&opened.address), sizeof opened.address) !=
      0) {
    const int error = errno;
    ::close(fd);
    // TRANSLATORS: %1$s is a thread's number, %2$s the system's reason.
    return Status::Failure(FillIn(Translate("thread %s takes no messages: %s"),
                                  {std::to_string(threadId), ErrorText(error)}));
  }
  m_fd = fd;
  return Status::Ok();
}

Status ThreadMessageSender::Post(const ThreadMessage& message) {
  if (m_fd < 0) {
    return Status::Failure(Translate("thread messages: not connected"));
  }
  unsigned char data[kThreadMessageSize];
  // The fields lie at offsets 0, 4 and 8, where ReadPending looks for them.
  PutLittleEndian(data, message.message);
  PutLittleEndian(data + 4, message.wParam);
  PutLittleEndian(data + 8, message.lParam);
  // The wait is real time, not the program's tick seam: it bounds a system call.
  const auto deadline = std::chrono::steady_clock::now() + kPostPatience;
  for (;;) {
    // MSG_DONTWAIT leaves the waiting to poll below, which knows the deadline; MSG_NOSIGNAL turns
    // a broken connection into an error instead of SIGPIPE.
    const ssize_t sent = ::send(m_fd, data, sizeof data, MSG_DONTWAIT | MSG_NOSIGNAL);
    if (sent == static_cast<ssize_t>(sizeof data)) {
      return Status::Ok();
    }
    if (sent >= 0) {
      return Status::Failure(Translate("thread messages: message cut short"));
    }
    if (errno == EINTR) {
      continue;
    }
    if (errno != EAGAIN && errno != EWOULDBLOCK) {
      return Status::Failure(FillIn(Translate("thread messages: %s"), {ErrorText(errno)}));
    }
    // Worked out anew in each round, so interrupted or early wake-ups do not lengthen the total
    // wait.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      return Status::Failure(Translate("thread messages: the receiver's queue stayed full"));
    }
    pollfd waiting{m_fd, POLLOUT, 0};
    // The cast cut off the fraction, so one is added: with 12.7 ms left, poll gets 13 and does not
    // wake just short of the deadline.
    const int ready = ::poll(&waiting, 1, static_cast<int>(left.count()) + 1);
    // A timeout, an interruption and a ready socket all go round again; the next send decides, so
    // there is one more try even after the time is up.
    if (ready < 0 && errno != EINTR) {
      return Status::Failure(FillIn(Translate("thread messages: %s"), {ErrorText(errno)}));
    }
  }
}

Status PostThreadMessage(std::uint32_t threadId, const ThreadMessage& message) {
  // Opens a connection for this one message and closes it on return; a datagram already queued
  // stays with the receiver. For a run of messages, one kept ThreadMessageSender saves the
  // repeated folder check and connect.
  ThreadMessageSender sender;
  Status status = sender.Connect(threadId);
  if (!status) {
    return status;
  }
  return sender.Post(message);
}

}  // namespace pellimore
