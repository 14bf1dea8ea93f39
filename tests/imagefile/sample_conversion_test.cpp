/*
 * Checks convert_samples, which turns a line of samples from one bit size to another, by comparing
 * its output bytes with expected ones. One test runs a table of supported pairs, and the other
 * checks the messages of refused calls.
 */
#include "imagefile/sample_conversion.h"

#include <gtest/gtest.h>

#include <cstring>

namespace vx {
namespace {

// Samples as bytes in the machine's order for the given size.
std::vector<std::uint8_t> samples_of(int bits, std::initializer_list<std::uint32_t> values) {
  std::vector<std::uint8_t> bytes;
  for (std::uint32_t v : values) {
    std::uint8_t raw[4];
    // Narrowing first picks the low half whatever the machine's byte order; copying two bytes of v
    // would not.
    auto w16 = static_cast<std::uint16_t>(v);
    if (bits == 16) std::memcpy(raw, &w16, 2);
    if (bits == 32) std::memcpy(raw, &v, 4);
    if (bits == 8) raw[0] = static_cast<std::uint8_t>(v);
    bytes.insert(bytes.end(), raw, raw + bits / 8);
  }
  return bytes;
}

TEST(ConvertSamples, EveryPairOfTheTable) {
  struct Case {
    int from;
    int to;
    std::vector<std::uint8_t> source;
    std::int32_t count;
    std::vector<std::uint8_t> expected;
  };
  // Reduction differs by pair: 16 to 8 keeps the high byte (0x1234 gives 0x12), while 32 to 8 and
  // the reductions to 4 or 1 bits keep the low bits. 16 to 32 extends the sign, 8 to 16 does not.
  // Packed samples fill a byte from its high end, so 1, 2, 3 become 0x12, 0x30 with a zero filler.
  const Case cases[] = {
      {16, 8, samples_of(16, {18 * 256 + 52, 0xFFFF}), 2, {18, 255}},
      {32, 8, samples_of(32, {0x12345678}), 1, {0x78}},
      {8, 16, {200, 7}, 2, samples_of(16, {200, 7})},
      {8, 32, {200}, 1, samples_of(32, {200})},
      {16, 32, samples_of(16, {0xFFFF, 0x7FFF}), 2, samples_of(32, {0xFFFFFFFF, 0x7FFF})},
      {32, 16, samples_of(32, {0x00012345}), 1, samples_of(16, {0x2345})},
      {8, 4, {1, 2, 3, 4}, 4, {0x12, 0x34}},
      {8, 4, {0x21, 0x32, 0x43}, 3, {0x12, 0x30}},
      {16, 4, samples_of(16, {0x0013, 0x0024}), 2, {0x34}},
      {4, 8, {0x12, 0x34}, 4, {1, 2, 3, 4}},
      {4, 16, {0xF1}, 2, samples_of(16, {15, 1})},
      {1, 8, {0xA0}, 3, {1, 0, 1}},
      {1, 16, {0x80}, 2, samples_of(16, {1, 0})},
      {8, 1, {1, 0, 1, 1, 0, 0, 0, 3, 2}, 9, {0xB1, 0x00}},
      {16, 1, samples_of(16, {0x0101, 0x0100}), 2, {0x80}},
      {8, 8, {9, 8, 7}, 3, {9, 8, 7}},
      {4, 4, {0xAB, 0xC0}, 3, {0xAB, 0xC0}},
  };
  for (const Case& c : cases) {
    // Sized exactly to the expected bytes and filled with 0xEE, so a byte left unwritten shows.
    std::vector<std::uint8_t> out(c.expected.size(), 0xEE);
    ASSERT_EQ(convert_samples(c.source, c.from, c.to, c.count, out), "")
        << c.from << " to " << c.to;
    EXPECT_EQ(out, c.expected) << c.from << " to " << c.to;
  }
}

TEST(ConvertSamples, OtherPairsAndShortBuffersConvertNothing) {
  std::vector<std::uint8_t> source(8, 0x55);
  std::vector<std::uint8_t> out(8, 0xEE);
  for (auto [from, to] : {std::pair{1, 4}, {4, 1}, {4, 32}, {32, 1}, {8, 12}, {12, 12}}) {
    EXPECT_EQ(convert_samples(source, from, to, 2, out), "That pixel conversion is not supported")
        << from << to;
    EXPECT_EQ(out, std::vector<std::uint8_t>(8, 0xEE));
  }
  // Four 32-bit samples need 16 output bytes and there are 8; in the next call five 16-bit samples
  // need 10 source bytes and there are 8.
  EXPECT_EQ(convert_samples(source, 8, 32, 4, out), "Line buffer too small");
  EXPECT_EQ(convert_samples(source, 16, 8, 5, out), "Line buffer too small");
}

}  // namespace
}  // namespace vx
