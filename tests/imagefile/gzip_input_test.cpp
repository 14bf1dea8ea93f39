/*
 * Checks gunzip_to_memory on gzip files built in memory: what it inflates, which message it gives,
 * and when it stops. Each case goes through unpack, which writes the bytes to a scratch file,
 * opens it, inflates it under a limit and reads the result back. The limit is 1 MiB throughout, so
 * the cases differ only in the file. The count of inflated bytes tells a refusal made beforehand
 * from one made while inflating.
 */
#include "imagefile/gzip_input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "imagefile/image_fixtures.h"

namespace vx {
namespace {

using Bytes = std::vector<std::uint8_t>;

struct Unpacked {
  Bytes bytes;
  std::string message;
  // Zero with a message means that the file was turned down before any inflating.
  std::uint64_t inflated_bytes = 0;
};

// The name given to gunzip_to_memory is the bare IN.GZ and not the scratch path, so the expected
// messages do not depend on the directory.
Unpacked unpack(const testing::ScratchDirectory& dir, const Bytes& file, std::uint64_t limit) {
  std::string path = dir.write("IN.GZ", file);
  OwnedFile in(std::fopen(path.c_str(), "rb"));
  GunzipResult result = gunzip_to_memory(in.get(), "IN.GZ", limit);
  Unpacked out{{}, result.message, result.inflated_bytes};
  // Without a result file the bytes stay empty, which is what the failing cases expect.
  if (result.file) {
    // An int, so that a byte of 0xFF is not taken for EOF.
    int c = 0;
    while ((c = std::fgetc(result.file.get())) != EOF)
      out.bytes.push_back(static_cast<std::uint8_t>(c));
  }
  return out;
}

TEST(GzipInput, MembersPaddingAndDamage) {
  testing::ScratchDirectory dir;
  // 70000 bytes are more than deflate's window of 32 KiB, so the window has to slide while the
  // member is inflated.
  Bytes first(70000), second{'t', 'w', 'o'};
  for (std::size_t i = 0; i < first.size(); ++i) first[i] = testing::pattern_byte(i);
  Bytes one = testing::gzipped(first);
  Bytes both = one;
  Bytes more = testing::gzipped(second);
  both.insert(both.end(), more.begin(), more.end());
  Bytes padded = one;
  padded.resize(padded.size() + 512, 0);
  Bytes flipped = one;
  flipped[one.size() / 2] ^= 0xFF;
  // Members one after another inflate to their contents one after another, with nothing between
  // them.
  Bytes joined = first;
  joined.insert(joined.end(), second.begin(), second.end());
  struct Case {
    const char* what;
    Bytes file;
    Bytes want;
    std::string message;
  };
  // The two cuts stop inside the compressed data and right after the 10 bytes of a plain gzip
  // header. Damaged files must yield no bytes at all, not the part that could be inflated.
  const Case cases[] = {
      {"one member", one, first, ""},
      {"two members", both, joined, ""},
      {"zeros after the stream", padded, first, ""},
      {"cut short", Bytes(one.begin(), one.begin() + 100), {}, "Damaged compressed file : IN.GZ"},
      {"header only", Bytes(one.begin(), one.begin() + 10), {}, "Damaged compressed file : IN.GZ"},
      {"a byte changed", flipped, {}, "Damaged compressed file : IN.GZ"},
  };
  for (const Case& c : cases) {
    Unpacked got = unpack(dir, c.file, 1 << 20);
    EXPECT_EQ(got.message, c.message) << c.what;
    EXPECT_EQ(got.bytes, c.want) << c.what;
  }
}

// A small file that inflates to far more than the bound stops at the bound.
TEST(GzipInput, OutputBeyondTheBoundIsRefused) {
  testing::ScratchDirectory dir;
  Bytes bomb = testing::gzipped(Bytes(16 << 20, 0));
  // Deflate packs at best about 1032 to 1, so 16 MiB of zeros take some 16 KB. The size of the
  // file alone says little about its output.
  ASSERT_LT(bomb.size(), 30000u);
  EXPECT_EQ(unpack(dir, bomb, 1 << 20).message, "Uncompressed file too large for memory : IN.GZ");
}

Bytes joined(Bytes first, const Bytes& second) {
  first.insert(first.end(), second.begin(), second.end());
  return first;
}

// Files that would inflate past the bound are refused before a byte is
// inflated when their codes can be counted; when neither the tail of the file
// nor its first bytes give a hint, inflating stops at the bound. Files within
// it open, whatever their last bytes say.
TEST(GzipInput, FilesPastTheBoundAreRefusedBeforeInflating) {
  testing::ScratchDirectory dir;
  constexpr std::uint64_t kLimit = 1 << 20;
  const Bytes bomb = testing::gzipped(Bytes(16 << 20, 0));
  // Half the limit: this member fits by itself, so only what follows it can push a file past the
  // bound.
  Bytes image(kLimit / 2);
  for (std::size_t i = 0; i < image.size(); ++i) image[i] = testing::pattern_byte(i);
  Bytes noise(4096);
  for (std::size_t i = 0; i < noise.size(); ++i) noise[i] = static_cast<std::uint8_t>(i * i >> 3);
  // Nearly incompressible, so about 96 KiB of file lie ahead of the bomb in the case that uses it,
  // and the start of that file looks ordinary.
  Bytes random(96 << 10);
  std::uint32_t state = 1;
  for (std::uint8_t& b : random) b = static_cast<std::uint8_t>((state = state * 69069u + 1u) >> 24);
  const Bytes packed_image = testing::gzipped(image);
  // Mostly zeros, so its size says it is worth counting.
  const Bytes blank = testing::gzipped(joined(noise, Bytes(kLimit - 1 - noise.size(), 0)));
  Bytes miscounted = blank;
  // The last four bytes of a member hold its length, lowest byte first. Here it is 1048575, or
  // 0x0FFFFF, so the flip turns 0xFF into 0xFE and the trailer claims one byte too few.
  miscounted[miscounted.size() - 4] ^= 1;
  const std::string too_large = "Uncompressed file too large for memory : IN.GZ";
  struct Case {
    const char* what;
    Bytes file;
    std::string message;
    bool inflated;  // bytes were inflated before the answer
  };
  // In the last case the closing bytes, read as a length, would be 0x7FFFFFFF, about 2 GiB. They
  // belong to no member, so the file must still open.
  const Case cases[] = {
      {"one member", bomb, too_large, false},
      {"zeros after it", joined(bomb, Bytes(512, 0)), too_large, false},
      {"the last of two members", joined(packed_image, bomb), too_large, false},
      {"a small member after it", joined(bomb, testing::gzipped(noise)), too_large, false},
      {"after ordinary data, a small member after it",
       joined(joined(testing::gzipped(random), bomb), testing::gzipped(noise)), too_large, true},
      {"just within the bound", blank, "", true},
      {"within it, its length miscounted", miscounted, "Damaged compressed file : IN.GZ", true},
      {"within it, cut short", Bytes(blank.begin(), blank.end() - 100),
       "Damaged compressed file : IN.GZ", true},
      {"a tail that claims gigabytes", joined(packed_image, {0x01, 0xFF, 0xFF, 0xFF, 0x7F}), "",
       true},
  };
  for (const Case& c : cases) {
    Unpacked got = unpack(dir, c.file, kLimit);
    EXPECT_EQ(got.message, c.message) << c.what;
    if (c.inflated) {
      EXPECT_GT(got.inflated_bytes, 0u) << c.what;
    } else {
      EXPECT_EQ(got.inflated_bytes, 0u) << c.what;
    }
  }
  // The largest output tried, 1048575 bytes, must also arrive complete and not merely without a
  // message.
  EXPECT_EQ(unpack(dir, blank, kLimit).bytes, joined(noise, Bytes(kLimit - 1 - noise.size(), 0)));
}

}  // namespace
}  // namespace vx
