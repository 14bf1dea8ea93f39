/*
 * Picks the rectangle a processing command works on and moves its rows to and from the screen.
 * ScreenAreaLines turns rows counted from 0 into screen lines, so the operations need not know
 * where the area lies. apply_table_to_area joins the two for the level tables, reusing one row
 * buffer throughout.
 */
#include "processing/operation_area.h"

#include <vector>

#include "command/keywords.h"
#include "command/program.h"
#include "platform/key_press.h"

namespace vx {

ImageWindow operation_area(const Program& p) {
  const Device& d = p.device;
  if (keyword_present(p.command_line, "SCR")) return ImageWindow::whole(d.lines(), d.samples());
  return p.view.area.clipped_to(d.lines(), d.samples());
}

void ScreenAreaLines::read(int row, std::span<std::uint8_t> levels) {
  read_screen_run(p_.device, p_.refresh, levels, area_.first_line + row, area_.first_sample);
}

void ScreenAreaLines::write(int row, std::span<const std::uint8_t> levels) {
  write_screen_run(p_.device, p_.refresh, levels, area_.first_line + row, area_.first_sample);
}

bool ScreenAreaLines::stop_requested() { return key_stops_command(p_.host); }

void apply_table_to_area(Program& p, const LevelTable& table) {
  const ImageWindow area = operation_area(p);
  // An empty area ends the command before any row is touched.
  if (area.empty()) return;
  ScreenAreaLines rows(p, area);
  std::vector<std::uint8_t> levels(static_cast<std::size_t>(area.samples));
  for_each_row(rows, area.lines, levels,
               [&](int, std::span<std::uint8_t> row) { apply_level_table(table, row); });
}

}  // namespace vx
