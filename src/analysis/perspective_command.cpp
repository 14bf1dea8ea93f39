#include <algorithm>
#include <optional>

#include "analysis/analysis_commands.h"
#include "analysis/curve.h"
#include "analysis/perspective.h"
#include "analysis/plot_reading.h"
#include "analysis/spectral_column.h"
#include "analysis/typed_limits.h"
#include "command/keywords.h"
#include "command/program.h"
#include "display/refresh_buffer.h"
#include "platform/key_press.h"
#include "processing/image_source.h"

namespace vx {

namespace {

struct PerspectiveRequest {
  std::int32_t first_line = 1;
  TypedLimits limits;
};

// How a row's values are read and scaled.
enum class RowValues {
  kLevels,  // bytes over 0 to 255: 8-bit images and the screen
  kWhole,   // 32-bit numbers: 16- and 32-bit images
  kReal,    // doubles: reals, unsigned 32-bit and blank-marked samples
  kNone,    // other sample sizes: nothing drawn
};

// Where the curves come from: lines of the image, or of the screen.
struct Rows {
  std::int32_t lines = 0;
  std::int32_t samples = 0;
  RowValues values = RowValues::kLevels;
};

PerspectiveRequest read_request(const std::string& line, const ImageSource* source,
                                std::int32_t lines) {
  PerspectiveRequest r;
  r.first_line = get_long(line, "SL", 1).value;
  if (r.first_line < 1 || r.first_line > lines) r.first_line = 1;
  // The screen's levels always take their fixed range.
  if (source) r.limits = read_typed_limits(line, *source);
  return r;
}

RowValues values_of(const Program& p, const ImageSource& source) {
  const std::int32_t bits = source.sample_bits();
  if (bits == 8) return RowValues::kLevels;
  if (plots_read_reals(p, source)) return RowValues::kReal;
  return bits == 16 || bits == 32 ? RowValues::kWhole : RowValues::kNone;
}

// Without an image, or with one wider than the screen, a screen line is taken whole.
Rows rows_of(const Program& p, const ImageSource* source) {
  const bool image = p.units.image_open;
  const UnitDescriptor& unit = p.units.unit[0];
  Rows rows{image ? unit.lines : p.device.lines(), image ? unit.samples : p.device.samples(),
            source ? values_of(p, *source) : RowValues::kLevels};
  if (!source && (!image || rows.samples > p.device.samples())) rows.samples = p.device.samples();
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
    bytes_ = Block(p_.allocator, count, kPlotModule, __LINE__);
    const std::size_t value_size =
        rows_.values == RowValues::kReal ? sizeof(double) : sizeof(std::int32_t);
    const bool levels = rows_.values == RowValues::kLevels;
    if (!levels) values_ = Block(p_.allocator, count * value_size, kPlotModule, __LINE__);
    if (bytes_ && (levels || values_)) return true;
    p_.messages.print_on(MessageLine::kTop, kPlotNoMemory);
    return false;
  }

  // The k-th curve, from the screen without a source; false after a read error (shown).
  bool draw(ImageSource* source, int k) {
    const PlotFrame frame = perspective_frame(screen(), rows_.samples, k);
    std::span<std::uint8_t> levels{bytes_.data(), count()};
    if (!source) {
      read_screen_run(p_.device, p_.refresh, levels, k + 1, 1);
      // The screen's own levels fill the height, on screens of 16 levels too.
      draw_level_curve(p_.device, frame, levels,
                       {0, static_cast<double>(p_.device.highest_level())}, style_);
      return true;
    }
    const SampleRun run{request_.first_line + k, 1, rows_.samples, 1};
    switch (rows_.values) {
      case RowValues::kLevels:
        if (read_failed(p_, source->read(run, levels))) return false;
        draw_level_curve(p_.device, frame, levels, kLevelRange, style_);
        return true;
      case RowValues::kWhole:
        return draw_values<std::int32_t>(*source, run, frame);
      case RowValues::kReal:
        return draw_values<double>(*source, run, frame);
      case RowValues::kNone:
        return true;
    }
    return true;
  }

  [[nodiscard]] PerspectiveScreen screen() const {
    return {p_.device.lines(), p_.device.samples()};
  }

 private:
  [[nodiscard]] std::size_t count() const { return static_cast<std::size_t>(rows_.samples); }

  template <typename T>
  bool draw_values(ImageSource& source, const SampleRun& run, const PlotFrame& frame) {
    std::span<T> values = values_in<T>(values_, count());
    if (read_failed(p_, source.read(run, values))) return false;
    draw_value_curve(p_.device, frame, values, request_.limits.or_else(own_range(source, values)),
                     style_);
    return true;
  }

  static ValueRange own_range(const ImageSource&, std::span<const std::int32_t> values) {
    return perspective_range(values);
  }
  // Whole numbers read as doubles keep the whole tenth.
  static ValueRange own_range(const ImageSource& source, std::span<const double> values) {
    return perspective_range(values, !source.real_samples());
  }

  Program& p_;
  const PerspectiveRequest& request_;
  Rows rows_;
  CurveStyle style_;
  Block bytes_;
  Block values_;
};

void draw_stack(Program& p, ImageSource* source) {
  const Rows rows = rows_of(p, source);
  const PerspectiveRequest r = read_request(p.command_line, source, rows.lines);
  if (source) {
    std::string message = source->past_end_of_file({rows.lines, 1, rows.samples, 1});
    if (read_failed(p, message)) return;
  }
  PerspectiveDrawing drawing(p, r, rows);
  if (rows.samples < 1 || !drawing.take_memory()) return;
  for (int k = 0; perspective_has_room(drawing.screen(), k) && r.first_line + k < rows.lines; ++k) {
    if (!drawing.draw(source, k)) return;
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
  std::optional<ImageSource> source;
  if (!screen) source = ImageSource::of_image(p.units, {&p.allocator, kPlotModule, kPlotNoMemory});
  draw_stack(p, source ? &*source : nullptr);
  if (p.refresh.active()) p.refresh.capture_screen(p.device);
  p.messages.set_position(p.device.text_sizes().normal + 5, 1);
}

}  // namespace vx
