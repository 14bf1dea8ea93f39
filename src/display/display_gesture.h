#pragma once
// The DISPLAY line a pointer gesture at the prompt stands for: the wheel
// zooms in or out about the pointer, a drag with the left button pans.

#include <string>

#include "display/display_state.h"
#include "platform/host.h"

namespace vx {

// Zoom factors the wheel goes up to.
inline constexpr int kMostWheelZoom = 16;

// "DISPLAY ZOOM 2 SL 151 SS 37" and the like, worked out from the last
// display; empty when the gesture changes nothing (the wheel at its last
// factor, a drag that cannot move the picture further) or nothing is shown.
[[nodiscard]] std::string display_line_for(const PointerGesture& gesture, const DisplayState& view,
                                           int screen_lines, int screen_samples);

}  // namespace vx
