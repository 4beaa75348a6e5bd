/*
 * Spots a change on the screen by comparing two looks at the same rectangle in shared memory.
 * Watch sets up the rectangle and must succeed first; then a Grab followed by KeepAsStill stores
 * the reference, and later pairs of Grab and Changed hold fresh pixels against it.
 */
#include "ShmRegion.h"

#include <sys/ipc.h>
#include <sys/shm.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace pellimore::bench {

Status ShmRegion::Watch(ScreenRect rect) {
  // A move keeps the segment but also the old still, so the caller needs a new Grab and
  // KeepAsStill before Changed means anything for the new place.
  if (m_image != nullptr && rect.width == m_rect.width && rect.height == m_rect.height) {
    m_rect = rect;
    return Status::Ok();
  }
  Release();
  m_rect = rect;
  const int screen = DefaultScreen(m_display);
  m_image = XShmCreateImage(m_display, DefaultVisual(m_display, screen),
                            static_cast<unsigned>(DefaultDepth(m_display, screen)), ZPixmap,
                            nullptr, &m_segment, static_cast<unsigned>(rect.width),
                            static_cast<unsigned>(rect.height));
  if (m_image == nullptr) {
    return Status::Failure("XShmCreateImage failed");
  }
  const std::size_t size = static_cast<std::size_t>(m_image->bytes_per_line) * m_image->height;
  m_segment.shmid = shmget(IPC_PRIVATE, size, IPC_CREAT | 0600);
  if (m_segment.shmid < 0) {
    const std::string reason = std::strerror(errno);
    XDestroyImage(m_image);
    m_image = nullptr;
    return Status::Failure("shmget: " + reason);
  }
  m_segment.shmaddr = m_image->data = static_cast<char*>(shmat(m_segment.shmid, nullptr, 0));
  // Marked for removal at once: the segment goes with the last detach, even after a crash.
  shmctl(m_segment.shmid, IPC_RMID, nullptr);
  m_segment.readOnly = False;
  if (m_segment.shmaddr == reinterpret_cast<char*>(-1) || !XShmAttach(m_display, &m_segment)) {
    Release();
    return Status::Failure("cannot share memory with the X server");
  }
  XSync(m_display, False);
  m_still.assign(size, 0);
  return Status::Ok();
}

bool ShmRegion::Grab() {
  return m_image != nullptr && XShmGetImage(m_display, DefaultRootWindow(m_display), m_image,
                                            m_rect.x, m_rect.y, AllPlanes) != 0;
}

void ShmRegion::KeepAsStill() {
  std::memcpy(m_still.data(), m_image->data, m_still.size());
}

bool ShmRegion::Changed() const {
  return std::memcmp(m_still.data(), m_image->data, m_still.size()) != 0;
}

void ShmRegion::Release() {
  if (m_image == nullptr) {
    return;
  }
  if (m_segment.shmaddr != nullptr && m_segment.shmaddr != reinterpret_cast<char*>(-1)) {
    // The server lets go first, and XSync waits until it has, before the memory is unmapped on
    // this side.
    XShmDetach(m_display, &m_segment);
    XSync(m_display, False);
    shmdt(m_segment.shmaddr);
  }
  // The pixels are unmapped by now, or never were mapped, so the image must not keep pointing at
  // them.
  m_image->data = nullptr;
  XDestroyImage(m_image);
  m_image = nullptr;
  m_segment = {};
}

}  // namespace pellimore::bench
