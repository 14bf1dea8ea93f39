#include "processing/smear.h"

#include <algorithm>
#include <vector>

namespace vx {

namespace {

// Rows can only move up by 255 / divisor, so only that many rows above the
// current one can still change: they are kept here and written once each
// when they leave that reach, instead of being read and written again for
// every pixel that moves.
class SmearRows {
 public:
  SmearRows(AreaLines& area, int samples, int reach)
      : area_(area),
        width_(static_cast<std::size_t>(samples)),
        slots_(reach + 2),
        levels_(static_cast<std::size_t>(slots_) * width_),
        held_(static_cast<std::size_t>(slots_), -1) {}

  std::span<std::uint8_t> row(int r) {
    const auto index = static_cast<std::size_t>(r % slots_);
    std::span<std::uint8_t> levels(levels_.data() + index * width_, width_);
    if (held_[index] != r) {
      if (held_[index] >= 0) area_.write(held_[index], levels);
      area_.read(r, levels);
      held_[index] = r;
    }
    return levels;
  }

  void write_all() {
    for (int index = 0; index < slots_; ++index) {
      const int r = held_[static_cast<std::size_t>(index)];
      if (r >= 0) area_.write(r, row(r));
    }
  }

 private:
  AreaLines& area_;
  std::size_t width_ = 0;
  int slots_ = 0;
  std::vector<std::uint8_t> levels_;
  std::vector<int> held_;  // the row each slot holds, -1 for none
};

}  // namespace

bool smear_area(AreaLines& area, int rows, int samples, int divisor) {
  if (rows < 2 || samples < 2) return true;
  divisor = std::max(divisor, 1);
  SmearRows kept(area, samples, 255 / divisor);
  std::vector<std::uint8_t> line(static_cast<std::size_t>(samples));
  bool finished = true;
  for (int i = 0; i < rows; ++i) {
    if (area.stop_requested()) {
      finished = false;
      break;
    }
    std::span<const std::uint8_t> current = kept.row(i);
    std::copy(current.begin(), current.end(), line.begin());
    // Neighbours mostly share a target row: look it up only when it changes.
    int target_row = -1;
    std::uint8_t* target = nullptr;
    for (std::size_t j = 0; j + 1 < line.size(); ++j) {
      const int row = std::max(i - line[j] / divisor, 1);
      if (row != target_row) {
        target = kept.row(row).data();
        target_row = row;
      }
      target[j] = line[j];
    }
  }
  kept.write_all();
  return finished;
}

}  // namespace vx
