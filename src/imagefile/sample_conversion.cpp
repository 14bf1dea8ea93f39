/*
 * Reads, repacks and resizes samples held in raw byte lines. convert_samples checks the sizes and
 * both buffers, then takes each sample through sample_at, convert and put as an unsigned 32-bit
 * value. Failures come back as message text, and an empty string means success. No state is kept
 * between calls.
 */
#include "imagefile/sample_conversion.h"

#include <algorithm>
#include <cstring>

namespace vx {

std::int64_t sample_bytes(std::int32_t sample_bits, std::int64_t count) {
  if (sample_bits <= 0 || count <= 0) return 0;
  // Rounds up to whole bytes: 9 one-bit samples give (9 - 1) / 8 + 1 = 2.
  return (count * sample_bits - 1) / 8 + 1;
}

// The index is not checked against the line, so the caller must size it first.
std::uint32_t sample_at(std::span<const std::uint8_t> line, int bits, std::size_t i) {
  switch (bits) {
    case 1:
      // Sample 10 is in byte 1, shifted down by 7 - 2 = 5.
      return (std::uint32_t{line[i / 8]} >> (7 - i % 8)) & 1u;
    case 4:
      return (std::uint32_t{line[i / 2]} >> (i % 2 == 0 ? 4u : 0u)) & 15u;
    case 8:
      return line[i];
    case 16: {
      std::uint16_t v = 0;
      // memcpy because the line need not be aligned for a 16-bit load.
      std::memcpy(&v, &line[i * 2], 2);
      return v;
    }
    default: {
      std::uint32_t v = 0;
      std::memcpy(&v, &line[i * 4], 4);
      return v;
    }
  }
}

double real_at(std::span<const std::uint8_t> line, int bits, std::size_t i) {
  if (bits == 64) {
    double v = 0.0;
    std::memcpy(&v, &line[i * 8], 8);
    return v;
  }
  float v = 0.0f;
  std::memcpy(&v, &line[i * 4], 4);
  return v;
}

namespace {

void put(std::span<std::uint8_t> line, int bits, std::size_t i, std::uint32_t v) {
  switch (bits) {
    case 1: {
      auto mask = static_cast<std::uint8_t>(0x80u >> (i % 8));
      // Changes one bit and keeps the other seven, which belong to neighbouring samples.
      line[i / 8] =
          static_cast<std::uint8_t>((v & 1u) != 0 ? line[i / 8] | mask : line[i / 8] & ~mask);
      break;
    }
    case 4: {
      unsigned shift = i % 2 == 0 ? 4 : 0;
      line[i / 2] =
          static_cast<std::uint8_t>((line[i / 2] & ~(15u << shift)) | ((v & 15u) << shift));
      break;
    }
    case 8:
      line[i] = static_cast<std::uint8_t>(v);
      break;
    case 16: {
      auto w = static_cast<std::uint16_t>(v);
      std::memcpy(&line[i * 2], &w, 2);
      break;
    }
    default:
      std::memcpy(&line[i * 4], &v, 4);
      break;
  }
}

bool supported(int from, int to) {
  // Pairs hold in both directions; 1 with 4, 1 with 32 and 4 with 32 are refused.
  auto is = [&](int a, int b) { return (from == a && to == b) || (from == b && to == a); };
  return is(8, 16) || is(16, 32) || is(8, 32) || is(4, 8) || is(4, 16) || is(1, 8) || is(1, 16);
}

// 16 to 8 bits keeps the high byte, 16 to 32 extends the sign; every other
// pair keeps the low bits or widens with zeros.
std::uint32_t convert(std::uint32_t v, int from, int to) {
  if (from == 16 && to == 8) return v >> 8;
  // 0x8001 becomes 0xFFFF8001 here, but 0x80 when going to 8 bits.
  if (from == 16 && to == 32)
    return static_cast<std::uint32_t>(std::int32_t{static_cast<std::int16_t>(v)});
  return v;
}

}  // namespace

std::string convert_samples(std::span<const std::uint8_t> source, int source_bits, int target_bits,
                            std::int32_t count, std::span<std::uint8_t> target) {
  if (source_bits != target_bits && !supported(source_bits, target_bits))
    return "That pixel conversion is not supported";
  if (count <= 0) return {};
  // Equal sizes skip the pair test above, so an odd size such as 12 to 12 is caught here.
  if (!usable_sample_bits(source_bits)) return "That pixel conversion is not supported";
  auto in = static_cast<std::size_t>(sample_bytes(source_bits, count));
  auto out = static_cast<std::size_t>(sample_bytes(target_bits, count));
  if (source.size() < in || target.size() < out) return "Line buffer too small";
  if (source_bits == target_bits) {
    std::copy_n(source.begin(), in, target.begin());
    return {};
  }
  // put leaves neighbouring bits alone, so without this the spare bits of the last byte would keep
  // old contents.
  if (target_bits < 8) std::fill_n(target.begin(), out, std::uint8_t{0});
  for (std::size_t i = 0; i < static_cast<std::size_t>(count); ++i)
    put(target, target_bits, i,
        convert(sample_at(source, source_bits, i), source_bits, target_bits));
  return {};
}

}  // namespace vx
