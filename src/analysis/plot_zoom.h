#pragma once
// What a zoom of a plot keeps: the samples (or table x values) between two
// points marked on the screen under the frame.

#include <cstdint>
#include <optional>
#include <span>

#include "analysis/curve.h"
#include "analysis/plot_frame.h"

namespace vx {

struct IndexRange {
  std::int64_t first = 0;
  std::int64_t count = 0;
};

// The samples of a line plot of count values under the marked samples x1 and
// x2 (either order, cut to the frame); a count of 0 or less keeps nothing.
[[nodiscard]] IndexRange zoomed_indices(int x1, int x2, const PlotFrame& frame, std::int64_t count);
// The x values of a table plot over the x range under the marked samples;
// for whole x values the offsets from the range's low end are cut to whole numbers.
[[nodiscard]] ValueRange zoomed_x_range(int x1, int x2, const PlotFrame& frame, ValueRange x,
                                        bool whole);

struct TableRanges {
  ValueRange x;
  ValueRange y;
};

// The plain ranges of the points whose x lies in x; none when no point does.
[[nodiscard]] std::optional<TableRanges> table_ranges_within(std::span<const std::int32_t> xs,
                                                             std::span<const std::int32_t> ys,
                                                             ValueRange x);
[[nodiscard]] std::optional<TableRanges> table_ranges_within(std::span<const double> xs,
                                                             std::span<const double> ys,
                                                             ValueRange x);

}  // namespace vx
