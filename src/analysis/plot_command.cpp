/*
 * Draws one image line as a curve, or the first two samples of successive lines as x and y when
 * the image is shaped like a table. The command settles the request once, picks doubles or 32-bit
 * integers as the value type, and passes both down through templates. Either plot reads its values
 * into memory, finds the ranges, draws axes and curve, and may enter the zoom dialogue, which
 * redraws from those same values without going back to the file. A failed read shows its message
 * and ends the plot early.
 */
#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include "analysis/analysis_commands.h"
#include "analysis/curve.h"
#include "analysis/plot_axes.h"
#include "analysis/plot_reading.h"
#include "analysis/plot_zoom.h"
#include "analysis/plot_zoom_dialogue.h"
#include "analysis/spectral_column.h"
#include "analysis/typed_limits.h"
#include "command/keywords.h"
#include "command/program.h"
#include "processing/image_source.h"

namespace vx {

namespace {

struct PlotRequest {
  std::int32_t line = 1;
  CurveStyle style;
  TypedLimits limits;
  bool overplot = false;
  bool zoom = false;
};

PlotRequest read_request(const Program& p, const ImageSource& source) {
  const std::string& line = p.command_line;
  PlotRequest r;
  r.overplot = keyword_present(line, "OVE");
  r.zoom = keyword_present(line, "ZOO");
  r.line = get_long(line, "LIN", 1).value;
  // Lines count from 1, and a line outside the image falls back to the first without a message.
  if (r.line < 1 || r.line > source.lines()) r.line = 1;
  const int brightest = p.device.highest_level();
  r.style.level = get_long(line, "COL", brightest).value;
  // Levels the screen does not have are no colour: the curve keeps the brightest.
  if (r.style.level < kLevelByValue || r.style.level > brightest) r.style.level = brightest;
  r.style.symbol = get_typed_text(line, p.typed_line, "SYM", "").value;
  r.limits = read_typed_limits(line, source);
  return r;
}

// Cuts toward zero, so 2.7 gives 2 and -2.7 gives -2. The clamp comes first because converting a
// double too large for long long is undefined.
long long truncated(double v) {
  constexpr double kLimit = 1e15;
  return static_cast<long long>(std::clamp(v, -kLimit, kLimit));
}

// The wavelengths under the ends of a plot of count samples from first on.
AxisLabels line_labels(const ImageDescriptor& label, ValueRange values, IndexRange shown,
                       bool whole) {
  const double start = label.start_wavelength;
  const double step = label.wavelength_interval;
  AxisLabels labels{values, 0, 0, label.wavelength_unit};
  // The two cases cut at different points: with start 400.6, step 0.5 and 101 samples the whole
  // plot ends at 400 + 50 = 450, while the other branch would show 451 for the same samples.
  if (whole) {
    labels.first_x = truncated(start);
    labels.last_x = labels.first_x + truncated(step * static_cast<double>(shown.count));
  } else {
    labels.first_x = truncated(start + step * static_cast<double>(shown.first));
    labels.last_x = truncated(start + step * static_cast<double>(shown.first + shown.count));
  }
  return labels;
}

// Values of T: 32-bit numbers, or doubles for the images whose values need them.
template <typename T>
Block value_block(Program& p, std::int64_t count) {
  return take_block_or_stop(p.allocator, static_cast<std::size_t>(count) * sizeof(T), kPlotModule,
                            __LINE__, kPlotNoMemory);
}

template <typename T>
void line_plot(Program& p, ImageSource& source, const PlotRequest& r) {
  const std::int32_t samples = source.samples();
  const SampleRun run{r.line, 1, samples, 1};
  // Tested before the block is taken, so a line the file cannot hold costs no memory.
  if (samples < 1 || read_failed(p, source.past_end_of_file(run))) return;
  Block block = value_block<T>(p, samples);
  std::span<T> values = values_in<T>(block, static_cast<std::size_t>(samples));
  if (read_failed(p, source.read(run, values))) return;

  const ImageDescriptor& label = p.units.descriptor;
  const PlotFrame frame = line_plot_frame(p.device);
  const ValueRange range = r.limits.or_else(scale_range(values));
  // An overplot keeps the axes already on the screen, yet its curve is scaled by the range worked
  // out here.
  if (!r.overplot) draw_plot_axes(p.device, frame, line_labels(label, range, {0, samples}, true));
  draw_value_curve(p.device, frame, values, range, r.style);
  if (!r.zoom) return;
  run_zoom_dialogue(p, frame, [&](int x1, int x2) {
    IndexRange part = zoomed_indices(x1, x2, frame, samples);
    if (part.count <= 0) return false;
    auto shown = std::span<const T>(values).subspan(static_cast<std::size_t>(part.first),
                                                    static_cast<std::size_t>(part.count));
    // The part is scaled to its own plain range; the typed limits bear on the first drawing alone.
    ValueRange zoomed = plain_range(shown);
    draw_plot_axes(p.device, frame, line_labels(label, zoomed, part, false));
    draw_value_curve(p.device, frame, shown, zoomed, r.style);
    return true;
  });
}

// The first and second sample of lines first_line to the last.
template <typename T>
struct TablePoints {
  Block x_block;
  Block y_block;
  // Views into the blocks above, which hold the memory, so they are of use only as long as the
  // blocks live.
  std::span<T> xs;
  std::span<T> ys;
};

template <typename T>
std::optional<TablePoints<T>> read_table(Program& p, ImageSource& source, std::int32_t first_line) {
  const std::int32_t last_line = source.lines();
  if (read_failed(p, source.past_end_of_file({last_line, 1, 2, 1}))) return std::nullopt;
  const auto count = static_cast<std::size_t>(last_line - first_line + 1);
  TablePoints<T> t{value_block<T>(p, last_line - first_line + 1),
                   value_block<T>(p, last_line - first_line + 1),
                   {},
                   {}};
  t.xs = values_in<T>(t.x_block, count);
  t.ys = values_in<T>(t.y_block, count);
  T pair[2] = {};
  for (std::size_t j = 0; j < count; ++j) {
    const auto line = static_cast<std::int32_t>(first_line + static_cast<std::int32_t>(j));
    // One failed line gives up the whole table, so no half-filled columns are drawn.
    if (read_failed(p, source.read({line, 1, 2, 1}, pair))) return std::nullopt;
    t.xs[j] = pair[0];
    t.ys[j] = pair[1];
  }
  return t;
}

AxisLabels table_labels(const ImageDescriptor& label, ValueRange x, ValueRange y) {
  return {y, truncated(x.low), truncated(x.high), label.wavelength_unit};
}

template <typename T>
void table_plot(Program& p, ImageSource& source, const PlotRequest& r) {
  // Here the requested line is the first of the table to be plotted, not the one line shown.
  std::optional<TablePoints<T>> t = read_table<T>(p, source, r.line);
  if (!t) return;
  const ImageDescriptor& label = p.units.descriptor;
  const PlotFrame frame = line_plot_frame(p.device);
  // Typed limits bear on y alone; x spans the plain range of its column.
  const ValueRange x = plain_range(t->xs);
  const ValueRange y = r.limits.or_else(scale_range(t->ys));
  if (!r.overplot) draw_plot_axes(p.device, frame, table_labels(label, x, y));
  draw_table_curve(p.device, frame, t->xs, t->ys, x, y, r.style);
  if (!r.zoom) return;
  run_zoom_dialogue(p, frame, [&](int x1, int x2) {
    // The points are searched one by one, since nothing here puts the x column in order. The whole
    // columns are drawn again, and the narrower ranges do the zooming.
    std::optional<TableRanges> inside =
        table_ranges_within(t->xs, t->ys, zoomed_x_range(x1, x2, frame, x, !source.real_samples()));
    if (!inside) return false;
    draw_plot_axes(p.device, frame, table_labels(label, inside->x, inside->y));
    draw_table_curve(p.device, frame, t->xs, t->ys, inside->x, inside->y, r.style);
    return true;
  });
}

// Columns of 32 bits, or of reals of any size.
bool is_table(const ImageSource& source) {
  // A third sample is allowed but not read.
  return (source.sample_bits() == 32 || source.real_samples()) &&
         (source.samples() == 2 || source.samples() == 3);
}

template <typename T>
void plot(Program& p, ImageSource& source, const PlotRequest& r) {
  if (is_table(source)) {
    table_plot<T>(p, source, r);
  } else if (source.samples() != 2) {
    line_plot<T>(p, source, r);
  }
}

}  // namespace

// PLOT [LIN n] [COL n] [MIN n] [MAX n] [SYM text] [OVE] [ZOO]
void plot_command(Program& p) {
  if (!p.units.image_open) {
    p.messages.print_on(MessageLine::kTop, "Use the 'FILE fname' command to select image first");
    return;
  }
  if (!keyword_present(p.command_line, "OVE")) {
    p.device.erase(0);
    p.messages.forget_widths();
  }
  // Comes before the source is made from the same units, so the source sees what this call leaves
  // there.
  turn_spectral_column(p.units);
  ImageSource source = ImageSource::of_image(p.units, {&p.allocator, kPlotModule, kPlotNoMemory});
  const PlotRequest request = read_request(p, source);
  if (plots_read_reals(p, source)) {
    plot<double>(p, source, request);
  } else {
    plot<std::int32_t>(p, source, request);
  }
  // Reached after a failed read as well.
  p.messages.set_position(p.device.text_sizes().normal + 5, 1);
}

}  // namespace vx
