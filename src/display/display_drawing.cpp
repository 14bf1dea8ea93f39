#include "display/display_drawing.h"

#include <span>

#include "command/command_loop.h"
#include "command/program.h"
#include "display/cursor.h"
#include "display/display_reading.h"
#include "display/refresh_buffer.h"
#include "imagefile/image_units.h"
#include "platform/key_press.h"

namespace vx {

namespace {

constexpr std::int64_t kFrameUs = 16000;

// One image line read and turned into the run of levels written to the screen.
class LineMapper {
 public:
  LineMapper(Program& p, const DisplayWindow& w, const LevelMapping& m)
      : p_(p),
        w_(w),
        m_(m),
        bits_(p.units.unit[0].sample_bits),
        samples_(take_display_block(p, sample_buffer_bytes(), __LINE__)),
        levels_(take_display_block(p, static_cast<std::size_t>(w.samples_used), __LINE__)) {}

  [[nodiscard]] std::string map(std::int32_t image_line) {
    std::size_t count = static_cast<std::size_t>(w_.zoom > 1 ? w_.samples : w_.samples_used);
    std::span<std::uint8_t> out = levels().first(count);
    std::string message;
    if (bits_ == 8) {
      std::span<std::uint8_t> bytes(samples_.data(), static_cast<std::size_t>(w_.samples));
      message = read_image_bytes(p_, image_line, w_.start_sample, bytes);
      if (message.empty()) map_bytes(m_, bytes, w_.subsample, out);
    } else {
      std::span<std::int32_t> values(
          static_cast<std::int32_t*>(static_cast<void*>(samples_.data())),
          static_cast<std::size_t>(w_.samples));
      message = read_line_values(p_.units, 0, image_line, w_.start_sample, w_.samples, values);
      if (message.empty()) map_values(m_, values, w_.subsample, out);
    }
    if (message.empty()) zoom_levels(levels(), w_.zoom);
    return message;
  }

  [[nodiscard]] std::span<std::uint8_t> levels() {
    return {levels_.data(), static_cast<std::size_t>(w_.samples_used)};
  }

 private:
  [[nodiscard]] std::size_t sample_buffer_bytes() const {
    std::size_t per_sample = bits_ == 8 ? 1 : sizeof(std::int32_t);
    return static_cast<std::size_t>(w_.samples) * per_sample;
  }

  Program& p_;
  const DisplayWindow& w_;
  const LevelMapping& m_;
  std::int32_t bits_;
  Block samples_;
  Block levels_;
};

// A key waiting stops the drawing; Ctrl-Q lets it go on.
bool stop_requested(Program& p) {
  if (!key_stops_command(p.host)) return false;
  p.batch.abort_request = true;
  return true;
}

}  // namespace

bool draw_display_window(Program& p, const DisplayWindow& w, const LevelMapping& m, bool flip) {
  if (w.lines_used <= 0 || w.samples_used <= 0) return true;
  LineMapper mapper(p, w, m);
  const int rows_per_line = w.zoom;
  const int image_lines = w.lines_used / rows_per_line;
  std::int64_t last_present_us = p.host.clock_us();
  for (int k = 0; k < image_lines; ++k) {
    std::int32_t image_line = w.start_line + k * w.subsample;
    if (report_if_not_empty(p, mapper.map(image_line))) return false;
    int block = flip ? image_lines - 1 - k : k;
    for (int row = 0; row < rows_per_line; ++row) {
      write_screen_run(p.device, p.refresh, mapper.levels(),
                       w.screen_line + block * rows_per_line + row, w.screen_sample);
      if (stop_requested(p)) return true;
    }
    if (std::int64_t now = p.host.clock_us(); now - last_present_us >= kFrameUs) {
      p.present();
      last_present_us = now;
    }
  }
  return true;
}

}  // namespace vx
