#pragma once
// GIF files written with giflib for the tests: a 256-entry map and pixels
// that tell their place.

#include <gif_lib.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace vx::testing {

inline std::uint8_t pixel(int line, int sample) {
  return static_cast<std::uint8_t>((line * 16 + sample) % 256);
}

// Writes a GIF with giflib; an interlaced one gets its lines in pass order.
inline void write_gif(const std::string& path, int width, int height, bool interlaced) {
  int error = 0;
  GifFileType* gif = EGifOpenFileName(path.c_str(), false, &error);
  ASSERT_NE(gif, nullptr);
  ColorMapObject* map = GifMakeMapObject(256, nullptr);
  for (int i = 0; i < 256; ++i)
    map->Colors[i] = {static_cast<GifByteType>(i), 0, static_cast<GifByteType>(255 - i)};
  ASSERT_EQ(EGifPutScreenDesc(gif, width, height, 8, 0, map), GIF_OK);
  ASSERT_EQ(EGifPutImageDesc(gif, 0, 0, width, height, interlaced, nullptr), GIF_OK);
  std::vector<int> order;
  if (interlaced) {
    for (auto [start, step] : std::array<std::array<int, 2>, 4>{{{0, 8}, {4, 8}, {2, 4}, {1, 2}}})
      for (int line = start; line < height; line += step) order.push_back(line);
  } else {
    for (int line = 0; line < height; ++line) order.push_back(line);
  }
  std::vector<GifPixelType> row(static_cast<std::size_t>(width));
  for (int line : order) {
    for (int s = 0; s < width; ++s) row[static_cast<std::size_t>(s)] = pixel(line, s);
    ASSERT_EQ(EGifPutLine(gif, row.data(), width), GIF_OK);
  }
  GifFreeMapObject(map);
  ASSERT_EQ(EGifCloseFile(gif, &error), GIF_OK);
}

}  // namespace vx::testing
