#pragma once
// What the last DISPLAY showed, and the screen area the processing commands use.

namespace vx {

struct DisplayState {
  int dn_low = 0;
  int dn_high = 255;
};

}  // namespace vx
