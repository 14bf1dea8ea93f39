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
// Writes it to a DOS path, replacing the file only once it is complete; a
// message when it cannot be written.
[[nodiscard]] std::string write_palette_file(const std::string& dos_path,
                                             const PaletteColours& palette, int colours);

// A GIF colour map of `entries` colours as the display shows it: on 16
// colours entry q takes map entry 16 q when the map is larger (a map of 16
// or fewer stands as it is); on 256 colours the last entry is white.
[[nodiscard]] PaletteColours gif_map_for_display(const PaletteColours& map, int entries,
                                                 int colours);

}  // namespace vx
