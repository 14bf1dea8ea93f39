/*
 * Works out which part of an image is read and where it lands on the screen. The fitting settles
 * scale and start point, recentres on the cursor if asked, then cuts the size against the image
 * first and the screen second. Sums run in 64 bits and are narrowed only for the result, so moves
 * and zoom products do not wrap at 32 bits.
 */
#include "display/display_window.h"

#include <algorithm>

namespace vx {

namespace {

std::int32_t narrow(std::int64_t value) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, INT32_MIN, INT32_MAX));
}

}  // namespace

// Rounds each ratio up and takes the larger: 1000 x 500 on a 480 x 640 screen gives max(3, 1) = 3.
std::int64_t least_whole_subsample(std::int64_t lines, std::int64_t samples,
                                   std::int64_t screen_lines, std::int64_t screen_samples) {
  return std::max((lines + screen_lines - 1) / screen_lines,
                  (samples + screen_samples - 1) / screen_samples);
}

std::int64_t cut_at_edge(std::int64_t first, std::int64_t count, std::int64_t last) {
  return first + count - 1 > last ? last - first + 1 : count;
}

DisplayWindow fit_display_window(const WindowRequest& r, const WindowLimits& limits) {
  std::int64_t sub = std::max(r.window.subsample, 1);
  std::int64_t zoom = std::max(r.window.zoom, 1);
  // Subsampling wins when both are asked for, so at least one of the two factors is 1.
  if (sub > 1) zoom = 1;
  std::int64_t dsl = std::max(r.screen_line, 1);
  std::int64_t dss = std::max(r.screen_sample, 1);

  std::int64_t line = r.window.first_line;
  std::int64_t sample = r.window.first_sample;
  if (r.move) {
    line = std::int64_t{r.previous_start_line} - r.up + r.down;
    sample = std::int64_t{r.previous_start_sample} - r.left + r.right;
  }
  line = std::clamp<std::int64_t>(line, 1, std::max(limits.image_lines, 1));
  sample = std::clamp<std::int64_t>(sample, 1, std::max(limits.image_samples, 1));

  DisplayWindow w;
  std::int64_t nl = r.window.lines;
  std::int64_t ns = r.window.samples;
  if (r.center && r.cursor_image_line > 0) {
    std::int64_t samples_used = ns * zoom / sub;
    std::int64_t lines_used = nl * zoom / sub;
    lines_used = cut_at_edge(dsl, lines_used, limits.screen_lines);
    samples_used = cut_at_edge(dss, samples_used, limits.screen_samples);
    ns = sub * samples_used / zoom;
    nl = sub * lines_used / zoom;
    line = std::max<std::int64_t>(r.cursor_image_line - nl / 2, 1);
    sample = std::max<std::int64_t>(r.cursor_image_sample - ns / 2, 1);
    w.cursor_screen_line = narrow((r.cursor_image_line - line) * zoom / sub + dsl);
    w.cursor_screen_sample = narrow((r.cursor_image_sample - sample) * zoom / sub + dss);
  }

  nl = cut_at_edge(line, nl, limits.image_lines);
  ns = cut_at_edge(sample, ns, limits.image_samples);
  std::int64_t samples_used = ns * zoom / sub;
  std::int64_t lines_used = nl * zoom / sub;
  lines_used = cut_at_edge(dsl, lines_used, limits.screen_lines);
  samples_used = cut_at_edge(dss, samples_used, limits.screen_samples);
  // A start past the edge leaves a count of zero or less, held to 0 here. Zoomed pixels that do
  // not fit whole are dropped: 200 free screen lines at zoom 3 take 66 image lines and fill 198.
  ns = std::max<std::int64_t>(sub * samples_used / zoom, 0);
  nl = std::max<std::int64_t>(sub * lines_used / zoom, 0);

  const std::int32_t scale_zoom = narrow(zoom);
  const std::int32_t scale_sub = narrow(sub);
  w.image = {narrow(line), narrow(sample), narrow(nl), narrow(ns), scale_sub, scale_zoom};
  w.screen = {narrow(dsl), narrow(dss), narrow(zoom * nl / sub), narrow(zoom * ns / sub),
              scale_sub,   scale_zoom};
  return w;
}

}  // namespace vx
