#pragma once
// Where the emulated screen lands in the window, and which screen pixel lies
// under a point of the window. Plain arithmetic, apart from the window system.

#include "platform/host.h"

namespace vx {

// The screen scaled by the largest factor that fits the window, aspect kept
// and centred: it fills one axis exactly, black borders lie on the other.
struct ScreenPlacement {
  int screen_width = 0;  // the emulated screen, in its pixels
  int screen_height = 0;
  int x = 0;  // its rectangle in the window's output pixels
  int y = 0;
  int width = 0;
  int height = 0;

  [[nodiscard]] bool enlarged() const { return width >= screen_width; }
};

[[nodiscard]] ScreenPlacement place_screen(int screen_width, int screen_height, int out_width,
                                           int out_height);

// The screen pixel whose scaled square holds the output pixel (x, y); a point
// on a border or outside the window gives the nearest pixel of the edge.
[[nodiscard]] ScreenPixel pixel_under(const ScreenPlacement& placement, int x, int y);

}  // namespace vx
