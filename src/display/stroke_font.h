#pragma once
// The stroke font: glyphs as pen moves and draws in font units, indexed by
// character code through a glyph table built from the font's bytes.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace vx {

inline constexpr int kPenMove = 3;
inline constexpr int kPenDraw = 2;
// Font units of the glyph origin; advances and positions count from here.
inline constexpr int kFontOrigin = 50;

struct StrokePoint {
  int pen = kPenMove;
  int x = kFontOrigin;
  int y = kFontOrigin;
};

struct Glyph {
  std::size_t first_point = 0;
  std::size_t point_count = 0;
  int advance = kFontOrigin;  // no advance
};

class StrokeFont {
 public:
  // Reads glyphs until the bytes end or a glyph would run past them.
  explicit StrokeFont(std::span<const std::uint8_t> bytes);

  // Codes absent from the font and codes above 127 have no points and no advance.
  [[nodiscard]] const Glyph& glyph(unsigned char code) const;
  [[nodiscard]] std::span<const StrokePoint> points(const Glyph& glyph) const;

 private:
  std::array<Glyph, 128> glyphs_{};
  std::vector<StrokePoint> points_;
  Glyph empty_{};
};

// The font bytes the program carries, and the font built from them once.
[[nodiscard]] std::span<const std::uint8_t> built_in_font_bytes();
[[nodiscard]] const StrokeFont& built_in_font();

}  // namespace vx
