#pragma once
// Converts a line of samples between 1, 4, 8, 16 and 32 bits. Samples of 16
// and 32 bits are in the machine's byte order; 1- and 4-bit samples are packed
// with the first sample in the high bits.

#include <cstdint>
#include <span>
#include <string>

namespace vx {

// 1, 4, 8, 16 or 32: the sizes images can have.
[[nodiscard]] constexpr bool usable_sample_bits(int bits) {
  return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 32;
}
// 32 and 64: the sizes of IEEE real samples.
[[nodiscard]] constexpr bool usable_real_bits(int bits) { return bits == 32 || bits == 64; }
// Whether samples of this size, integer or real, can be read.
[[nodiscard]] constexpr bool readable_sample_bits(int bits, bool real) {
  return real ? usable_real_bits(bits) : usable_sample_bits(bits);
}
// Real sample index (from 0) of a line of 32- or 64-bit reals in the
// machine's byte order.
[[nodiscard]] double real_at(std::span<const std::uint8_t> line, int bits, std::size_t index);
// Bytes that hold count samples of the given size; 0 for no samples.
[[nodiscard]] std::int64_t sample_bytes(std::int32_t sample_bits, std::int64_t count);
// Sample index (from 0) of a line of samples of the given size, unsigned.
[[nodiscard]] std::uint32_t sample_at(std::span<const std::uint8_t> line, int bits,
                                      std::size_t index);

[[nodiscard]] std::string convert_samples(std::span<const std::uint8_t> source, int source_bits,
                                          int target_bits, std::int32_t count,
                                          std::span<std::uint8_t> target);

}  // namespace vx
