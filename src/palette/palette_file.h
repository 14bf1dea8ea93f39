#pragma once
// Palette files: the labelled text table (read and written), LBLSIZE palette
// images with floating-point planes, palette objects inside image files, and
// GIF colour maps. Readers fill `palette` only on success; on failure they
// give back the message and leave it as it was.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/host.h"

namespace vx {

inline constexpr std::string_view kPaletteNotFound = "Palette file not found.";
inline constexpr std::string_view kInvalidPaletteFormat = "Invalid Palette file format.";
inline constexpr std::string_view kDefaultPaletteFile = "VANTIX.PAL";

// A palette file's contents read for a display of `colours` colours, starting
// from the palette table `palette`.
[[nodiscard]] std::string read_palette_bytes(std::string_view bytes, int colours,
                                             PaletteColours& palette);
// The same from a file (a Linux path).
[[nodiscard]] std::string read_palette_file(const std::string& path, int colours,
                                            PaletteColours& palette);
// The 768-byte planar palette object (256 red, 256 green, 256 blue) at a byte
// offset inside an image file.
[[nodiscard]] std::string read_embedded_palette(const std::string& path, std::int64_t offset,
                                                PaletteColours& palette);

// The labelled text table for the first `colours` entries.
[[nodiscard]] std::string palette_file_text(const PaletteColours& palette, int colours);
// Writes it, replacing the file; a message when the file cannot be written.
[[nodiscard]] std::string write_palette_file(const std::string& path, const PaletteColours& palette,
                                             int colours);

// A GIF colour map as the display shows it: on 16 colours entry q takes map
// entry 16 q; on 256 colours the last entry is white.
[[nodiscard]] PaletteColours gif_map_for_display(const PaletteColours& map, int colours);

}  // namespace vx
