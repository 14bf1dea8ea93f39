/*
 * Works out which image lines and samples a histogram reads and how many of them it counts, from
 * typed numbers or from the last display. Both ways cut the window to the image and finish in
 * make_window. Sums are done in 64 bits and narrowed only at the end, so products with zoom or
 * step do not overflow.
 */
#include "analysis/histogram_window.h"

#include <algorithm>

#include "display/display_window.h"

namespace vx {

namespace {

struct Span64 {
  std::int64_t first = 1;
  std::int64_t count = 0;
};

std::int32_t narrow(std::int64_t value) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, 0, INT32_MAX));
}

CountWindow make_window(Span64 lines, Span64 samples, std::int64_t step, std::int64_t lines_counted,
                        std::int64_t samples_counted) {
  CountWindow w;
  w.first_line = narrow(lines.first);
  w.first_sample = narrow(samples.first);
  w.subsample = narrow(step);
  // An empty window keeps its start and step, but its counted lines and samples stay zero.
  if (lines_counted < 1 || samples_counted < 1) return w;  // nothing to count
  w.lines = narrow(lines.count);
  w.samples = narrow(samples.count);
  w.lines_counted = narrow(lines_counted);
  w.samples_counted = narrow(samples_counted);
  return w;
}

}  // namespace

CountWindow requested_window(const ImageWindow& r, Extent source) {
  std::int64_t step = std::max(r.subsample, 1);
  Span64 lines{std::max(r.first_line, 1), std::max(r.lines, 1)};
  Span64 samples{std::max(r.first_sample, 1), std::max(r.samples, 1)};
  lines.count = cut_at_edge(lines.first, lines.count, source.lines);
  samples.count = cut_at_edge(samples.first, samples.count, source.samples);
  // Only whole steps count: 10 lines at step 3 give 3, and fewer lines than the step give none.
  return make_window(lines, samples, step, lines.count / step, samples.count / step);
}

CountWindow displayed_window(const ImageWindow& shown, const ImageWindow& on_screen, Extent source,
                             Extent screen) {
  std::int64_t step = std::max(shown.subsample, 1);
  std::int64_t zoom = std::max(shown.zoom, 1);
  // Unlike a typed window, a display of zero lines stays at zero and is not raised to 1.
  Span64 lines{std::max(shown.first_line, 1), std::max(shown.lines, 0)};
  Span64 samples{std::max(shown.first_sample, 1), std::max(shown.samples, 0)};
  lines.count = cut_at_edge(lines.first, lines.count, source.lines);
  samples.count = cut_at_edge(samples.first, samples.count, source.samples);
  std::int64_t screen_line = std::max(on_screen.first_line, 1);
  std::int64_t screen_sample = std::max(on_screen.first_sample, 1);
  std::int64_t screen_lines = cut_at_edge(screen_line, zoom * lines.count / step, screen.lines);
  std::int64_t screen_samples =
      cut_at_edge(screen_sample, zoom * samples.count / step, screen.samples);
  // Goes back from screen to image lines: at step 2 and zoom 1, 400 visible screen lines mean 800
  // image lines, 400 of them counted.
  lines.count = step * screen_lines / zoom;
  samples.count = step * screen_samples / zoom;
  return make_window(lines, samples, step, screen_lines / zoom, screen_samples / zoom);
}

}  // namespace vx
