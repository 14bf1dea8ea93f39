#include "analysis/curve.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>
#include <type_traits>

#include "analysis/scale_limits.h"
#include "display/device.h"
#include "display/text_drawing.h"

namespace vx {

namespace {

constexpr int kSymbolSize = 8;
// Far enough off any screen, near enough to stay an int.
constexpr double kOffScreen = 1e6;

// NaN goes far off too.
int truncated(double v) {
  return static_cast<int>(std::fmin(std::fmax(v, -kOffScreen), kOffScreen));
}

// Heights and levels with real factors: height / (high - low) and colours / (high - low).
class RealScale {
 public:
  RealScale(int height, int colours, ValueRange range) : low_(range.low) {
    if (range.high == range.low) return;
    double span = range.high - range.low;
    height_factor_ = height / span;
    level_factor_ = colours / span;
    // Real ranges too wide or too narrow for a double to scale lie flat.
    if (std::isfinite(span) && std::isfinite(height_factor_) && std::isfinite(level_factor_))
      return;
    height_factor_ = 0;
    level_factor_ = 0;
    low_ = 0;
  }
  // For values in the range, which never leave the frame or the levels.
  [[nodiscard]] int height(double v) const { return static_cast<int>(above(v) * height_factor_); }
  [[nodiscard]] int level(double v) const { return static_cast<int>(above(v) * level_factor_); }
  // For any value: far off the frame, never beyond an int.
  [[nodiscard]] int any_height(double v) const { return truncated(above(v) * height_factor_); }

 private:
  [[nodiscard]] double above(double v) const { return v - low_; }
  double low_ = 0;
  double height_factor_ = 0;
  double level_factor_ = 0;
};

// The same factors as whole hundredths, each product divided by 100.
class HundredthsScale {
 public:
  HundredthsScale(int height, int colours, ValueRange range)
      : low_(static_cast<std::int64_t>(range.low)) {
    std::int64_t span = static_cast<std::int64_t>(range.high) - low_;
    if (span == 0) return;
    height_factor_ = std::int64_t{height} * 100 / span;
    level_factor_ = std::int64_t{colours} * 100 / span;
  }
  [[nodiscard]] int height(std::int64_t v) const { return scaled(v, height_factor_); }
  [[nodiscard]] int level(std::int64_t v) const { return scaled(v, level_factor_); }
  [[nodiscard]] int any_height(double v) const {
    return scaled(static_cast<std::int64_t>(v), height_factor_);
  }

 private:
  // Bytes and ranges of bytes keep every product small.
  [[nodiscard]] int scaled(std::int64_t v, std::int64_t factor) const {
    return static_cast<int>((v - low_) * factor / 100);
  }
  std::int64_t low_ = 0;
  std::int64_t height_factor_ = 0;
  std::int64_t level_factor_ = 0;
};

// Puts the points down one after the other: as symbols, or as lines from the
// last point to the next.
class CurvePen {
 public:
  CurvePen(Device& device, const CurveStyle& style)
      : device_(device),
        symbol_(style.symbol),
        mode_(style.symbol.find('.') != std::string::npos ? Mode::kDot
              : style.symbol.empty()                      ? Mode::kLine
                                                          : Mode::kText) {}
  [[nodiscard]] bool dots() const { return mode_ == Mode::kDot; }
  void move_to(int line, int sample) {
    line_ = line;
    sample_ = sample;
  }
  void point(int line, int sample, std::uint8_t level) {
    switch (mode_) {
      case Mode::kDot:
        device_.write_pixel(line, sample, level);
        break;
      case Mode::kText:
        draw_string(device_, symbol_, line, sample, kSymbolSize, 0, level);
        break;
      case Mode::kLine:
        device_.draw_line(line_, sample_, line, sample, level);
        move_to(line, sample);
        break;
    }
  }

 private:
  enum class Mode { kDot, kText, kLine };
  Device& device_;
  const std::string& symbol_;
  Mode mode_;
  int line_ = 0;
  int sample_ = 0;
};

// left + i * width / count for i = 0, 1, ... without a division a step.
class EvenSteps {
 public:
  EvenSteps(int left, std::int64_t width, std::int64_t count)
      : quotient_(left), whole_(width / count), rest_(width % count), count_(count) {}
  [[nodiscard]] int at() const { return static_cast<int>(quotient_); }
  void next() {
    quotient_ += whole_;
    remainder_ += rest_;
    if (remainder_ >= count_) {
      ++quotient_;
      remainder_ -= count_;
    } else if (remainder_ <= -count_) {
      --quotient_;
      remainder_ += count_;
    }
  }

 private:
  std::int64_t quotient_ = 0;
  std::int64_t whole_ = 0;
  std::int64_t rest_ = 0;
  std::int64_t remainder_ = 0;
  std::int64_t count_ = 1;
};

// The level of each point, chosen once for the curve.
class PointLevel {
 public:
  PointLevel(const Device& device, const CurveStyle& style)
      : by_value_(style.level == kLevelByValue),
        fixed_(style.level),
        brightest_(device.highest_level()) {}
  template <typename Scale, typename V>
  [[nodiscard]] std::uint8_t of(const Scale& scale, V v) const {
    // The top of the range would give the colour count itself: it takes the
    // brightest level. Worked out either way, so that a loop of points has no
    // branch.
    const int by_value = scale.level(v);
    int level = by_value_ ? by_value : fixed_;
    return static_cast<std::uint8_t>(std::clamp(level, 0, brightest_));
  }

 private:
  bool by_value_ = false;
  int fixed_ = 0;
  int brightest_ = 0;
};

// The dots of a curve drawn with "." (the stacked views put millions): a run
// of values at a time, each step a plain loop that the compiler runs several
// values at once.
template <typename Scale, typename T>
void draw_dots(Device& device, const PlotFrame& frame, std::span<const T> values, ValueRange range,
               const Scale& scale, const PointLevel& level) {
  // The range as values of T; no value of T reaches a range beyond them all.
  constexpr bool kReal = std::is_floating_point_v<T>;
  double low = std::max(range.low, static_cast<double>(std::numeric_limits<T>::lowest()));
  double high = std::min(range.high, static_cast<double>(std::numeric_limits<T>::max()));
  if (!kReal) {
    low = std::ceil(low);
    high = std::floor(high);
  }
  if (!(low <= high)) return;
  const auto lowest = static_cast<T>(low);
  const auto highest = static_cast<T>(high);
  constexpr std::size_t kRun = 256;
  std::array<int, kRun> lines;
  std::array<int, kRun> samples;
  std::array<int, kRun> levels;
  EvenSteps across(frame.left, frame.width(), static_cast<std::int64_t>(values.size()));
  for (std::size_t at = 0; at < values.size(); at += kRun) {
    std::span<const T> run = values.subspan(at, std::min(kRun, values.size() - at));
    for (std::size_t i = 0; i < run.size(); ++i) {
      // Scaled within the range, so every product stays small; a value
      // outside it goes to line 0, off the screen (by a mask: a choice would
      // keep the real-number scaling out of the parallel loop).
      T v = std::clamp(run[i], lowest, highest);
      const int held = -static_cast<int>(v == run[i]);
      // NaN passes the clamp; it is scaled as the lowest value and masked.
      if constexpr (kReal) v = held ? v : lowest;
      lines[i] = (frame.bottom - scale.height(v)) & held;
      levels[i] = level.of(scale, v);
    }
    for (std::size_t i = 0; i < run.size(); ++i) {
      samples[i] = across.at();
      across.next();
    }
    device.write_dots(std::span(lines).first(run.size()), samples, levels);
  }
}

template <typename Scale, typename T>
void draw_indexed_curve(Device& device, const PlotFrame& frame, std::span<const T> values,
                        ValueRange range, const CurveStyle& style) {
  if (values.empty()) return;
  Scale scale(frame.height(), device.colours(), range);
  CurvePen pen(device, style);
  const PointLevel level(device, style);
  if (pen.dots()) return draw_dots(device, frame, values, range, scale, level);
  // A first value below the range, or missing (NaN), starts the pen at its bottom.
  const double start = values[0] >= range.low ? static_cast<double>(values[0]) : range.low;
  pen.move_to(frame.bottom - scale.any_height(start), frame.left);
  EvenSteps across(frame.left, frame.width(), static_cast<std::int64_t>(values.size()));
  for (T v : values) {
    if (range.holds(v)) pen.point(frame.bottom - scale.height(v), across.at(), level.of(scale, v));
    across.next();
  }
}

// Smallest to largest of the finite values.
template <typename T>
ValueRange plain_range_of(std::span<const T> values) {
  std::optional<ValueRange> range;
  for (T v : values) {
    if (!std::isfinite(static_cast<double>(v))) continue;
    if (!range) range = ValueRange{static_cast<double>(v), static_cast<double>(v)};
    range->low = std::min<double>(range->low, v);
    range->high = std::max<double>(range->high, v);
  }
  return range.value_or(ValueRange{});
}

template <typename T>
void draw_points(Device& device, const PlotFrame& frame, std::span<const T> xs,
                 std::span<const T> ys, ValueRange x_range, ValueRange y_range,
                 const CurveStyle& style) {
  RealScale heights(frame.height(), device.colours(), y_range);
  RealScale across(frame.width(), 0, x_range);
  CurvePen pen(device, style);
  const PointLevel level(device, style);
  bool first = true;
  for (std::size_t i = 0; i < std::min(xs.size(), ys.size()); ++i) {
    if (!x_range.holds(xs[i]) || !y_range.holds(ys[i])) continue;
    int line = frame.bottom - heights.height(ys[i]);
    int sample = frame.left + across.height(xs[i]);
    if (first) pen.move_to(line, sample);
    first = false;
    pen.point(line, sample, level.of(heights, ys[i]));
  }
}

}  // namespace

ValueRange scale_range(std::span<const std::int32_t> values) {
  ScaleLimits limits = scale_limits(values);
  return {static_cast<double>(limits.minimum), static_cast<double>(limits.maximum)};
}

ValueRange scale_range(std::span<const double> values) {
  RealScaleLimits limits = scale_limits(values);
  return {limits.minimum, limits.maximum};
}

ValueRange plain_range(std::span<const std::int32_t> values) { return plain_range_of(values); }

ValueRange plain_range(std::span<const double> values) { return plain_range_of(values); }

void draw_value_curve(Device& device, const PlotFrame& frame, std::span<const std::int32_t> values,
                      ValueRange range, const CurveStyle& style) {
  draw_indexed_curve<RealScale>(device, frame, values, range, style);
}

void draw_value_curve(Device& device, const PlotFrame& frame, std::span<const double> values,
                      ValueRange range, const CurveStyle& style) {
  draw_indexed_curve<RealScale>(device, frame, values, range, style);
}

void draw_level_curve(Device& device, const PlotFrame& frame, std::span<const std::uint8_t> levels,
                      ValueRange range, const CurveStyle& style) {
  draw_indexed_curve<HundredthsScale>(device, frame, levels, range, style);
}

void draw_table_curve(Device& device, const PlotFrame& frame, std::span<const std::int32_t> xs,
                      std::span<const std::int32_t> ys, ValueRange x_range, ValueRange y_range,
                      const CurveStyle& style) {
  draw_points(device, frame, xs, ys, x_range, y_range, style);
}

void draw_table_curve(Device& device, const PlotFrame& frame, std::span<const double> xs,
                      std::span<const double> ys, ValueRange x_range, ValueRange y_range,
                      const CurveStyle& style) {
  draw_points(device, frame, xs, ys, x_range, y_range, style);
}

}  // namespace vx
