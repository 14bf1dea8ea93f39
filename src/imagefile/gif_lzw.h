#pragma once
// The LZW compression of a GIF raster: variable-width codes packed low bit
// first, a clear code at the start and each time the code table fills.

#include <cstdint>
#include <span>
#include <vector>

namespace vx {

class GifLzwEncoder {
 public:
  // Starts a raster of pixels of code_bits bits (2 to 8; fewer bits are
  // written as 2) and puts the first clear code into out.
  void start(int code_bits, std::vector<std::uint8_t>& out);
  // Compresses the next pixels, each masked to the code size; whole bytes go to out.
  void add(std::span<const std::uint8_t> pixels, std::vector<std::uint8_t>& out);
  // Puts the last string, the end code and the bits still held.
  void finish(std::vector<std::uint8_t>& out);

 private:
  static constexpr int kSlotBits = 14;
  static constexpr std::uint32_t kEmptySlot = 0xFFFFFFFF;

  void put_code(int code, std::vector<std::uint8_t>& out);
  void clear_table();
  // The code of the string `prefix` + pixel, or -1.
  [[nodiscard]] int find(std::uint32_t key, std::size_t& slot) const;

  // Each slot holds (key << 12) | code, key = (prefix code << 8) | pixel.
  std::vector<std::uint32_t> slots_;
  int code_bits_ = 2;
  int clear_code_ = 4;
  int next_code_ = 0;
  int code_width_ = 0;
  int width_limit_ = 0;  // the first code that needs a wider code
  std::uint8_t pixel_mask_ = 0;
  int prefix_ = -1;  // the string matched so far; -1 before the first pixel
  std::uint64_t bits_ = 0;
  int bit_count_ = 0;
};

}  // namespace vx
