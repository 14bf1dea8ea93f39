#pragma once
// The front ends' own copy of the last screen shown: the levels and the
// palette they are drawn through, safe to use after the program moved on.

#include <cstdint>
#include <vector>

#include "platform/host.h"

namespace vx {

class KeptFrame {
 public:
  // Copies the frame; one whose levels do not cover width x height is ignored.
  void keep(const Frame& frame);
  // A new graphics mode starts with a black screen.
  void clear() {
    levels_.clear();
    width_ = 0;
    height_ = 0;
  }
  [[nodiscard]] Frame view() const;
  [[nodiscard]] bool empty() const { return levels_.empty(); }

 private:
  std::vector<std::uint8_t> levels_;
  int width_ = 0;
  int height_ = 0;
  PaletteColours palette_{};
};

}  // namespace vx
