/*
 * Writes one image to a stream as a GIF while its pixels are still arriving. A successful start
 * puts out everything ahead of the raster and keeps the stream; put then sends pixels through the
 * LZW encoder into raster_, and write_blocks moves the compressed bytes on to the stream. The
 * count of pixels left decides when the raster ends, so the put that brings it to zero also
 * finishes the encoder. finish gives up the stream, after which put refuses until the next
 * successful start.
 */
#include "imagefile/gif_writer.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace vx {

namespace {

constexpr std::size_t kSubBlockBytes = 255;
constexpr int kLargestSide = 0xFFFF;

// Low byte first: a width of 640 (0x0280) goes out as 0x80, 0x02.
void put_word(std::vector<std::uint8_t>& out, int word) {
  out.push_back(static_cast<std::uint8_t>(word & 0xFF));
  out.push_back(static_cast<std::uint8_t>((word >> 8) & 0xFF));
}

// The raster's LZW code size: the pixel bits, at least 2.
int code_size(const GifLayout& layout) { return std::max(layout.pixel_bits, 2); }

// Header, logical screen with the global colour table, image descriptor
// (no local table, not interlaced) and the raster's code size. The colour
// table holds 1 << pixel_bits entries.
std::vector<std::uint8_t> head_bytes(const GifLayout& layout) {
  std::vector<std::uint8_t> out = {'G', 'I', 'F', '8', '7', 'a'};
  put_word(out, layout.width);
  put_word(out, layout.height);
  // With 8 bits in both fields this is 0x80 | 7 << 4 | 7 = 0xF7.
  out.push_back(static_cast<std::uint8_t>(0x80 | (layout.colour_resolution - 1) << 4 |
                                          (layout.pixel_bits - 1)));
  out.push_back(0);  // background colour
  out.push_back(0);  // aspect ratio
  for (const Rgb& c : layout.colours) out.insert(out.end(), {c.red, c.green, c.blue});
  out.push_back(',');
  put_word(out, 0);
  put_word(out, 0);
  put_word(out, layout.width);
  put_word(out, layout.height);
  out.push_back(0);
  out.push_back(static_cast<std::uint8_t>(code_size(layout)));
  return out;
}

bool write_bytes(std::FILE* file, const std::uint8_t* bytes, std::size_t count) {
  return std::fwrite(bytes, 1, count, file) == count;
}

}  // namespace

bool GifWriter::start(OwnedFile file, const GifLayout& layout) {
  file_.reset();
  if (!file || layout.width < 1 || layout.width > kLargestSide || layout.height < 1 ||
      layout.height > kLargestSide || layout.pixel_bits < 1 || layout.pixel_bits > 8 ||
      layout.colours.size() != std::size_t{1} << layout.pixel_bits ||
      layout.colour_resolution < 1 || layout.colour_resolution > 8)
    return false;
  const std::vector<std::uint8_t> head = head_bytes(layout);
  if (!write_bytes(file.get(), head.data(), head.size())) return false;
  // Kept only once the head is out, so a failed start leaves the writer inactive.
  file_ = std::move(file);
  width_ = layout.width;
  // Multiplied in 64 bits, as 65535 x 65535 is more than a 32-bit int holds.
  pixels_left_ = std::int64_t{layout.width} * layout.height;
  raster_.clear();
  lzw_.start(code_size(layout), raster_);
  return true;
}

bool GifWriter::put(std::span<const std::uint8_t> pixels) {
  if (!file_ || static_cast<std::int64_t>(pixels.size()) > pixels_left_) return false;
  pixels_left_ -= static_cast<std::int64_t>(pixels.size());
  lzw_.add(pixels, raster_);
  if (pixels_left_ == 0) lzw_.finish(raster_);
  return write_blocks(pixels_left_ == 0);
}

bool GifWriter::write_blocks(bool raster_end) {
  std::array<std::uint8_t, kSubBlockBytes + 1> block{};
  std::size_t at = 0;
  bool written = true;
  // A full sub-block goes out once a byte follows it, the last one at the end.
  while (raster_.size() - at > kSubBlockBytes || (raster_end && at < raster_.size())) {
    // With 600 bytes held, two blocks of 255 leave 90 waiting, which go out at once only at the
    // raster's end.
    const std::size_t count = std::min(kSubBlockBytes, raster_.size() - at);
    block[0] = static_cast<std::uint8_t>(count);
    std::memcpy(block.data() + 1, raster_.data() + at, count);
    // The write stands before the && so that an earlier failure does not keep the later blocks
    // from being tried.
    written = write_bytes(file_.get(), block.data(), count + 1) && written;
    at += count;
  }
  raster_.erase(raster_.begin(), raster_.begin() + static_cast<std::ptrdiff_t>(at));
  if (raster_end) {
    const std::uint8_t terminator = 0;
    written = write_bytes(file_.get(), &terminator, 1) && written;
  }
  return written;
}

bool GifWriter::finish() {
  if (!file_) return true;
  const std::uint8_t trailer = ';';
  static_cast<void>(write_bytes(file_.get(), &trailer, 1));
  raster_.clear();
  // release() empties file_ before the close, so the stream is not closed twice and a second
  // finish returns true.
  return std::fclose(file_.release()) == 0;
}

}  // namespace vx
