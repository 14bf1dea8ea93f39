#include "command/keywords.h"
#include "command/program.h"
#include "display/grey_ramp.h"
#include "display/screen_commands.h"

namespace vx {

namespace {

// The first key when it is on the line, else the second, with the same default.
int first_of(const std::string& line, const char* key, const char* other, int fallback) {
  Keyword<std::int16_t> k = get_integer(line, key, static_cast<std::int16_t>(fallback));
  if (!k.present()) k = get_integer(line, other, static_cast<std::int16_t>(fallback));
  return k.value;
}

}  // namespace

// STRETCH [LOW|DNLOW n] [HIGH|DNHIGH n]
void stretch_command(Program& p) {
  const int colours = p.device.colours();
  int low = first_of(p.command_line, "LO", "DNL", 0);
  int high = first_of(p.command_line, "HI", "DNH", colours - 1);
  PaletteColours ramp = grey_ramp(p.device.palette_in_force(), colours, ramp_limits(low, high, colours));
  p.device.load_palette(ramp);
}

}  // namespace vx
