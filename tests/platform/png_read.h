#pragma once
// Reads a PNG file back as 8-bit RGB, for comparing what was written.

#include <png.h>

#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace vx::testing {

struct RgbPicture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgb;  // red, green, blue per pixel, line after line
};

// An empty picture when the file is missing or not a PNG.
inline RgbPicture read_png(const std::string& path) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  RgbPicture picture;
  if (png_image_begin_read_from_file(&image, path.c_str()) == 0) return picture;
  image.format = PNG_FORMAT_RGB;
  picture.rgb.resize(PNG_IMAGE_SIZE(image));
  if (png_image_finish_read(&image, nullptr, picture.rgb.data(), 0, nullptr) == 0) {
    png_image_free(&image);
    return {};
  }
  picture.width = static_cast<int>(image.width);
  picture.height = static_cast<int>(image.height);
  return picture;
}

// A palette PNG as it is stored: its indices and its palette.
struct IndexedPicture {
  int width = 0;
  int height = 0;
  int bit_depth = 0;
  int colour_type = -1;
  std::vector<std::uint8_t> indices;  // one a pixel, line after line
  std::vector<png_color> palette;
};

// Reads the open file into picture; false when libpng gives up (it leaves by
// longjmp, so nothing here owns a destructor).
inline bool read_palette_png(std::FILE* file, IndexedPicture& picture) {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
  if (info == nullptr || setjmp(png_jmpbuf(png)) != 0) {
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  png_init_io(png, file);
  png_read_info(png, info);
  picture.width = static_cast<int>(png_get_image_width(png, info));
  picture.height = static_cast<int>(png_get_image_height(png, info));
  picture.bit_depth = png_get_bit_depth(png, info);
  picture.colour_type = png_get_color_type(png, info);
  png_colorp colours = nullptr;
  int count = 0;
  if (picture.colour_type == PNG_COLOR_TYPE_PALETTE &&
      png_get_PLTE(png, info, &colours, &count) != 0) {
    picture.palette.assign(colours, colours + count);
    png_set_packing(png);
    picture.indices.resize(static_cast<std::size_t>(picture.width) *
                           static_cast<std::size_t>(picture.height));
    for (int row = 0; row < picture.height; ++row)
      png_read_row(png,
                   picture.indices.data() +
                       static_cast<std::size_t>(row) * static_cast<std::size_t>(picture.width),
                   nullptr);
  }
  png_destroy_read_struct(&png, &info, nullptr);
  return true;
}

// An empty picture when the file is missing, not a PNG, or not a palette PNG.
inline IndexedPicture read_indexed_png(const std::string& path) {
  IndexedPicture picture;
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return picture;
  const bool read = read_palette_png(file, picture);
  std::fclose(file);
  return read ? picture : IndexedPicture{};
}

}  // namespace vx::testing
