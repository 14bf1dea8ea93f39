#pragma once
// The image units' GIF files: read with giflib's decoder (lines in file
// order), written with the GIF writer.

#include <string>
#include <string_view>

#include "imagefile/image_units.h"

namespace vx {

// Whether a path names a GIF file (".GIF" in any case, as typed names keep theirs).
[[nodiscard]] bool names_gif(std::string_view path);

// Opens the decoder up to the first image; fills the geometry (8-bit samples)
// and the colour map (the image's own, else the global one).
[[nodiscard]] std::string open_gif_decoder(GifDecoder& decoder, std::string_view path,
                                           ImageGeometry& geometry, GifColourMap& colours);
// Decodes the next line (in the file's order) into decoder.row.
[[nodiscard]] bool decode_gif_line(GifDecoder& decoder);
// Closes and opens again, so that the next line decoded is the first.
[[nodiscard]] std::string restart_gif_decoder(GifDecoder& decoder);
[[nodiscard]] std::string close_gif_decoder(GifDecoder& decoder);

[[nodiscard]] std::string open_gif_encoder(GifEncoder& encoder, std::string_view path,
                                           ImageGeometry geometry, const PaletteColours& colour_map,
                                           int colours);
[[nodiscard]] std::string put_gif_line(GifEncoder& encoder, std::span<const std::uint8_t> pixels);
[[nodiscard]] std::string close_gif_encoder(GifEncoder& encoder);

}  // namespace vx
