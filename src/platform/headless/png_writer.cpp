/*
 * Turns a frame of palette levels into RGB bytes and hands them to libpng's simplified interface.
 * Frames without a size, a palette or enough levels are refused before any pixel is read.
 */
#include "platform/headless/png_writer.h"

#include <png.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vx {

namespace {

// Three bytes a pixel: a 640 x 480 frame has 307200 levels and gives 921600 bytes. The caller has
// checked that count levels exist.
std::vector<std::uint8_t> rgb_pixels(const Frame& frame, std::size_t count) {
  std::vector<std::uint8_t> rgb;
  rgb.reserve(count * 3);
  for (std::size_t i = 0; i < count; ++i) {
    const Rgb& colour = (*frame.palette)[frame.levels[i]];
    rgb.push_back(colour.red);
    rgb.push_back(colour.green);
    rgb.push_back(colour.blue);
  }
  return rgb;
}

// Releases what libpng's simplified interface holds, also after a failure.
struct PngImage {
  png_image image{};
  PngImage() { image.version = PNG_IMAGE_VERSION; }
  ~PngImage() { png_image_free(&image); }
  PngImage(const PngImage&) = delete;
  PngImage& operator=(const PngImage&) = delete;
};

}  // namespace

std::string write_png(const std::string& path, const Frame& frame) {
  if (frame.width <= 0 || frame.height <= 0 || frame.palette == nullptr) return "No screen to save";
  std::size_t count =
      static_cast<std::size_t>(frame.width) * static_cast<std::size_t>(frame.height);
  if (frame.levels.size() < count) return "No screen to save";
  std::vector<std::uint8_t> rgb = rgb_pixels(frame, count);
  PngImage png;
  png.image.width = static_cast<png_uint_32>(frame.width);
  png.image.height = static_cast<png_uint_32>(frame.height);
  png.image.format = PNG_FORMAT_RGB;
  // A row stride of 0 tells libpng that the rows follow each other without gaps.
  if (png_image_write_to_file(&png.image, path.c_str(), 0, rgb.data(), 0, nullptr) == 0) {
    return "Cannot write " + path + ": " + png.image.message;
  }
  return {};
}

}  // namespace vx
