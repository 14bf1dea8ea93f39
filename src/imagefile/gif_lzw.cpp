/*
 * Turns a raster's pixels into LZW codes packed into bytes. start sizes the string table, so it
 * must run before add, which lengthens the matched string pixel by pixel and writes its code once
 * the table lacks the longer one. That string and the leftover bits carry over between add calls
 * until finish flushes both.
 */
#include "imagefile/gif_lzw.h"

#include <algorithm>

namespace vx {

namespace {

constexpr int kLastCode = 4095;  // codes are at most 12 bits

std::size_t slot_of(std::uint32_t key, int slot_bits) {
  return (key * 0x9E3779B1u) >> (32 - slot_bits);
}

}  // namespace

void GifLzwEncoder::start(int code_bits, std::vector<std::uint8_t>& out) {
  code_bits_ = std::clamp(code_bits, 2, 8);
  clear_code_ = 1 << code_bits_;
  pixel_mask_ = static_cast<std::uint8_t>(clear_code_ - 1);
  prefix_ = -1;
  bits_ = 0;
  bit_count_ = 0;
  clear_table();
  put_code(clear_code_, out);
}

void GifLzwEncoder::clear_table() {
  slots_.assign(std::size_t{1} << kSlotBits, kEmptySlot);
  next_code_ = clear_code_ + 2;
  code_width_ = code_bits_ + 1;
  width_limit_ = 1 << code_width_;
}

int GifLzwEncoder::find(std::uint32_t key, std::size_t& slot) const {
  constexpr std::size_t kMask = (std::size_t{1} << kSlotBits) - 1;
  // A miss leaves slot at the free place where add stores the new string. Fewer than 4096 codes in
  // 16384 slots keep one free, so the probe ends.
  for (slot = slot_of(key, kSlotBits);; slot = (slot + 1) & kMask) {
    const std::uint32_t entry = slots_[slot];
    if (entry == kEmptySlot) return -1;
    if ((entry >> 12) == key) return static_cast<int>(entry & 0xFFF);
  }
}

void GifLzwEncoder::put_code(int code, std::vector<std::uint8_t>& out) {
  bits_ |= static_cast<std::uint64_t>(code) << bit_count_;
  bit_count_ += code_width_;
  while (bit_count_ >= 8) {
    out.push_back(static_cast<std::uint8_t>(bits_));
    bits_ >>= 8;
    bit_count_ -= 8;
  }
  // The width grows once the next code to be made no longer fits.
  if (next_code_ >= width_limit_) width_limit_ = 1 << ++code_width_;
}

void GifLzwEncoder::add(std::span<const std::uint8_t> pixels, std::vector<std::uint8_t>& out) {
  auto it = pixels.begin();
  if (prefix_ < 0 && it != pixels.end()) prefix_ = *it++ & pixel_mask_;
  int prefix = prefix_;
  for (; it != pixels.end(); ++it) {
    const int pixel = *it & pixel_mask_;
    const auto key = static_cast<std::uint32_t>(prefix) << 8 | static_cast<std::uint32_t>(pixel);
    std::size_t slot = 0;
    const int code = find(key, slot);
    if (code >= 0) {
      prefix = code;
      continue;
    }
    // Goes out before the new string is stored: with 8-bit pixels, the code written while
    // next_code_ is 512 still takes 9 bits, later ones 10.
    put_code(prefix, out);
    prefix = pixel;
    // Code 4095 is never assigned, so no code needs 13 bits. The clear code must go out at the old
    // width, before the table resets.
    if (next_code_ >= kLastCode) {
      put_code(clear_code_, out);
      clear_table();
    } else {
      slots_[slot] = key << 12 | static_cast<std::uint32_t>(next_code_++);
    }
  }
  prefix_ = prefix;
}

void GifLzwEncoder::finish(std::vector<std::uint8_t>& out) {
  if (prefix_ >= 0) put_code(prefix_, out);
  put_code(clear_code_ + 1, out);
  // The last byte's unused high bits are zero.
  while (bit_count_ > 0) {
    out.push_back(static_cast<std::uint8_t>(bits_));
    bits_ >>= 8;
    bit_count_ -= 8;
  }
  bits_ = 0;
  bit_count_ = 0;
  prefix_ = -1;
}

}  // namespace vx
