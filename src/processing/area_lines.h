#pragma once
// The lines of the operation area as the processing operations see them:
// rows counted from 0 at the area's first line, each row the area's samples.

#include <cstdint>
#include <span>

namespace vx {

class AreaLines {
 public:
  virtual ~AreaLines() = default;
  // The levels of a row (levels.size() samples from the area's first sample).
  virtual void read(int row, std::span<std::uint8_t> levels) = 0;
  // Writes a row to the screen, and to the refresh copy when it is kept.
  virtual void write(int row, std::span<const std::uint8_t> levels) = 0;
  // Asked before each output row: true ends the operation there.
  [[nodiscard]] virtual bool stop_requested() = 0;
};

// Reads every row, lets change() alter its levels and writes it back; a stop
// request before a row ends the pass. Returns false when stopped.
template <typename Change>
bool for_each_row(AreaLines& area, int rows, std::span<std::uint8_t> levels, Change change) {
  for (int row = 0; row < rows; ++row) {
    if (area.stop_requested()) return false;
    area.read(row, levels);
    change(row, levels);
    area.write(row, levels);
  }
  return true;
}

}  // namespace vx
