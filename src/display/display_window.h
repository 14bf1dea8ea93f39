#pragma once
// Where a DISPLAY takes its window from the image and puts it on the screen:
// moves, clamping, centring on the cursor and fitting to image and screen.

#include <cstdint>
#include <optional>

#include "support/image_window.h"

namespace vx {

struct WindowRequest {
  // SL, SS, NL, NS, ZOOM and SUB as given or defaulted (SS past the image already 1).
  ImageWindow window;
  std::int32_t screen_line = 1;  // DSL, DSS
  std::int32_t screen_sample = 1;
  bool center = false;
  // Moves of the last window; absent ones are 0.
  bool move = false;
  std::int32_t left = 0, right = 0, up = 0, down = 0;
  std::int32_t previous_start_line = 1;
  std::int32_t previous_start_sample = 1;
  std::int32_t cursor_image_line = -1;
  std::int32_t cursor_image_sample = -1;
};

struct WindowLimits {
  std::int32_t image_lines = 0;
  std::int32_t image_samples = 0;
  std::int32_t screen_lines = 0;
  std::int32_t screen_samples = 0;
};

// The image window read and the screen window written, at the same zoom and
// subsample; screen lines = zoom x image lines / subsample, and so for samples.
struct DisplayWindow {
  ImageWindow image;
  ImageWindow screen;
  // Set when centring moved the cursor to its place in the new window.
  std::optional<std::int32_t> cursor_screen_line;
  std::optional<std::int32_t> cursor_screen_sample;
};

// A run of count from first that passes last is cut at last.
[[nodiscard]] std::int64_t cut_at_edge(std::int64_t first, std::int64_t count, std::int64_t last);

// The least subsample that shows lines x samples whole on a screen of at
// least one line and sample: 1 when they fit.
[[nodiscard]] std::int64_t least_whole_subsample(std::int64_t lines, std::int64_t samples,
                                                 std::int64_t screen_lines,
                                                 std::int64_t screen_samples);

// Never reads outside the image or writes outside the screen: a window that
// cannot be shown comes back with an empty screen window.
[[nodiscard]] DisplayWindow fit_display_window(const WindowRequest& request,
                                               const WindowLimits& limits);

}  // namespace vx
