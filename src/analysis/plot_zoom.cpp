#include "analysis/plot_zoom.h"

#include <algorithm>
#include <utility>

namespace vx {

namespace {

struct MarkedSpan {
  double from = 0;  // samples right of the frame's left edge
  double to = 0;
};

MarkedSpan marked_span(int x1, int x2, const PlotFrame& frame) {
  if (x1 > x2) std::swap(x1, x2);
  auto cut = [&](int x) { return std::clamp(x, frame.left, std::max(frame.left, frame.right)); };
  return {static_cast<double>(cut(x1) - frame.left), static_cast<double>(cut(x2) - frame.left)};
}

}  // namespace

IndexRange zoomed_indices(int x1, int x2, const PlotFrame& frame, std::int64_t count) {
  if (frame.width() <= 0) return {};
  MarkedSpan span = marked_span(x1, x2, frame);
  const double per_sample = static_cast<double>(count) / frame.width();
  return {static_cast<std::int64_t>(per_sample * span.from),
          static_cast<std::int64_t>((span.to - span.from) * per_sample)};
}

ValueRange zoomed_x_range(int x1, int x2, const PlotFrame& frame, ValueRange x) {
  if (frame.width() <= 0) return x;
  MarkedSpan span = marked_span(x1, x2, frame);
  const double per_sample =
      (static_cast<double>(x.high) - static_cast<double>(x.low)) / frame.width();
  return {x.low + static_cast<std::int64_t>(span.from * per_sample),
          x.low + static_cast<std::int64_t>(span.to * per_sample)};
}

std::optional<TableRanges> table_ranges_within(std::span<const std::int32_t> xs,
                                               std::span<const std::int32_t> ys, ValueRange x) {
  std::optional<TableRanges> inside;
  for (std::size_t i = 0; i < std::min(xs.size(), ys.size()); ++i) {
    if (!x.holds(xs[i])) continue;
    if (!inside) inside = TableRanges{{xs[i], xs[i]}, {ys[i], ys[i]}};
    inside->x = {std::min<std::int64_t>(inside->x.low, xs[i]),
                 std::max<std::int64_t>(inside->x.high, xs[i])};
    inside->y = {std::min<std::int64_t>(inside->y.low, ys[i]),
                 std::max<std::int64_t>(inside->y.high, ys[i])};
  }
  return inside;
}

}  // namespace vx
