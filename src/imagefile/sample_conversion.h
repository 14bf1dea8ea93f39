#pragma once
// Converts a line of samples between 1, 4, 8, 16 and 32 bits. Samples of 16
// and 32 bits are in the machine's byte order; 1- and 4-bit samples are packed
// with the first sample in the high bits.

#include <cstdint>
#include <span>
#include <string>

namespace vx {

[[nodiscard]] std::string convert_samples(std::span<const std::uint8_t> source, int source_bits, int target_bits,
                                          std::int32_t count, std::span<std::uint8_t> target);

}  // namespace vx
