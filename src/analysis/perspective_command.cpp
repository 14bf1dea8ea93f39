#include <algorithm>
#include <optional>

#include "analysis/analysis_commands.h"
#include "analysis/curve.h"
#include "analysis/perspective.h"
#include "analysis/spectral_column.h"
#include "analysis/typed_limits.h"
#include "command/keywords.h"
#include "command/program.h"
#include "display/refresh_buffer.h"
#include "platform/key_press.h"
#include "processing/image_source.h"

namespace vx {

namespace {

constexpr char kNoMemory[] = "Not enough memory to run program";
constexpr char kModule[] = "PLOT";

struct PerspectiveRequest {
  bool screen = false;  // SCR: the levels on the screen
  std::int32_t first_line = 1;
  TypedLimits limits;
};

// Where the curves come from: lines of the image, or of the screen.
struct Rows {
  std::int32_t lines = 0;
  std::int32_t samples = 0;
  std::int32_t bits = 8;
};

PerspectiveRequest read_request(const std::string& line, std::int32_t lines) {
  PerspectiveRequest r;
  r.screen = keyword_present(line, "SCR");
  r.first_line = get_long(line, "SL", 1).value;
  if (r.first_line < 1 || r.first_line > lines) r.first_line = 1;
  r.limits = read_typed_limits(line);
  return r;
}

// Without an image, or with one wider than the screen, a screen line is taken whole.
Rows rows_of(const Program& p, bool screen) {
  const bool image = p.units.image_open;
  const UnitDescriptor& unit = p.units.unit[0];
  Rows rows{image ? unit.lines : p.device.lines(), image ? unit.samples : p.device.samples(),
            image ? unit.sample_bits : 8};
  if (screen) {
    rows.bits = 8;
    if (!image || rows.samples > p.device.samples()) rows.samples = p.device.samples();
  }
  return rows;
}

class PerspectiveDrawing {
 public:
  PerspectiveDrawing(Program& p, const PerspectiveRequest& r, Rows rows)
      : p_(p), request_(r), rows_(rows) {
    style_.level = kLevelByValue;
    style_.symbol = ".";
  }

  // False when the memory for a line cannot be had (shown).
  bool take_memory() {
    const auto count = static_cast<std::size_t>(rows_.samples);
    bytes_ = Block(p_.allocator, count, kModule, __LINE__);
    if (rows_.bits > 8)
      values_ = Block(p_.allocator, count * sizeof(std::int32_t), kModule, __LINE__);
    if (bytes_ && (rows_.bits <= 8 || values_)) return true;
    p_.messages.print_on(MessageLine::kTop, kNoMemory);
    return false;
  }

  // The k-th curve; false after a read error (shown).
  bool draw(ImageSource* source, int k) {
    const PlotFrame frame = perspective_frame(screen(), rows_.samples, k);
    const auto count = static_cast<std::size_t>(rows_.samples);
    std::span<std::uint8_t> levels{bytes_.data(), count};
    if (request_.screen) {
      read_screen_run(p_.device, p_.refresh, levels, k + 1, 1);
      // The screen's own levels fill the height, on screens of 16 levels too.
      draw_level_curve(p_.device, frame, levels, {0, p_.device.highest_level()}, style_);
      return true;
    }
    const SampleRun run{request_.first_line + k, 1, rows_.samples, 1};
    if (rows_.bits == 8) {
      if (failed(source->read(run, levels))) return false;
      draw_level_curve(p_.device, frame, levels, kLevelRange, style_);
    } else if (rows_.bits == 16 || rows_.bits == 32) {
      std::span<std::int32_t> values{static_cast<std::int32_t*>(static_cast<void*>(values_.data())),
                                     count};
      if (failed(source->read(run, values))) return false;
      draw_value_curve(p_.device, frame, values, request_.limits.or_else(perspective_range(values)),
                       style_);
    }
    return true;
  }

  [[nodiscard]] PerspectiveScreen screen() const {
    return {p_.device.lines(), p_.device.samples()};
  }

 private:
  bool failed(const std::string& message) {
    if (message.empty()) return false;
    p_.messages.print_on(MessageLine::kTop, message);
    return true;
  }

  Program& p_;
  const PerspectiveRequest& request_;
  Rows rows_;
  CurveStyle style_;
  Block bytes_;
  Block values_;
};

void draw_stack(Program& p, const PerspectiveRequest& r, Rows rows) {
  std::optional<ImageSource> source;
  if (!r.screen) {
    source = ImageSource::of_image(p.units, {&p.allocator, kModule, kNoMemory});
    std::string message = source->past_end_of_file({rows.lines, 1, rows.samples, 1});
    if (!message.empty()) return p.messages.print_on(MessageLine::kTop, message);
  }
  PerspectiveDrawing drawing(p, r, rows);
  if (rows.samples < 1 || !drawing.take_memory()) return;
  for (int k = 0; perspective_has_room(drawing.screen(), k) && r.first_line + k < rows.lines; ++k) {
    if (!drawing.draw(source ? &*source : nullptr, k)) return;
    if (key_stops_command(p.host)) {
      p.batch.abort_request = true;  // a running batch file stops too
      return;
    }
  }
}

}  // namespace

// PERSPECTIVE [SL n] [MIN n] [MAX n] [SCR]
void perspective_command(Program& p) {
  p.device.erase(0);
  p.messages.forget_widths();
  const bool screen = keyword_present(p.command_line, "SCR");
  if (!screen && !p.units.image_open) {
    p.messages.print_on(MessageLine::kTop, "Use the 'FILE fname' command to select image first");
    return;
  }
  if (p.units.image_open) turn_spectral_column(p.units);
  const Rows rows = rows_of(p, screen);
  draw_stack(p, read_request(p.command_line, rows.lines), rows);
  if (p.refresh.active()) p.refresh.capture_screen(p.device);
  p.messages.set_position(p.device.text_sizes().normal + 5, 1);
}

}  // namespace vx
