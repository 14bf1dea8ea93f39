/*
 * Saves a frame as a PNG in one of two forms. Both writers check the frame, open the file, let
 * libpng write to it and close it, and they answer an empty string only if writing and closing
 * both succeeded. write_png turns each level into three colour bytes and uses libpng's simplified
 * interface, which reports failure by its return value. write_indexed_png keeps the levels as
 * indices and uses the row interface, whose errors jump; its vector and file stay in the caller,
 * outside the frame that the jump returns to.
 */
#include "imagefile/png_writer.h"

#include <png.h>

#include <csetjmp>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "platform/owned_file.h"

namespace vx {

namespace {

// The caller must have checked that the palette is set and that levels holds at least count
// entries. Pixel i lands in bytes 3i to 3i + 2, so pixel 2 takes bytes 6 to 8.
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

constexpr std::size_t kFailureChars = 160;

// The error pointer is the failure buffer given to png_create_write_struct, which must hold
// kFailureChars; a longer message is cut. libpng requires that an error handler does not return,
// hence the jump back to the setjmp in write_palette_png.
[[noreturn]] void stop_writing(png_structp png, png_const_charp message) {
  std::snprintf(static_cast<char*>(png_get_error_ptr(png)), kFailureChars, "%s", message);
  std::longjmp(png_jmpbuf(png), 1);
}

// Given to libpng in place of its default handler, which would print warnings to stderr.
void ignore_warning(png_structp, png_const_charp) {}

// libpng leaves through longjmp on an error, so nothing here owns a
// destructor. The rows are those of `levels`, `width` bytes each.
bool write_palette_png(std::FILE* file, const std::uint8_t* levels, png_uint_32 width,
                       png_uint_32 height, const png_color* colours, int entries, char* failure) {
  png_structp png =
      png_create_write_struct(PNG_LIBPNG_VER_STRING, failure, stop_writing, ignore_warning);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  // An error in any later libpng call comes back here with a nonzero value, so this one branch
  // frees both structures. Neither pointer changes after setjmp, so both are still valid after the
  // jump.
  if (info == nullptr || setjmp(png_jmpbuf(png)) != 0) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_PLTE(png, info, colours, entries);
  png_write_info(png, info);
  for (png_uint_32 row = 0; row < height; ++row)
    png_write_row(png, levels + static_cast<std::size_t>(row) * width);
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

std::string write_png(const std::string& path, const Frame& frame) {
  if (frame.width <= 0 || frame.height <= 0 || frame.palette == nullptr) return "No screen to save";
  std::size_t count =
      static_cast<std::size_t>(frame.width) * static_cast<std::size_t>(frame.height);
  // Extra levels are accepted, but only the first count are drawn.
  if (frame.levels.size() < count) return "No screen to save";
  std::vector<std::uint8_t> rgb = rgb_pixels(frame, count);
  PngImage png;
  png.image.width = static_cast<png_uint_32>(frame.width);
  png.image.height = static_cast<png_uint_32>(frame.height);
  png.image.format = PNG_FORMAT_RGB;
  // Written through a stream of our own: libpng's file writer removes the file
  // it could not write, whatever it was (a device such as /dev/full too).
  OwnedFile file(std::fopen(path.c_str(), "wb"));
  if (!file) return "Cannot write " + path;
  // The first 0 asks for no conversion to 8 bits, the second for tightly packed rows of three
  // bytes a pixel; an RGB image needs no colour map.
  const bool written =
      png_image_write_to_stdio(&png.image, file.get(), 0, rgb.data(), 0, nullptr) != 0;
  // Released first so that the file is not closed twice. Buffered bytes may reach the disk only
  // here, so a full disk can show up as a failed close.
  const bool closed = std::fclose(file.release()) == 0;
  if (!written) return "Cannot write " + path + ": " + png.image.message;
  if (!closed) return "Cannot write " + path;
  return {};
}

std::string write_indexed_png(const std::string& path, const Frame& frame, int colours) {
  if (frame.width <= 0 || frame.height <= 0 || frame.palette == nullptr) return "No screen to save";
  std::size_t count =
      static_cast<std::size_t>(frame.width) * static_cast<std::size_t>(frame.height);
  if (frame.levels.size() < count || colours < 1 || colours > 256) return "No screen to save";
  std::vector<png_color> palette;
  for (int i = 0; i < colours; ++i) {
    const Rgb& colour = (*frame.palette)[static_cast<std::size_t>(i)];
    palette.push_back({colour.red, colour.green, colour.blue});
  }
  OwnedFile file(std::fopen(path.c_str(), "wb"));
  if (!file) return "Cannot write " + path;
  // This text stands when libpng gives up without calling stop_writing, as when a structure cannot
  // be allocated.
  char failure[kFailureChars] = "the PNG library gave up";
  bool written =
      write_palette_png(file.get(), frame.levels.data(), static_cast<png_uint_32>(frame.width),
                        static_cast<png_uint_32>(frame.height), palette.data(), colours, failure);
  const bool closed = std::fclose(file.release()) == 0;
  if (!written) return "Cannot write " + path + ": " + failure;
  if (!closed) return "Cannot write " + path;
  return {};
}

}  // namespace vx
