/*
 * Draws a labelled degree grid over a picture, and a colour scale with its captions. The spacing
 * and corner helpers prepare the values that draw_grid consumes. Lines go to the device, while
 * labels go through the message output, whose position is set just before each print. Only the
 * maximum corners steer the grid: labels count down from them by a fixed step, to the right and
 * downwards.
 */
#include "display/overlay_grid.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

namespace vx {

namespace {

constexpr float kCloudLatitude = 55.0f;
constexpr float kCloudLongitude = 140.0f;

void text_at(MessageOutput& messages, int base_line, int sample, std::string_view text) {
  messages.set_position(base_line, sample);
  messages.print_at_position(text);
}

void label_at(MessageOutput& messages, int base_line, int sample, const char* format, float value) {
  char text[48];
  std::snprintf(text, sizeof text, format, static_cast<double>(value));
  text_at(messages, base_line, sample, text);
}

}  // namespace

bool is_cloud_or_mosaic(std::string_view object_key) {
  // Taking a prefix with substr lets longer keys match, and a key shorter than the prefix simply
  // compares unequal.
  return object_key.substr(0, 12) == "^CLOUD_IMAGE" || object_key.substr(0, 13) == "^MOSAIC_IMAGE";
}

GridSpacing grid_spacing(bool cloud_or_mosaic) {
  if (cloud_or_mosaic) return {5.0f, 71, 1, true};
  return {};
}

// The minima stay as they were; draw_grid does not read them.
void set_cloud_corners(GridCorners& corners) {
  corners.maximum_latitude = kCloudLatitude;
  corners.maximum_longitude = kCloudLongitude;
}

void normalise_longitudes(GridCorners& corners) {
  corners.maximum_longitude = std::fabs(corners.maximum_longitude);
  corners.minimum_longitude = std::fabs(corners.minimum_longitude);
  // Dropping the signs can reverse the order: a maximum of -70 and a minimum of -80 become 70 and
  // 80, and are then swapped.
  if (corners.maximum_longitude < corners.minimum_longitude)
    std::swap(corners.maximum_longitude, corners.minimum_longitude);
}

void draw_grid(Device& device, MessageOutput& messages, const GridCorners& corners,
               const GridSpacing& spacing, const GridExtent& extent, std::uint8_t level) {
  // An interval below 1 would divide by zero further down or keep the loops from ending.
  const int interval = std::max(1, spacing.interval);
  const int width = std::min(device.samples(), extent.image_samples);
  const long long height = std::min<long long>(
      device.lines(), static_cast<long long>(extent.image_lines) - extent.start_line + 1);
  float latitude = corners.maximum_latitude;
  int p = 0;
  const int o = extent.start_line;
  if (o > 1) {
    if (o < spacing.first_offset) {
      p = 1 - o;
    } else {
      const int t = o / interval + 1;
      p = t * interval - o + 1;
      latitude = corners.maximum_latitude - static_cast<float>(t) * spacing.degrees;
    }
  }
  const int height_lines = static_cast<int>(std::max<long long>(height, 0));
  float longitude = corners.maximum_longitude;
  for (int s = spacing.first_offset; s < extent.image_samples; s += interval) {
    device.draw_line(1, s, height_lines, s, level);
    label_at(messages, p + spacing.first_offset + 38, s + 1, "%4.0f", longitude);
    longitude -= spacing.degrees;
  }
  for (int l = p + spacing.first_offset; l < height_lines; l += interval) {
    device.draw_line(l, 1, l, width, level);
    label_at(messages, l + 15, 8, "%4.0f", latitude);
    latitude -= spacing.degrees;
  }
}

void draw_legend(Device& device, MessageOutput& messages) {
  // Brings values up to 255 down to the palette: 16 colours give a step of 16, so 255 becomes
  // level 15.
  const int step = std::max(1, 256 / std::max(1, device.colours()));
  auto level = [step](int v) { return static_cast<std::uint8_t>(v / step); };
  label_at(messages, 128, 540, "%4.1f", -1.0f);
  device.draw_line(121, 585, 120, 610, level(35));
  int y = 121;
  float value = -0.5f;
  // Each value takes two screen lines. The ticked values lie 42 apart, which is 14 passes or 28
  // lines, and are labelled from -0.5 to 1.5.
  for (int v = 38; v < 255; v += 3) {
    int tick = 0;
    if (v == 74 || v == 116 || v == 158 || v == 200 || v == 242) {
      tick = 5;
      label_at(messages, y + 8, 540, "%4.1f", value);
      value += 0.5f;
    }
    device.draw_line(y + 1, 590 - tick, y, 610, level(v));
    device.draw_line(y + 2, 590, y + 1, 610, level(v));
    y += 2;
  }
  device.draw_line(y + 1, 590, y, 610, level(255));
  text_at(messages, y + 20, 520, "Pigment");
  text_at(messages, y + 40, 520, "Concentratn");
  text_at(messages, y + 60, 520, "LOG(mg/m-3)");
}

}  // namespace vx
