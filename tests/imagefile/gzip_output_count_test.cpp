#include "imagefile/gzip_output_count.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <optional>
#include <string>
#include <vector>

#include "imagefile/image_fixtures.h"
#include "platform/owned_file.h"

namespace vx {
namespace {

using Bytes = std::vector<std::uint8_t>;

std::optional<std::uint64_t> count(const testing::ScratchDirectory& dir, const Bytes& file,
                                   std::uint64_t bound = UINT64_MAX / 2,
                                   std::uint64_t least_ratio = 0) {
  std::string path = dir.write("IN.GZ", file);
  OwnedFile in(std::fopen(path.c_str(), "rb"));
  return count_gzip_output(in.get(), bound, least_ratio);
}

Bytes joined(Bytes first, const Bytes& second) {
  first.insert(first.end(), second.begin(), second.end());
  return first;
}

// Bytes a compressor cannot shorten much, and bytes it shortens a lot.
Bytes noise(std::size_t size) {
  Bytes bytes(size);
  std::uint32_t state = 12345;
  for (std::uint8_t& b : bytes) {
    state = state * 1103515245u + 12345u;
    b = static_cast<std::uint8_t>(state >> 24);
  }
  return bytes;
}
Bytes pattern(std::size_t size) {
  Bytes bytes(size);
  for (std::size_t i = 0; i < size; ++i) bytes[i] = testing::pattern_byte(i);
  return bytes;
}

// Every kind of block zlib writes (stored, fixed and dynamic codes) over
// every kind of data, counted to the byte.
TEST(GzipOutputCount, CountsWhatTheStreamInflatesTo) {
  testing::ScratchDirectory dir;
  struct Way {
    int level;
    int strategy;
  };
  const Way ways[] = {{0, Z_DEFAULT_STRATEGY},
                      {1, Z_DEFAULT_STRATEGY},
                      {9, Z_DEFAULT_STRATEGY},
                      {6, Z_FILTERED},
                      {6, Z_HUFFMAN_ONLY},
                      {6, Z_RLE},
                      {6, Z_FIXED}};
  Bytes text = testing::text_bytes("OBJECT = IMAGE\r\n  LINES = 3\r\nEND_OBJECT\r\nEND\r\n");
  for (const Bytes& data : {Bytes{}, text, pattern(70000), noise(100000), Bytes(300000, 0),
                            joined(noise(5000), Bytes(200000, 7))}) {
    for (const Way& way : ways) {
      EXPECT_EQ(count(dir, testing::gzipped(data, way.level, way.strategy)), data.size())
          << data.size() << " bytes, level " << way.level << " strategy " << way.strategy;
    }
  }
}

TEST(GzipOutputCount, HeadersMembersAndWhatFollows) {
  testing::ScratchDirectory dir;
  Bytes data = pattern(40000);
  Bytes one = testing::gzipped(data);
  char name[] = "FRAME.IMG";
  char comment[] = "from the archive";
  Bytef extra[] = {'A', 'P', 2, 0, 1, 2};
  gz_header fields{};
  fields.name = reinterpret_cast<Bytef*>(name);
  fields.comment = reinterpret_cast<Bytef*>(comment);
  fields.extra = extra;
  fields.extra_len = sizeof extra;
  fields.hcrc = 1;
  Bytes named = testing::gzipped(data, 6, Z_DEFAULT_STRATEGY, &fields);
  Bytes other = testing::gzipped(Bytes(5000, 3));
  struct Case {
    const char* what;
    Bytes file;
    std::optional<std::uint64_t> want;
  };
  const Case cases[] = {
      {"name, comment, extra field and header check", named, 40000},
      {"two members", joined(one, other), 45000},
      {"zeros after the last member", joined(one, Bytes(700, 0)), 40000},
      {"other bytes after the last member", joined(one, testing::text_bytes("xyz\xff")), 40000},
      {"cut short", Bytes(one.begin(), one.end() - 9), std::nullopt},
      {"header only", Bytes(one.begin(), one.begin() + 10), std::nullopt},
      {"trailer with another length", joined(Bytes(one.begin(), one.end() - 1), {9}), std::nullopt},
      {"a second member that breaks off", joined(one, {0x1F, 0x00, 1, 2}), std::nullopt},
      {"reserved flag", joined({0x1F, 0x8B, 8, 0x20}, Bytes(one.begin() + 4, one.end())),
       std::nullopt},
      {"not gzip", testing::text_bytes("PDS_VERSION_ID = PDS3"), std::nullopt},
      {"empty file", {}, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(count(dir, c.file), c.want) << c.what;
}

// Bytes no inflater would make: a copy from before the member's start, a
// block type that does not exist, a stored block whose length check fails.
TEST(GzipOutputCount, ImpossibleCodesGiveNoCount) {
  testing::ScratchDirectory dir;
  const Bytes header = {0x1F, 0x8B, 8, 0, 0, 0, 0, 0, 0, 3};
  // Fixed codes: length 3 (code 257, seven bits 0000001) at distance 1
  // (five bits 00000), with nothing before it; then a block type of 3.
  const Bytes reaching_back = joined(header, {0x03, 0x02, 0x00, 0x00});
  const Bytes no_such_block = joined(header, {0x07, 0x00});
  const Bytes stored_check = joined(header, {0x01, 0x05, 0x00, 0x00, 0x00});
  for (const Bytes& file : {reaching_back, no_such_block, stored_check})
    EXPECT_EQ(count(dir, joined(file, Bytes(16, 0))), std::nullopt);
}

// A stream of zeros that inflates far past the bound is counted only until it
// passes it, however much more it holds.
TEST(GzipOutputCount, StopsOnceTheBoundIsPassed) {
  testing::ScratchDirectory dir;
  Bytes bomb = testing::gzipped(Bytes(std::size_t{16} << 20, 0));
  std::optional<std::uint64_t> got = count(dir, bomb, std::uint64_t{1} << 20);
  ASSERT_TRUE(got.has_value());
  EXPECT_GT(*got, std::uint64_t{1} << 20);
  EXPECT_LE(*got, (std::uint64_t{1} << 20) + 258);
}

// Asked for a least ratio, the count gives up on a stream whose first 64 KiB
// inflate less than that, and goes on through one that inflates more.
TEST(GzipOutputCount, GivesUpOnOrdinaryDataWhenAsked) {
  testing::ScratchDirectory dir;
  const Bytes ordinary = testing::gzipped(noise(200000));
  const Bytes short_one = testing::gzipped(noise(30000));
  const Bytes zeros = testing::gzipped(Bytes(std::size_t{16} << 20, 0));
  EXPECT_EQ(count(dir, ordinary, UINT64_MAX / 2, 64), std::nullopt);
  EXPECT_EQ(count(dir, ordinary, UINT64_MAX / 2, 0), 200000u);
  EXPECT_EQ(count(dir, short_one, UINT64_MAX / 2, 64), 30000u);
  EXPECT_EQ(count(dir, joined(zeros, ordinary), UINT64_MAX / 2, 64), (16u << 20) + 200000u);
  EXPECT_EQ(count(dir, joined(ordinary, zeros), UINT64_MAX / 2, 64), std::nullopt);
}

}  // namespace
}  // namespace vx
