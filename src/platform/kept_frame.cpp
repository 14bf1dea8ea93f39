/*
 * Copies a shown frame into storage of its own and hands it out again as a view.
 */
#include "platform/kept_frame.h"

#include <cstddef>

namespace vx {

void KeptFrame::keep(const Frame& frame) {
  if (frame.width <= 0 || frame.height <= 0) return;
  std::size_t count =
      static_cast<std::size_t>(frame.width) * static_cast<std::size_t>(frame.height);
  if (frame.levels.size() < count) return;
  levels_.assign(frame.levels.begin(), frame.levels.begin() + static_cast<std::ptrdiff_t>(count));
  width_ = frame.width;
  height_ = frame.height;
  if (frame.palette != nullptr) palette_ = *frame.palette;
}

// The view borrows this object's storage, so a later keep or clear can make it stale.
Frame KeptFrame::view() const { return Frame{levels_, width_, height_, &palette_}; }

}  // namespace vx
