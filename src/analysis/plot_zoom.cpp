/*
 * Turns two marks on the screen back into the data beneath them, using the frame the plot was
 * drawn in. Both conversions order the marks, cut them to the frame and scale their distance from
 * its left edge, to positions for a line plot and to x values for a table. A table's x range then
 * picks the points whose own ranges are measured.
 */
#include "analysis/plot_zoom.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace vx {

namespace {

struct MarkedSpan {
  double from = 0;  // samples right of the frame's left edge
  double to = 0;
};

MarkedSpan marked_span(int x1, int x2, const PlotFrame& frame) {
  if (x1 > x2) std::swap(x1, x2);
  // The inner maximum keeps the clamp's bounds in order even for a frame whose right lies left of
  // its left.
  auto cut = [&](int x) { return std::clamp(x, frame.left, std::max(frame.left, frame.right)); };
  return {static_cast<double>(cut(x1) - frame.left), static_cast<double>(cut(x2) - frame.left)};
}

template <typename T>
std::optional<TableRanges> ranges_within(std::span<const T> xs, std::span<const T> ys,
                                         ValueRange x) {
  std::optional<TableRanges> inside;
  for (std::size_t i = 0; i < std::min(xs.size(), ys.size()); ++i) {
    // A point whose y is no number or infinite has no place in the y range.
    if (!x.holds(xs[i]) || !std::isfinite(static_cast<double>(ys[i]))) continue;
    const double px = xs[i];
    const double py = ys[i];
    if (!inside) inside = TableRanges{{px, px}, {py, py}};
    inside->x = {std::min(inside->x.low, px), std::max(inside->x.high, px)};
    inside->y = {std::min(inside->y.low, py), std::max(inside->y.high, py)};
  }
  return inside;
}

}  // namespace

IndexRange zoomed_indices(int x1, int x2, const PlotFrame& frame, std::int64_t count) {
  // Without a width there is nothing to divide by; no sample is kept here, while zoomed_x_range
  // returns x as it came.
  if (frame.width() <= 0) return {};
  MarkedSpan span = marked_span(x1, x2, frame);
  // For 100 values over a width of 400, marks 40 and 140 from the left give first 10 and count 25.
  const double per_sample = static_cast<double>(count) / frame.width();
  return {static_cast<std::int64_t>(per_sample * span.from),
          static_cast<std::int64_t>((span.to - span.from) * per_sample)};
}

ValueRange zoomed_x_range(int x1, int x2, const PlotFrame& frame, ValueRange x, bool whole) {
  if (frame.width() <= 0) return x;
  MarkedSpan span = marked_span(x1, x2, frame);
  const double per_sample = (x.high - x.low) / frame.width();
  // For x from 10 to 20 over a width of 400, a mark at 50 gives 11.25, or 11 when whole is set.
  auto offset = [whole](double v) { return whole ? std::trunc(v) : v; };
  return {x.low + offset(span.from * per_sample), x.low + offset(span.to * per_sample)};
}

std::optional<TableRanges> table_ranges_within(std::span<const std::int32_t> xs,
                                               std::span<const std::int32_t> ys, ValueRange x) {
  return ranges_within(xs, ys, x);
}

std::optional<TableRanges> table_ranges_within(std::span<const double> xs,
                                               std::span<const double> ys, ValueRange x) {
  return ranges_within(xs, ys, x);
}

}  // namespace vx
