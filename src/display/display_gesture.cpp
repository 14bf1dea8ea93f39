#include "display/display_gesture.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "display/display_window.h"

namespace vx {

namespace {

// A display's factors as one number: ZOOM n is n, SUB n is -n, 1 is neither.
struct Magnification {
  std::int64_t zoom = 1;
  std::int64_t subsample = 1;

  [[nodiscard]] std::int64_t level() const { return subsample > 1 ? -subsample : zoom; }
  static Magnification of_level(std::int64_t level) {
    return level >= 1 ? Magnification{level, 1} : Magnification{1, -level};
  }
  friend bool operator==(const Magnification&, const Magnification&) = default;
};

// One wheel step: SUB 3, SUB 2, 1, ZOOM 2, ZOOM 3 ... in either direction.
std::int64_t next_level(std::int64_t level, bool in) {
  if (in) return level == -2 ? 1 : level + 1;
  return level == 1 ? -2 : level - 1;
}

// More steps than this at once are as many as this.
constexpr int kMostWheelSteps = 64;

// Steps in turn, up to ZOOM 16 and down to the subsample that shows the whole
// image; a factor already past a limit is not pushed further out.
Magnification stepped(Magnification now, int steps, std::int64_t least_level) {
  std::int64_t level = now.level();
  const bool in = steps > 0;
  const int count = std::abs(std::clamp(steps, -kMostWheelSteps, kMostWheelSteps));
  for (int i = 0; i < count; ++i) {
    const std::int64_t next = next_level(level, in);
    if (in ? next > kMostWheelZoom : next < least_level) break;
    level = next;
  }
  return Magnification::of_level(level);
}

// The least subsample that shows all of the image on the screen, as a level.
std::int64_t whole_image_level(const DisplayState& view, int screen_lines, int screen_samples) {
  const std::int64_t sub =
      least_whole_subsample(view.image_lines, view.image_samples, screen_lines, screen_samples);
  return sub > 1 ? -sub : 1;
}

// Where one axis of the picture starts: its first image line (or sample) and
// its first screen line (or sample).
struct AxisStart {
  std::int64_t image = 1;
  std::int64_t screen = 1;
  friend bool operator==(const AxisStart&, const AxisStart&) = default;
};

// The whole number nearest to x, kept within a range no sum of two image or
// screen positions leaves.
std::int64_t nearest(double x) {
  constexpr double kLimit = 4e18;
  return std::llround(std::clamp(x, -kLimit, kLimit));
}

struct Axis {
  std::int64_t image_size = 0;
  std::int64_t screen_size = 0;
  AxisStart start;
};

// The image point that lay under `from` under the old factors comes to lie
// under `to` under the new ones, as near as whole pixels allow. A picture
// that fits the screen keeps all of the image on it; a larger one keeps the
// screen full of image.
AxisStart moved_axis(const Axis& axis, Magnification old_factors, Magnification factors, int from,
                     int to) {
  const double old_scale =
      static_cast<double>(old_factors.zoom) / static_cast<double>(old_factors.subsample);
  const double scale = static_cast<double>(factors.zoom) / static_cast<double>(factors.subsample);
  const double anchor = static_cast<double>(axis.start.image) +
                        (from + 0.5 - static_cast<double>(axis.start.screen)) / old_scale;
  const std::int64_t whole = axis.image_size * factors.zoom / factors.subsample;
  if (whole <= axis.screen_size) {
    const std::int64_t screen = nearest(to + 0.5 - (anchor - 1) * scale);
    return {1, std::clamp<std::int64_t>(screen, 1, axis.screen_size - whole + 1)};
  }
  // A pixel enlarged past the screen still shows one line or sample.
  const std::int64_t visible =
      std::max<std::int64_t>(axis.screen_size * factors.subsample / factors.zoom, 1);
  const std::int64_t first = nearest(anchor - (to + 0.5 - 1) / scale);
  return {
      std::clamp<std::int64_t>(first, 1, std::max<std::int64_t>(axis.image_size - visible + 1, 1)),
      1};
}

void add_keyword(std::string& line, const char* name, std::int64_t value) {
  line += ' ';
  line += name;
  line += ' ';
  line += std::to_string(value);
}

}  // namespace

std::string display_line_for(const PointerGesture& gesture, const DisplayState& view,
                             int screen_lines, int screen_samples) {
  if (view.image_lines < 1 || view.image_samples < 1 || view.screen.empty() || screen_lines < 1 ||
      screen_samples < 1)
    return {};
  // A subsample above 1 leaves the zoom at 1, as the display did.
  const Magnification old_factors = Magnification::of_level(
      Magnification{std::max(view.shown.zoom, 1), std::max(view.shown.subsample, 1)}.level());
  Magnification factors = old_factors;
  if (gesture.kind == PointerGesture::Kind::kWheel) {
    factors = stepped(
        old_factors, gesture.wheel_steps,
        std::min(whole_image_level(view, screen_lines, screen_samples), old_factors.level()));
    if (factors == old_factors) return {};
  }
  const Axis lines{view.image_lines, screen_lines, {view.shown.first_line, view.screen.first_line}};
  const Axis samples{
      view.image_samples, screen_samples, {view.shown.first_sample, view.screen.first_sample}};
  const AxisStart line_start =
      moved_axis(lines, old_factors, factors, gesture.from.line, gesture.to.line);
  const AxisStart sample_start =
      moved_axis(samples, old_factors, factors, gesture.from.sample, gesture.to.sample);
  if (factors == old_factors && line_start == lines.start && sample_start == samples.start)
    return {};
  std::string line = "DISPLAY";
  if (factors.zoom > 1) add_keyword(line, "ZOOM", factors.zoom);
  if (factors.subsample > 1) add_keyword(line, "SUB", factors.subsample);
  add_keyword(line, "SL", line_start.image);
  add_keyword(line, "SS", sample_start.image);
  if (line_start.screen != 1) add_keyword(line, "DSL", line_start.screen);
  if (sample_start.screen != 1) add_keyword(line, "DSS", sample_start.screen);
  return line;
}

}  // namespace vx
