#pragma once
// The latitude/longitude grid with degree labels drawn over a picture shown
// at full resolution, and the pigment-concentration legend.

#include <cstdint>
#include <string_view>

#include "display/device.h"
#include "display/message_output.h"

namespace vx {

struct GridCorners {
  float maximum_latitude = 0.0f;
  float minimum_latitude = 0.0f;
  float maximum_longitude = 0.0f;
  float minimum_longitude = 0.0f;
  [[nodiscard]] bool all_zero() const {
    return maximum_latitude == 0.0f && minimum_latitude == 0.0f && maximum_longitude == 0.0f &&
           minimum_longitude == 0.0f;
  }
};

struct GridSpacing {
  float degrees = 1.0f;  // per grid interval
  int interval = 100;    // screen pixels
  int first_offset = 7;
  bool highest_level = false;  // the default grid level: the highest, else 0
};

// Cloud and mosaic products have fixed corners and a grid of their own.
[[nodiscard]] bool is_cloud_or_mosaic(std::string_view object_key);
[[nodiscard]] GridSpacing grid_spacing(bool cloud_or_mosaic);
// Cloud and mosaic products show a fixed area.
void set_cloud_corners(GridCorners& corners);
// West longitudes count positive; the maximum is kept the larger.
void normalise_longitudes(GridCorners& corners);

struct GridExtent {
  int image_lines = 0;
  int image_samples = 0;
  int start_line = 1;  // the first image line of the display
};

void draw_grid(Device& device, MessageOutput& messages, const GridCorners& corners,
               const GridSpacing& spacing, const GridExtent& extent, std::uint8_t level);
void draw_legend(Device& device, MessageOutput& messages);

}  // namespace vx
