#pragma once
// Colour cycling: one step of each of the eight modes on a working copy.

#include <cstdint>

#include "platform/host.h"

namespace vx {

inline constexpr int kCycleModeCount = 8;

enum class CycleMode {
  kBlink = 0,
  kBlinkFourTimes = 1,
  kRotateLeft = 2,
  kRotateRight = 3,
  kRotateRandom = 4,
  kRandom = 5,
  kDoubleRotate = 6,
  kRandomSwap = 7,
};

// The pseudo-random sequence of the cycling modes: the classic linear
// congruential generator, numbers 0 … 32767.
class CycleRandom {
 public:
  explicit CycleRandom(std::uint32_t seed) : state_(seed) {}
  int next() {
    state_ = state_ * 214013u + 2531011u;
    return static_cast<int>((state_ >> 16) & 0x7FFFu);
  }

 private:
  std::uint32_t state_ = 1;
};

class PaletteCycler {
 public:
  // `start` is the palette from before cycling; `colours` entries take part.
  PaletteCycler(CycleMode mode, const PaletteColours& start, int colours, std::uint32_t seed);

  // The palette to load for the next step.
  const PaletteColours& step();

  // Milliseconds between steps, and the time each step counts towards TIME.
  [[nodiscard]] int wait_ms(bool fast) const;
  [[nodiscard]] static double counted_seconds(bool fast) { return fast ? 0.06 : 0.3; }

 private:
  void rotate_left(int first, int count);
  void rotate_right(int first, int count);

  CycleMode mode_ = CycleMode::kBlink;
  PaletteColours start_{};
  PaletteColours copy_{};
  int n_ = 0;
  long long steps_ = 0;
  CycleRandom random_;
};

// Each step adds its counted time to a running sum (a double, so ten steps
// of 0.3 stay just below 3); cycling stops once the sum's whole seconds reach
// the TIME value.
[[nodiscard]] bool cycle_time_over(double elapsed_seconds, int seconds);

}  // namespace vx
