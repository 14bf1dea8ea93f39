/*
 * Produces the successive palettes of colour cycling. Each call of step changes the working copy
 * in place and returns a reference to it, so a step builds on the one before and the caller loads
 * the result before asking for the next. The starting palette is kept aside for the mode that
 * returns to it.
 */
#include "palette/palette_cycle.h"

#include <algorithm>
#include <utility>

#include "palette/palettes.h"

namespace vx {

namespace {

// Averages the value with a random number below n: 200 and 1000 with n = 256 give (200 + 1000 %
// 256) / 2 = 216. As n is at most 256, the result fits a byte.
std::uint8_t halfway_to(std::uint8_t value, int random, int n) {
  return static_cast<std::uint8_t>((value + random % n) / 2);
}

}  // namespace

// n_ is held to at least 1 because step takes remainders by it.
PaletteCycler::PaletteCycler(CycleMode mode, const PaletteColours& start, int colours,
                             std::uint32_t seed)
    : mode_(mode), start_(start), copy_(start), n_(std::clamp(colours, 1, 256)), random_(seed) {}

// Moves the first entry of the range to its end: A B C becomes B C A. An empty range must return
// early, as begin + 1 would lie outside it.
void PaletteCycler::rotate_left(int first, int count) {
  if (count <= 0) return;
  auto begin = copy_.begin() + first;
  std::rotate(begin, begin + 1, begin + count);
}

void PaletteCycler::rotate_right(int first, int count) {
  if (count <= 0) return;
  auto begin = copy_.begin() + first;
  std::rotate(begin, begin + count - 1, begin + count);
}

const PaletteColours& PaletteCycler::step() {
  ++steps_;
  const int n = n_;
  switch (mode_) {
    case CycleMode::kBlink:
      reverse_palette(copy_, n);
      break;
    case CycleMode::kBlinkFourTimes: {
      // Entries a quarter apart change places in a ring: with n = 16, entry 0 takes the colour of
      // 4, 4 of 8, 8 of 12 and 12 of 0, so four steps restore the palette. Below four colours
      // nothing moves.
      const int quarter = n / 4;
      for (int k = 0; k < quarter; ++k) {
        auto at = [&](int j) -> Rgb& { return copy_[static_cast<std::size_t>(k + j * quarter)]; };
        const Rgb first = at(0);
        at(0) = at(1);
        at(1) = at(2);
        at(2) = at(3);
        at(3) = first;
      }
      break;
    }
    case CycleMode::kRotateLeft:
      rotate_left(0, n);
      break;
    case CycleMode::kRotateRight:
      rotate_right(0, n);
      break;
    case CycleMode::kRotateRandom:
      // Every 2n steps the colours from before cycling come back for a step.
      if (steps_ % (2 * n) == 0) {
        copy_ = start_;
        break;
      }
      rotate_left(0, n);
      {
        Rgb& last = copy_[static_cast<std::size_t>(n - 1)];
        last.red = static_cast<std::uint8_t>(random_.next() % n);
        last.green = static_cast<std::uint8_t>(random_.next() % n);
        last.blue = static_cast<std::uint8_t>(random_.next() % n);
      }
      break;
    case CycleMode::kRandom:
      for (int k = 0; k < n; ++k) {
        Rgb& c = copy_[static_cast<std::size_t>(k)];
        // The draws go red, blue, green; another order would give other colours for the same seed.
        c.red = halfway_to(c.red, random_.next(), n);
        c.blue = halfway_to(c.blue, random_.next(), n);
        c.green = halfway_to(c.green, random_.next(), n);
      }
      break;
    case CycleMode::kDoubleRotate:
      // The halves turn in opposite directions, and an odd n gives the upper one the extra entry:
      // for n = 5, entries 2 to 4 go left and 0 to 1 right.
      rotate_left(n / 2, n - n / 2);
      rotate_right(0, n / 2);
      break;
    case CycleMode::kRandomSwap: {
      const int a = random_.next() % n;
      const int b = random_.next() % n;
      std::swap(copy_[static_cast<std::size_t>(a)], copy_[static_cast<std::size_t>(b)]);
      break;
    }
  }
  return copy_;
}

int PaletteCycler::wait_ms(bool fast) const {
  if (mode_ == CycleMode::kRotateLeft || mode_ == CycleMode::kRotateRight) return fast ? 50 : 300;
  return fast ? 100 : 300;
}

// The sum is cut to whole seconds, so with TIME 3 a sum just below 3 counts as 2 and one more step
// follows.
bool cycle_time_over(double elapsed_seconds, int seconds) {
  return static_cast<long long>(elapsed_seconds) >= seconds;
}

}  // namespace vx
