#include "platform/SafeFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <random>

#include "platform/Paths.h"
#include "platform/Translate.h"

namespace pellimore {

namespace {

// Cause codes of the open-failure message.
constexpr int kCauseNone = 0;
constexpr int kCauseGeneric = 1;
constexpr int kCauseFileNotFound = 2;
constexpr int kCauseBadPath = 3;
constexpr int kCauseTooManyOpenFiles = 4;
constexpr int kCauseAccessDenied = 5;
constexpr int kCauseHardIo = 10;
constexpr int kCauseSharingViolation = 11;
constexpr int kCauseDiskFull = 13;

constexpr int kTemporaryNameAttempts = 100;
// Room for the suffixes within the 255 bytes of a file name.
constexpr std::size_t kTemporaryNameStem = 100;
constexpr mode_t kNewFileMode = 0666;  // narrowed by the umask, as for any new file

WriteFunction& CurrentWrite() {
  static WriteFunction write;
  return write;
}

ssize_t DoWrite(int fd, const void* data, std::size_t size) {
  const WriteFunction& hook = CurrentWrite();
  return hook ? hook(fd, data, size) : ::write(fd, data, size);
}

// TRANSLATORS: why a file could not be saved: %1$s is its path, %2$s the system's reason.
constexpr const char* kCannotCreate = N_("Cannot create %s: %s");
constexpr const char* kCannotWrite = N_("Cannot write %s: %s");
constexpr const char* kCannotReplace = N_("Cannot replace %s: %s");

std::string Reason(const char* what, const std::string& path, int error) {
  return FillIn(Translate(what), {path, std::strerror(error)});
}

FileWriteResult Failed(bool opened, int error, std::string reason) {
  FileWriteResult result;
  result.status = Status::Failure(std::move(reason));
  result.opened = opened;
  result.error = error;
  return result;
}

// Opens a fresh temporary file in `folder` whose name starts with the target's name.
int OpenTemporary(const std::string& folder, std::string_view name, std::string& tempPath) {
  static std::atomic<unsigned> counter{0};
  std::random_device seed;
  std::minstd_rand random(seed());
  int fd = -1;
  for (int attempt = 0; attempt < kTemporaryNameAttempts; ++attempt) {
    tempPath = PathAppend(folder, "." + std::string(name.substr(0, kTemporaryNameStem)) + "." +
                                      std::to_string(getpid()) + "." + std::to_string(counter++) +
                                      "." + std::to_string(random()) + ".tmp");
    fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, kNewFileMode);
    if (fd >= 0 || errno != EEXIST) {
      return fd;
    }
  }
  return fd;
}

}  // namespace

void SetWriteFunction(WriteFunction write) {
  CurrentWrite() = std::move(write);
}

int FileCauseCode(int error) {
  switch (error) {
    case 0:
      return kCauseNone;
    case ENOENT:
      return kCauseFileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
    case EINVAL:
      return kCauseBadPath;
    case EMFILE:
    case ENFILE:
      return kCauseTooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:  // opening a folder as a file is refused as access denied
      return kCauseAccessDenied;
    case EIO:
      return kCauseHardIo;
    case EBUSY:
    case ETXTBSY:
      return kCauseSharingViolation;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return kCauseDiskFull;
    default:
      return kCauseGeneric;
  }
}

FileWriteResult ReplaceFileContents(const std::string& requested, std::string_view bytes) {
  // A link to an existing file is followed, so that the file it names is the one replaced
  // and the link stays.
  std::string path = requested;
  struct stat link {};
  if (::lstat(requested.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
    if (char* resolved = ::realpath(requested.c_str(), nullptr)) {
      path = resolved;
      std::free(resolved);
    }
  }
  std::string_view name = PathFindFileName(path);
  if (path.empty() || name.empty()) {
    return Failed(false, EISDIR, Reason(kCannotCreate, path, EISDIR));
  }
  struct stat existing {};
  if (::stat(path.c_str(), &existing) == 0) {
    if (S_ISDIR(existing.st_mode)) {
      return Failed(false, EISDIR, Reason(kCannotCreate, path, EISDIR));
    }
    if (::access(path.c_str(), W_OK) != 0) {
      const int error = errno;
      return Failed(false, error, Reason(kCannotCreate, path, error));
    }
  }
  std::string folder = PathRemoveFileSpec(path);
  if (folder.empty()) {
    folder = ".";
  }

  std::string tempPath;
  const int fd = OpenTemporary(folder, name, tempPath);
  if (fd < 0) {
    const int error = errno;
    return Failed(false, error, Reason(kCannotCreate, path, error));
  }

  auto abandon = [&](int error, const char* what) {
    ::unlink(tempPath.c_str());
    return Failed(true, error, Reason(what, path, error));
  };

  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t written = DoWrite(fd, bytes.data() + done, bytes.size() - done);
    if (written < 0 && errno == EINTR) {
      continue;
    }
    if (written <= 0) {
      // A write that makes no progress without an error is a full disk.
      const int error = written < 0 ? errno : ENOSPC;
      ::close(fd);
      return abandon(error, kCannotWrite);
    }
    done += static_cast<std::size_t>(written);
  }
  // The data must be on the disk before the rename makes it the file, or a crash could
  // leave an empty file where the old one was.
  if (::fsync(fd) != 0 && errno != EINVAL && errno != EROFS) {
    const int error = errno;
    ::close(fd);
    return abandon(error, kCannotWrite);
  }
  if (::close(fd) != 0) {
    return abandon(errno, kCannotWrite);
  }
  // An existing file keeps its permissions when it is replaced.
  if (S_ISREG(existing.st_mode)) {
    ::chmod(tempPath.c_str(), existing.st_mode & 07777);
  }
  if (::rename(tempPath.c_str(), path.c_str()) != 0) {
    return abandon(errno, kCannotReplace);
  }
  FileWriteResult result;
  result.opened = true;
  return result;
}

}  // namespace pellimore
