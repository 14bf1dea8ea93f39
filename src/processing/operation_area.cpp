#include "processing/operation_area.h"

#include <algorithm>
#include <vector>

#include "command/keywords.h"
#include "command/program.h"
#include "platform/key_press.h"

namespace vx {

namespace {

// One side of a rectangle cut to 1 … limit.
void clip(int& first, int& count, int limit) {
  const long long last = std::min<long long>(static_cast<long long>(first) + count - 1, limit);
  first = std::max(first, 1);
  count = static_cast<int>(std::max<long long>(last - first + 1, 0));
}

}  // namespace

ScreenRect operation_area(const Program& p) {
  const Device& d = p.device;
  if (keyword_present(p.command_line, "SCR")) return {1, 1, d.lines(), d.samples()};
  const ImageWindow& shown = p.view.area;
  ScreenRect area{shown.first_line, shown.first_sample, shown.lines, shown.samples};
  clip(area.first_line, area.lines, d.lines());
  clip(area.first_sample, area.samples, d.samples());
  return area;
}

void ScreenAreaLines::read(int row, std::span<std::uint8_t> levels) {
  read_screen_run(p_.device, p_.refresh, levels, area_.first_line + row, area_.first_sample);
}

void ScreenAreaLines::write(int row, std::span<const std::uint8_t> levels) {
  write_screen_run(p_.device, p_.refresh, levels, area_.first_line + row, area_.first_sample);
}

bool ScreenAreaLines::stop_requested() { return key_stops_command(p_.host); }

void apply_table_to_area(Program& p, const LevelTable& table) {
  const ScreenRect area = operation_area(p);
  if (area.lines <= 0 || area.samples <= 0) return;
  ScreenAreaLines rows(p, area);
  std::vector<std::uint8_t> levels(static_cast<std::size_t>(area.samples));
  for_each_row(rows, area.lines, levels,
               [&](int, std::span<std::uint8_t> row) { apply_level_table(table, row); });
}

}  // namespace vx
