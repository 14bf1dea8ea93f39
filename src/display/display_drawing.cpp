/*
 * Draws the fitted window one image line at a time. LineMapper reads a line, maps it to levels and
 * repeats them for the zoom; draw_display_window then writes that run to as many screen rows as
 * the zoom. The mapper reuses its buffers, so a run must be written out before the next call of
 * map.
 */
#include "display/display_drawing.h"

#include <span>

#include "command/command_loop.h"
#include "command/program.h"
#include "display/cursor.h"
#include "display/display_reading.h"
#include "display/refresh_buffer.h"
#include "platform/key_press.h"

namespace vx {

namespace {

constexpr std::int64_t kFrameUs = 16000;

// One image line read and turned into the run of levels written to the screen.
class LineMapper {
 public:
  // The value block is sized for doubles, so it holds 32-bit integers as well; sources whose
  // levels are bytes need none. samples_read() uses w_, which must therefore stay declared before
  // the blocks.
  LineMapper(Program& p, ImageSource& source, const DisplayWindow& w, const LevelMapping& m)
      : source_(source),
        w_(w),
        m_(m),
        levels_(take_display_block(p, static_cast<std::size_t>(w.screen.samples), __LINE__)),
        values_(source.levels_are_bytes()
                    ? Block()
                    : take_display_block(p, samples_read() * sizeof(double), __LINE__)) {}

  // Returns an empty string on success, otherwise the read error, and then levels() holds no
  // finished line.
  [[nodiscard]] std::string map(std::int32_t image_line) {
    SampleRun run{image_line, w_.image.first_sample, static_cast<std::int32_t>(samples_read()),
                  w_.image.subsample};
    // Only the front of the run is filled before the zoom: 600 screen samples at ZOOM 3 take 200
    // samples read.
    std::span<std::uint8_t> out = levels().first(samples_read());
    std::string message;
    if (!values_) {
      // The levels are computed in place, over the samples read.
      message = source_.read(run, out);
      if (message.empty()) map_bytes(m_, out, 1, out);
    } else if (source_.values_need_reals()) {
      std::span<double> values = values_as<double>();
      message = source_.read(run, values);
      if (message.empty()) map_reals(m_, values, 1, out);
    } else {
      std::span<std::int32_t> values = values_as<std::int32_t>();
      message = source_.read(run, values);
      if (message.empty()) map_values(m_, values, 1, out);
    }
    if (message.empty()) zoom_levels(levels(), w_.image.zoom);
    return message;
  }

  [[nodiscard]] std::span<std::uint8_t> levels() {
    return {levels_.data(), static_cast<std::size_t>(w_.screen.samples)};
  }

 private:
  template <typename T>
  [[nodiscard]] std::span<T> values_as() {
    return {static_cast<T*>(static_cast<void*>(values_.data())), samples_read()};
  }

  // Every subsample-th sample of the window's width, before the zoom repeats them.
  [[nodiscard]] std::size_t samples_read() const {
    return static_cast<std::size_t>(w_.screen.samples / w_.screen.zoom);
  }

  ImageSource& source_;
  const DisplayWindow& w_;
  const LevelMapping& m_;
  Block levels_;
  Block values_;
};

// A key waiting stops the drawing; Ctrl-Q lets it go on.
bool stop_requested(Program& p) {
  // Sets the same flag as Q at the selection prompt.
  if (!key_stops_command(p.host)) return false;
  p.batch.abort_request = true;
  return true;
}

}  // namespace

bool draw_display_window(Program& p, ImageSource& source, const DisplayWindow& w,
                         const LevelMapping& m, bool flip) {
  // An empty window counts as drawn, and leaves before any division by its zoom.
  if (w.screen.empty()) return true;
  LineMapper mapper(p, source, w, m);
  const int rows_per_line = w.screen.zoom;
  const int image_lines = w.screen.lines / rows_per_line;
  std::int64_t last_present_us = p.host.clock_us();
  for (int k = 0; k < image_lines; ++k) {
    std::int32_t image_line = w.image.first_line + k * w.image.subsample;
    if (report_if_not_empty(p, mapper.map(image_line))) return false;
    // Flipping reverses whole blocks of rows. With 100 image lines at ZOOM 2, the first goes to
    // block 99, which is rows 198 and 199 below the window's first.
    int block = flip ? image_lines - 1 - k : k;
    for (int row = 0; row < rows_per_line; ++row) {
      write_screen_run(p.device, p.refresh, mapper.levels(),
                       w.screen.first_line + block * rows_per_line + row, w.screen.first_sample);
      // Stopping is not a read error, so the result is true and the caller still presents what was
      // drawn.
      if (stop_requested(p)) return true;
    }
    // Presents at most once per kFrameUs, however fast lines arrive; the rows after the last one
    // are left to the caller's own present.
    if (std::int64_t now = p.host.clock_us(); now - last_present_us >= kFrameUs) {
      p.present();
      last_present_us = now;
    }
  }
  return true;
}

}  // namespace vx
