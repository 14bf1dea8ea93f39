#include <algorithm>
#include <span>
#include <vector>

#include "command/keywords.h"
#include "command/program.h"
#include "platform/key_press.h"
#include "processing/operation_area.h"
#include "processing/processing_commands.h"
#include "processing/rotation.h"
#include "support/allocator.h"

namespace vx {

namespace {

constexpr int kHalfTurn = 180;

std::span<std::uint8_t> row_of(Block& block, const ImageWindow& rect, int row) {
  const auto width = static_cast<std::size_t>(rect.samples);
  return {block.data() + static_cast<std::size_t>(row) * width, width};
}

// The unturned picture of the area, as the refresh buffer holds it.
Block refresh_copy(Program& p, const ImageWindow& area) {
  const std::size_t bytes =
      static_cast<std::size_t>(area.lines) * static_cast<std::size_t>(area.samples);
  Block block = take_block_or_stop(p.allocator, bytes, "VANTIX", __LINE__,
                                   "Not enough memory for pixel buffer.\n");
  std::fill(block.data(), block.data() + bytes, std::uint8_t{0});
  for (int row = 0; row < area.lines; ++row)
    p.refresh.fetch_run(row_of(block, area, row), area.first_line + row, area.first_sample);
  return block;
}

// Upside down and mirrored: line f goes to the line as far from the bottom.
// False when a key stopped it.
bool half_turn(Program& p, const ImageWindow& area, Block& source) {
  std::vector<std::uint8_t> out(static_cast<std::size_t>(area.samples));
  for (int row = 0; row < area.lines; ++row) {
    if (key_stops_command(p.host)) return false;
    std::span<const std::uint8_t> from = row_of(source, area, row);
    std::reverse_copy(from.begin(), from.end(), out.begin());
    p.device.write_run(out, static_cast<int>(area.last_line() - row), area.first_sample);
  }
  return true;
}

// Every output line inside the bounds from the turned source; what no source
// pixel covers is 0, or with NOFILL what the refresh buffer has there.
bool turn(Program& p, const Rotation& rotation, const ImageWindow& bounds, Block& source,
          bool keep_uncovered) {
  std::vector<std::uint8_t> out(static_cast<std::size_t>(bounds.samples));
  for (int line = bounds.first_line; line <= bounds.last_line(); ++line) {
    if (key_stops_command(p.host)) return false;
    if (keep_uncovered)
      p.refresh.fetch_run(out, line, bounds.first_sample);
    else
      std::fill(out.begin(), out.end(), std::uint8_t{0});
    rotation.turn_line({source.data(), source.size()}, p.device.samples(), line,
                       bounds.first_sample, out);
    p.device.write_run(out, line, bounds.first_sample);
  }
  return true;
}

// The refresh buffer takes what the screen now shows in the bounds.
void keep_turned(Program& p, const ImageWindow& bounds) {
  std::vector<std::uint8_t> levels(static_cast<std::size_t>(bounds.samples));
  for (int line = bounds.first_line; line <= bounds.last_line(); ++line) {
    p.device.read_run(levels, line, bounds.first_sample);
    p.refresh.store_run(levels, line, bounds.first_sample);
  }
}

}  // namespace

// ROTATE angle [SCReen] [CLIp] [NOFill]
void rotate_command(Program& p) {
  const std::string& line = p.command_line;
  const int angle = get_integer(line, "ROT", 0).value;
  if (angle == 0 || angle == 360) return;
  if (angle < 0 || angle > 360) {
    p.messages.print_on(MessageLine::kTop, "Angle of rotation must be between 0 and 360");
    return;
  }
  if (!p.refresh.active()) {
    p.messages.print_on(MessageLine::kTop, "Refresh Buffer must be turned on to do rotations");
    return;
  }
  const ImageWindow area = operation_area(p);
  if (area.empty()) return;
  Block source = refresh_copy(p, area);
  if (angle == kHalfTurn) {
    if (half_turn(p, area, source)) keep_turned(p, area);
    return;
  }
  const Rotation rotation(angle, area);
  const ImageWindow bounds = keyword_present(line, "CLI")
                                 ? area
                                 : rotation.turned_bounds(p.device.lines(), p.device.samples());
  if (!turn(p, rotation, bounds, source, keyword_present(line, "NOF"))) return;
  ImageWindow& shown = p.view.area;
  shown.first_line = bounds.first_line;
  shown.first_sample = bounds.first_sample;
  shown.lines = bounds.lines;
  shown.samples = bounds.samples;
  keep_turned(p, bounds);
}

}  // namespace vx
