/*
 * Unpacks the font's bytes into one shared list of pen points and a table of glyphs that index it,
 * then serves both to the drawing code.
 */
#include "display/stroke_font.h"

namespace vx {

StrokeFont::StrokeFont(std::span<const std::uint8_t> bytes) {
  if (bytes.empty()) return;
  const std::size_t glyph_count = bytes[0];
  std::size_t at = 1;
  // Each glyph has three header bytes (code, point count, advance) and three bytes per point, so 4
  // points need 12 more bytes.
  for (std::size_t g = 0; g < glyph_count && bytes.size() - at >= 3; ++g) {
    const std::size_t code = bytes[at];
    const std::size_t count = bytes[at + 1];
    const int advance = bytes[at + 2];
    at += 3;
    if (bytes.size() - at < 3 * count) break;
    // Stores an index and not a pointer, since points_ may move as it grows.
    Glyph glyph{points_.size(), count, advance};
    for (std::size_t i = 0; i < count; ++i, at += 3)
      points_.push_back({bytes[at], bytes[at + 1], bytes[at + 2]});
    if (code < glyphs_.size()) glyphs_[code] = glyph;
  }
}

const Glyph& StrokeFont::glyph(unsigned char code) const {
  return code < glyphs_.size() ? glyphs_[code] : empty_;
}

std::span<const StrokePoint> StrokeFont::points(const Glyph& glyph) const {
  // Comparing against the remainder avoids overflow in a sum of the two fields.
  if (glyph.first_point > points_.size() || glyph.point_count > points_.size() - glyph.first_point)
    return {};
  return std::span<const StrokePoint>(points_).subspan(glyph.first_point, glyph.point_count);
}

const StrokeFont& built_in_font() {
  static const StrokeFont font(built_in_font_bytes());
  return font;
}

}  // namespace vx
