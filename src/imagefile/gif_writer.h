#pragma once
// A GIF87a file of one image: the screen descriptor with its colour table,
// the image descriptor, the raster in sub-blocks of up to 255 bytes, and the
// trailer. Written through the stream as the raster is made.

#include <cstdint>
#include <span>
#include <vector>

#include "imagefile/gif_lzw.h"
#include "platform/host.h"
#include "platform/owned_file.h"

namespace vx {

struct GifLayout {
  int width = 0;   // 1 to 65535
  int height = 0;  // 1 to 65535
  int pixel_bits = 8;
  int colour_resolution = 8;     // bits of colour, 1 to 8
  std::span<const Rgb> colours;  // 1 << pixel_bits entries
};

class GifWriter {
 public:
  // Takes the stream and writes the file up to the raster; false when the
  // layout cannot be a GIF or the stream refuses it.
  [[nodiscard]] bool start(OwnedFile file, const GifLayout& layout);
  // The next pixels in raster order, each masked to the code size; false
  // when they pass the end of the image or cannot be written.
  [[nodiscard]] bool put(std::span<const std::uint8_t> pixels);
  // Writes the trailer and closes the stream; false when closing fails. An
  // image cut short keeps only its whole sub-blocks.
  [[nodiscard]] bool finish();

  [[nodiscard]] bool active() const { return file_ != nullptr; }
  [[nodiscard]] int width() const { return width_; }

 private:
  // Writes the sub-blocks the raster has filled, or all of it at its end.
  bool write_blocks(bool raster_end);

  OwnedFile file_;
  GifLzwEncoder lzw_;
  std::vector<std::uint8_t> raster_;  // compressed bytes not yet in a sub-block
  std::int64_t pixels_left_ = 0;
  int width_ = 0;
};

}  // namespace vx
