#pragma once

#include "Xlib.h"

#include <cstdint>
#include <vector>

#include "VirtualDisplay.h"
#include "platform/Status.h"

namespace pellimore::bench {

// A rectangle of the screen read through MIT-SHM: the server copies the pixels straight into
// memory shared with the benchmark, so one look costs a round trip and a copy of the
// rectangle, no transfer over the socket. The region can be moved; a new size maps a new
// segment.
class ShmRegion {
 public:
  explicit ShmRegion(Display* display) : m_display(display) {}
  ~ShmRegion() { Release(); }
  ShmRegion(const ShmRegion&) = delete;
  ShmRegion& operator=(const ShmRegion&) = delete;

  Status Watch(ScreenRect rect);

  // Reads the region from the server; false when the server refused.
  bool Grab();

  // Keeps the last grab as what later grabs are compared with.
  void KeepAsStill();

  // True when the last grab differs from the kept one in any pixel.
  bool Changed() const;

 private:
  void Release();

  Display* m_display;
  ScreenRect m_rect;
  XShmSegmentInfo m_segment{};
  XImage* m_image = nullptr;
  std::vector<char> m_still;
};

}  // namespace pellimore::bench
