#include "platform/sdl/screen_placement.h"

#include <algorithm>
#include <cstdint>

namespace vx {

namespace {

// a * b / c rounded to the nearest, at least 1.
int scaled(int a, int b, int c) {
  const std::int64_t product = std::int64_t{a} * b;
  return static_cast<int>(std::max<std::int64_t>((2 * product + c) / (2 * std::int64_t{c}), 1));
}

// The screen pixel (from 0) whose span holds the centre of output pixel
// `offset`, as the renderer samples it when scaling.
int source_index(int offset, int scaled_size, int screen_size) {
  const std::int64_t index =
      (2 * std::int64_t{offset} + 1) * screen_size / (2 * std::int64_t{scaled_size});
  return static_cast<int>(std::clamp<std::int64_t>(index, 0, screen_size - 1));
}

}  // namespace

ScreenPlacement place_screen(int screen_width, int screen_height, int out_width, int out_height) {
  ScreenPlacement placement{screen_width, screen_height, 0, 0, 0, 0};
  if (screen_width < 1 || screen_height < 1 || out_width < 1 || out_height < 1) return placement;
  // Compared as products, the limiting axis is filled exactly.
  if (std::int64_t{screen_width} * out_height <= std::int64_t{screen_height} * out_width) {
    placement.height = out_height;
    placement.width = std::min(scaled(screen_width, out_height, screen_height), out_width);
  } else {
    placement.width = out_width;
    placement.height = std::min(scaled(screen_height, out_width, screen_width), out_height);
  }
  placement.x = (out_width - placement.width) / 2;
  placement.y = (out_height - placement.height) / 2;
  return placement;
}

ScreenPixel pixel_under(const ScreenPlacement& placement, int x, int y) {
  if (placement.width < 1 || placement.height < 1) return {};
  const int column = std::clamp(x - placement.x, 0, placement.width - 1);
  const int row = std::clamp(y - placement.y, 0, placement.height - 1);
  return {source_index(row, placement.height, placement.screen_height) + 1,
          source_index(column, placement.width, placement.screen_width) + 1};
}

}  // namespace vx
