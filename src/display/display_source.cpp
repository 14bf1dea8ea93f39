#include "display/display_source.h"

#include <cstdio>
#include <string>

#include "command/batch_commands.h"
#include "command/program.h"
#include "command/program_state.h"
#include "imagefile/image_units.h"

namespace vx {

namespace {

// Reduced browse mosaics name their full-resolution tiles by this pattern.
constexpr char kTiledSource[] = "FFXX.LBL";
constexpr std::int32_t kTileSamples = 128;
constexpr std::int32_t kTilesPerRow = 8;
constexpr int kTiledSourceFactor = 8;
constexpr std::size_t kTileSuffixLength = 10;

// The tile under the cursor; the cursor moves to its place within the tile.
std::string tile_name(Program& p) {
  Cursor& c = p.cursor;
  std::int32_t tile =
      (c.image_line / kTileSamples) * kTilesPerRow + c.image_sample / kTileSamples + 1;
  c.image_line %= kTileSamples;
  c.image_sample %= kTileSamples;
  char number[16];
  std::snprintf(number, sizeof number, "%2d", static_cast<int>(tile));
  if (number[0] == ' ') number[0] = '0';
  const std::string& current = p.units.current_file;
  std::string stem = current.size() > kTileSuffixLength
                         ? current.substr(0, current.size() - kTileSuffixLength)
                         : "";
  return stem + "FF" + number + ".LBL";
}

}  // namespace

void display_source(Program& p) {
  std::string source = p.units.descriptor.source_file;
  if (source.empty()) {
    p.messages.print_on(MessageLine::kTop, "No source file specified in label");
    return;
  }
  // Locked from here until its batch level ends: another run doing the same
  // at the same time writes and runs a file of its own.
  OwnedFile file = p.state.browse_working_file.open(p.state.browse_file, "w+");
  if (!file) {
    p.messages.print_on(MessageLine::kTop, "File can not be opened. Use SET BROWSE filename");
    return;
  }
  int factor = p.units.descriptor.sampling_factor;
  if (source == kTiledSource) {
    source = tile_name(p);
    factor = kTiledSourceFactor;
  }
  p.view.source_factor = factor;
  std::int64_t sl =
      std::max<std::int64_t>(std::int64_t{p.cursor.image_line} * factor - p.device.lines() / 2, 1);
  std::int64_t ss = std::max<std::int64_t>(
      std::int64_t{p.cursor.image_sample} * factor - p.device.samples() / 2, 1);
  std::fprintf(file.get(), "file %s \n", source.c_str());
  std::fprintf(file.get(), "disp sl %lld ss %lld\n", static_cast<long long>(sl),
               static_cast<long long>(ss));
  p.cursor.image_line *= factor;
  p.cursor.image_sample *= factor;
  std::fflush(file.get());
  std::rewind(file.get());
  p.device.erase(0);
  p.messages.forget_widths();
  p.replace_command_line("BATCH " + p.state.browse_working_file.name());
  run_batch_file(p, std::move(file));
}

}  // namespace vx
