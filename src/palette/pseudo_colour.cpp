/*
 * Builds the numbered colour tables and the grey ramps. A number picks either a list of 16 fixed
 * colours, spread over the display's colour count, or a function that works out an entry's colour
 * from its index alone. pseudo_colour_table runs such a function over all 256 entries and only
 * then thins the result for a 16-colour display. Several of the functions describe each component
 * as straight lines between knots. The grey ramps are made apart from this choice, and no call
 * leaves state behind for the next.
 */
#include "palette/pseudo_colour.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <initializer_list>

namespace vx {

namespace {

using SixteenColours = std::array<Rgb, 16>;

constexpr SixteenColours kDefaultTable{{{32, 32, 32},
                                        {92, 32, 32},
                                        {160, 32, 32},
                                        {224, 32, 32},
                                        {224, 92, 32},
                                        {224, 160, 32},
                                        {224, 224, 32},
                                        {160, 224, 32},
                                        {32, 224, 32},
                                        {32, 224, 160},
                                        {32, 160, 160},
                                        {32, 160, 224},
                                        {32, 32, 224},
                                        {160, 32, 224},
                                        {224, 32, 224},
                                        {224, 224, 224}}};

constexpr SixteenColours kEgaTable{{{32, 32, 32},
                                    {32, 32, 92},
                                    {32, 92, 32},
                                    {32, 92, 92},
                                    {92, 32, 32},
                                    {92, 32, 92},
                                    {92, 92, 32},
                                    {92, 92, 92},
                                    {160, 160, 160},
                                    {160, 160, 224},
                                    {160, 224, 160},
                                    {160, 224, 224},
                                    {224, 160, 160},
                                    {224, 160, 224},
                                    {224, 224, 160},
                                    {224, 224, 224}}};

constexpr Rgb kWhite{255, 255, 255};

// Limits the value before narrowing it, since the cast alone would turn 256 into 0.
std::uint8_t byte(int value) { return static_cast<std::uint8_t>(std::clamp(value, 0, 255)); }

// A component given as straight lines between knots (entry, value); integer
// division along each line.
struct Knot {
  int entry = 0;
  int value = 0;
};

// Needs at least one knot, in rising order of entry. Past the last knot its value is held. For the
// red of redorange, entry 88 gives 255 * 88 / 176 = 127; on falling lines the division also cuts
// towards zero, so the result leans towards the earlier knot.
std::uint8_t along(std::initializer_list<Knot> knots, int i) {
  const Knot* previous = knots.begin();
  for (const Knot& knot : knots) {
    if (i <= knot.entry) {
      // At or before the first knot `previous` is that knot itself, and the division below would
      // be by zero.
      if (knot.entry == previous->entry) return byte(knot.value);
      return byte(previous->value +
                  (knot.value - previous->value) * (i - previous->entry) /
                      (knot.entry - previous->entry));
    }
    previous = &knot;
  }
  return byte(previous->value);
}

Rgb redorange(int i) {
  return {along({{0, 0}, {176, 255}, {255, 255}}, i), along({{0, 0}, {121, 1}, {255, 255}}, i),
          along({{0, 0}, {190, 0}, {255, 255}}, i)};
}

Rgb prism(int i) {
  // The lines alone would end in {0, 0, 5}, nearly black, at this entry.
  if (i == 255) return kWhite;
  return {along({{0, 0}, {67, 255}, {128, 0}, {255, 0}}, i),
          along({{0, 0}, {64, 0}, {128, 255}, {191, 0}, {255, 0}}, i),
          along({{0, 0}, {126, 0}, {192, 255}, {254, 5}}, i)};
}

// Sea in 48 blues, then land: greens to browns.
Rgb topo(int i) {
  // Rounds down to a multiple of four: red at entry 24 is 84 * 24 / 47 = 42 and becomes 40. The
  // neighbouring knots 47 and 48 leave no entry between them, so sea changes to land in one jump.
  auto fours = [](std::uint8_t v) { return static_cast<std::uint8_t>(v / 4 * 4); };
  return {fours(along({{0, 0}, {47, 84}, {48, 32}, {121, 116}, {180, 180}, {255, 196}}, i)),
          fours(along({{0, 0}, {47, 176}, {48, 148}, {121, 196}, {180, 176}, {255, 44}}, i)),
          fours(along({{0, 168}, {47, 248}, {48, 112}, {121, 76}, {180, 0}, {255, 0}}, i))};
}

// Sixteen bands of one hue at rising brightness; each band opens with the
// previous band's hue at full brightness, which draws the contour line.
Rgb contour(int i) {
  // Hues in quarters of full intensity: blue, cyan, green, yellow, red.
  static constexpr std::array<std::array<int, 3>, 16> kHues{{{0, 0, 4},
                                                             {0, 1, 4},
                                                             {0, 2, 4},
                                                             {0, 3, 4},
                                                             {0, 4, 4},
                                                             {0, 4, 3},
                                                             {0, 4, 2},
                                                             {0, 4, 1},
                                                             {0, 4, 0},
                                                             {1, 4, 0},
                                                             {2, 4, 0},
                                                             {3, 4, 0},
                                                             {4, 4, 0},
                                                             {4, 3, 0},
                                                             {4, 2, 0},
                                                             {4, 1, 0}}};
  const int band = i / 16;
  const int j = i % 16;
  // Must come before the hue is looked up, because band - 1 would be -1 for entry 0.
  if (i == 0) return {0, 0, 128};
  const auto& hue = kHues[static_cast<std::size_t>(j == 0 ? band - 1 : band)];
  // Within a band the brightness is 255 * (j + 15) / 31, rounded: 132 at j = 1 up to 247 at j =
  // 15. Entry 16 is {0, 0, 255}, the first hue at full brightness, and entry 17 starts the second
  // hue at {0, 33, 132}.
  const int brightness = j == 0 ? 255 : (255 * (j + 15) * 2 + 31) / 62;
  auto part = [brightness](int quarters) { return byte((quarters * brightness + 2) / 4); };
  return {part(hue[0]), part(hue[1]), part(hue[2])};
}

Rgb bgry(int i) {
  return {along({{0, 0}, {112, 0}, {128, 120}, {144, 200}, {255, 255}}, i),
          along({{0, 0}, {32, 0}, {80, 150}, {112, 140}, {128, 100}, {144, 0}, {255, 255}}, i),
          along({{0, 0}, {48, 100}, {80, 100}, {112, 0}, {255, 0}}, i)};
}

Rgb glasses1(int i) {
  if (i < 128) return {byte(4 * (i / 2)), 0, 0};
  return {0, 0, byte(4 * ((i - 128) / 2))};
}

// Red follows the low four bits of the index and blue the high four: entry 47 is 2 * 16 + 15,
// giving red 240 and blue 32.
Rgb glasses2(int i) { return {byte(16 * (i % 16)), 0, byte(16 * (i / 16))}; }

Rgb perspective(int i) { return i == 0 ? Rgb{0, 0, 128} : redorange(i); }

Rgb eight_levels(int i) {
  // The index splits into three bits of red, three of green and two of blue, from the low end:
  // entry 200 gives {0, 36, 255}. Entries 59 and 187 would have red 109 by this rule and get 198
  // instead.
  const int red = (i == 59 || i == 187) ? 198 : 255 * (i % 8) / 7;
  return {byte(red), byte(255 * ((i / 8) % 8) / 7), byte(85 * (i / 64))};
}

using EntryMaker = Rgb (*)(int);

EntryMaker full_table(int number) {
  switch (number) {
    case 3: return redorange;
    case 4: return prism;
    case 5: return topo;
    case 6: return contour;
    case 7: return bgry;
    case 8: return glasses1;
    case 9: return glasses2;
    case 10: return perspective;
    case 11: return eight_levels;
    default: return nullptr;
  }
}

void spread_sixteen(const SixteenColours& colours16, int colours, PaletteColours& palette) {
  // A count of 0 skips the loop and with it the division by count. With 256 colours each fixed
  // colour fills 16 entries, so entry 40 takes colour 2.
  const int count = std::clamp(colours, 0, 256);
  for (int q = 0; q < count; ++q)
    palette[static_cast<std::size_t>(q)] =
        colours16[static_cast<std::size_t>(std::min(15, q * 16 / count))];
}

}  // namespace

void fit_to_sixteen_colours(PaletteColours& palette) {
  // Works in place because 16 q + 8 is always ahead of q, so no source entry has been overwritten
  // yet. Entries from 16 up are left as they were.
  for (std::size_t q = 0; q < 16; ++q) palette[q] = palette[16 * q + 8];
}

PaletteColours pseudo_colour_table(int number, int colours, const PaletteColours& table) {
  PaletteColours palette = table;
  if (number == 0 || number == 2) {
    spread_sixteen(number == 0 ? kDefaultTable : kEgaTable, colours, palette);
    return palette;
  }
  EntryMaker make = full_table(number);
  if (make == nullptr) return palette;
  for (int i = 0; i < 256; ++i) palette[static_cast<std::size_t>(i)] = make(i);
  if (colours == 16) {
    fit_to_sixteen_colours(palette);
    // Entry 15 has just been taken from entry 248, which is {0, 0, 30} in table 4 and {251, 238,
    // 0} in table 7; white replaces it.
    if (number == 4 || number == 7) palette[15] = kWhite;
  }
  return palette;
}

PaletteColours grey_stretch(const PaletteColours& base, int colours, int low, int high) {
  const int count = std::clamp(colours, 1, 256);
  // A limit outside the display's levels falls back to its own end of the full range. The two are
  // not put in order: with high below low - 1 the span is negative and the ramp falls from white
  // to black.
  if (high > count - 1 || high < 0) high = count - 1;
  if (low < 0 || low > count - 1) low = 0;
  const int span = high - low + 1;
  const float factor = span == 0 ? 0.0f : 256.0f / static_cast<float>(span);
  PaletteColours palette = base;
  for (int i = 0; i < count; ++i) {
    // With low 64 and high 191 the factor is 2: entry 64 gives 0, 65 gives 2, 191 gives 254, and
    // entries from 192 on are held at 255.
    float v = static_cast<float>(i - low) * factor + 0.5f;
    // One level past high with no span between them: a step from black to white.
    if (span == 0) v = i < low ? 0.0f : 255.0f;
    const std::uint8_t grey = v <= 0.0f ? 0 : v >= 255.0f ? 255 : static_cast<std::uint8_t>(v);
    palette[static_cast<std::size_t>(i)] = {grey, grey, grey};
  }
  return palette;
}

PaletteColours grey_levels() {
  PaletteColours palette{};
  for (int i = 0; i < 256; ++i) palette[static_cast<std::size_t>(i)] = {byte(i), byte(i), byte(i)};
  return palette;
}

}  // namespace vx
