/*
 * Draws, measures and erases strings made of pen strokes. Drawing walks the characters, turns each
 * font point into a screen position by integer division with two divisors derived from the angle,
 * and moves an origin along by each glyph's advance. Measuring adds up the same advances without
 * an angle, and erasing fills the band of lines that a text on a given base line may cover. Sums
 * are made in long long and clamped before they become int.
 */
#include "display/text_drawing.h"

#include <algorithm>
#include <cmath>

#include "display/device.h"
#include "display/stroke_font.h"

namespace vx {

namespace {

constexpr double kRadiansPerDegree = 0.0174533;
// Far beyond any screen, yet a plain int: bounds divisors near a pole of
// 1 / x and positions of absurdly long strings.
constexpr long long kCoordinateLimit = 1'000'000'000;
// The underscore is one fixed-length line, whatever the size.
constexpr int kUnderscoreHalfLength = 5;

// 100 / (t + 0.01) rounded: turns font offsets into screen offsets along (t the
// cosine) or across (t the sine) the writing direction.
long long divisor(double t) {
  // At 0 degrees the cosine gives 99 and the sine 10000, so the sine terms mostly truncate to
  // nothing. Adding 0.01 keeps a zero sine or cosine from dividing by zero. As t lies between -1
  // and 1, the result is at least 99 in size, so callers can divide by it.
  const double value = 100.0 / (t + 0.01) + 0.5;
  const auto limit = static_cast<double>(kCoordinateLimit);
  if (!std::isfinite(value)) return kCoordinateLimit;
  return static_cast<long long>(std::clamp(value, -limit, limit));
}

int coordinate(long long value) {
  return static_cast<int>(std::clamp(value, -kCoordinateLimit, kCoordinateLimit));
}

}  // namespace

void draw_string(Device& device, std::string_view text, int line, int sample, int size,
                 double angle_degrees, std::uint8_t level) {
  // An infinite or undefined angle would spoil both divisors, so the text is drawn level instead.
  if (!std::isfinite(angle_degrees)) angle_degrees = 0;
  const double theta = angle_degrees * kRadiansPerDegree;
  const long long dc = divisor(std::cos(theta));
  const long long ds = divisor(std::sin(theta));
  const StrokeFont& font = built_in_font();
  long long origin_line = line;
  long long origin_sample = sample;
  int pen_line = 0;
  int pen_sample = 0;
  for (char c : text) {
    const Glyph& glyph = font.glyph(static_cast<unsigned char>(c));
    std::size_t index = 0;
    for (const StrokePoint& point : font.points(glyph)) {
      const long long e = static_cast<long long>(size) * (point.x - kFontOrigin);
      // Font y grows upwards and screen lines grow downwards, hence the reversed subtraction.
      const long long f = static_cast<long long>(size) * (kFontOrigin - point.y);
      // A positive angle lowers the line number as the text moves right, so the writing climbs.
      const int to_line = coordinate(f / dc - e / ds + origin_line);
      const int to_sample = coordinate(e / dc + f / ds + origin_sample);
      if (c == '_') {
        // By the second point the pen holds the first one, which serves as the centre of a level
        // line from 5 samples left to 5 right.
        if (index == 1)
          device.draw_line(pen_line, pen_sample - kUnderscoreHalfLength, pen_line,
                           pen_sample + kUnderscoreHalfLength, level);
      } else if (point.pen == kPenDraw) {
        device.draw_line(pen_line, pen_sample, to_line, to_sample, level);
      }
      // Updated for moves and draws alike, so the next stroke starts where this point ended.
      pen_line = to_line;
      pen_sample = to_sample;
      ++index;
    }
    // A glyph missing from the font has the origin as its advance, so a is 0 and the next
    // character starts at the same place.
    const long long a = static_cast<long long>(size) * (glyph.advance - kFontOrigin);
    origin_line = std::clamp(origin_line - a / ds, -kCoordinateLimit, kCoordinateLimit);
    origin_sample = std::clamp(origin_sample + a / dc, -kCoordinateLimit, kCoordinateLimit);
    if (origin_sample >= device.samples()) break;
  }
}

int measure_string(std::string_view text, int size) {
  const StrokeFont& font = built_in_font();
  long long width = 0;
  for (char c : text) {
    const Glyph& glyph = font.glyph(static_cast<unsigned char>(c));
    // Truncating per character matters: two advances of 75 at size 10 give 2 + 2 = 4, not 5.
    width += static_cast<long long>(size) * (glyph.advance - kFontOrigin) / 100;
  }
  return coordinate(width);
}

TextLines text_lines_at(int line, int size) {
  return {coordinate(static_cast<long long>(line) - size - 1),
          coordinate(static_cast<long long>(line) + 5)};
}

void erase_text_area(Device& device, int line, int sample, int size, int width,
                     std::uint8_t level) {
  if (static_cast<long long>(sample) + width > device.samples())
    width = coordinate(static_cast<long long>(device.samples()) - sample - 1);
  const TextLines lines = text_lines_at(line, size);
  device.fill_rectangle(lines.first, sample, lines.last - lines.first + 1, width, level);
}

}  // namespace vx
