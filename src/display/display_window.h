#pragma once
// Where a DISPLAY takes its window from the image and puts it on the screen:
// moves, clamping, centring on the cursor and fitting to image and screen.

#include <cstdint>
#include <optional>

namespace vx {

struct WindowRequest {
  std::int32_t start_line = 1;  // SL, SS as given (SS past the image already 1)
  std::int32_t start_sample = 1;
  std::int32_t lines = 0;  // NL, NS as given or defaulted
  std::int32_t samples = 0;
  std::int32_t screen_line = 1;  // DSL, DSS
  std::int32_t screen_sample = 1;
  std::int32_t subsample = 1;
  std::int32_t zoom = 1;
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

struct DisplayWindow {
  std::int32_t start_line = 1;
  std::int32_t start_sample = 1;
  std::int32_t lines = 0;  // image lines and samples read (NL, NS)
  std::int32_t samples = 0;
  std::int32_t screen_line = 1;  // top left corner on the screen
  std::int32_t screen_sample = 1;
  std::int32_t lines_used = 0;  // screen lines and samples written
  std::int32_t samples_used = 0;
  std::int32_t subsample = 1;
  std::int32_t zoom = 1;
  // Set when centring moved the cursor to its place in the new window.
  std::optional<std::int32_t> cursor_screen_line;
  std::optional<std::int32_t> cursor_screen_sample;
};

// A run of count from first that passes last is cut at last.
[[nodiscard]] std::int64_t cut_at_edge(std::int64_t first, std::int64_t count, std::int64_t last);

// Never reads outside the image or writes outside the screen: a window that
// cannot be shown comes back with nothing to draw (lines_used or samples_used 0).
[[nodiscard]] DisplayWindow fit_display_window(const WindowRequest& request,
                                               const WindowLimits& limits);

}  // namespace vx
