#pragma once

// Mounts that exist only for this test process: after EnterPrivateMountNamespace the
// process has a mount table of its own, so a tmpfs or a read-only bind mount made here is
// seen by no other process and vanishes with this one. Needs root (CAP_SYS_ADMIN).

#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace pellimore::test_support {

// True when this process may mount privately; otherwise `why` says what stands in the way.
inline bool EnterPrivateMountNamespace(std::string& why) {
  static std::string failure = [] {
    if (geteuid() != 0) {
      return std::string("not running as root, so no private mounts");
    }
    if (unshare(CLONE_NEWNS) != 0) {
      return std::string("unshare(CLONE_NEWNS): ") + std::strerror(errno);
    }
    // Without this, mounts made below would propagate back into the shared namespace.
    if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
      return std::string("making / private: ") + std::strerror(errno);
    }
    return std::string();
  }();
  why = failure;
  return failure.empty();
}

// A tmpfs of `bytes` (rounded up to whole pages) over `folder`; empty on success.
inline std::string MountSmallTmpfs(const std::string& folder, long bytes) {
  const std::string options = "size=" + std::to_string(bytes) + ",mode=0755";
  if (mount("tmpfs", folder.c_str(), "tmpfs", 0, options.c_str()) != 0) {
    return std::string("mounting a tmpfs: ") + std::strerror(errno);
  }
  return {};
}

// `folder` bound over itself read-only; empty on success.
inline std::string MountReadOnly(const std::string& folder) {
  if (mount(folder.c_str(), folder.c_str(), nullptr, MS_BIND, nullptr) != 0) {
    return std::string("bind mount: ") + std::strerror(errno);
  }
  if (mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0) {
    const int error = errno;
    umount2(folder.c_str(), MNT_DETACH);
    return std::string("read-only remount: ") + std::strerror(error);
  }
  return {};
}

inline void Unmount(const std::string& folder) {
  umount2(folder.c_str(), MNT_DETACH);
}

}  // namespace pellimore::test_support
