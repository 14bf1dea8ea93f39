#pragma once
// The screen rectangle the processing commands work on, and its rows as the
// processing operations read and write them.

#include <string_view>

#include "processing/area_lines.h"
#include "processing/level_table.h"
#include "processing/rotation.h"

namespace vx {

struct Program;

// The displayed area, or the whole screen when SCR is on the line; always
// cut to the screen, so no row or sample lies off it.
[[nodiscard]] ImageWindow operation_area(const Program& p);

// Rows are read back from the refresh copy when it is in memory (else from
// the screen) and written to the screen and the refresh copy. A key pressed
// meanwhile stops the operation before its next row.
// Every level of the operation area through the table, row by row.
void apply_table_to_area(Program& p, const LevelTable& table);

class ScreenAreaLines : public AreaLines {
 public:
  ScreenAreaLines(Program& p, const ImageWindow& area) : p_(p), area_(area) {}
  void read(int row, std::span<std::uint8_t> levels) override;
  void write(int row, std::span<const std::uint8_t> levels) override;
  [[nodiscard]] bool stop_requested() override;

 private:
  Program& p_;
  ImageWindow area_;
};

}  // namespace vx
