// Any bytes as a gzip-compressed file: inflated into memory within a bound,
// or refused with a message.

#include <cstdio>
#include <vector>

#include "imagefile/gzip_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  constexpr std::uint64_t kLimit = std::uint64_t{64} << 20;
  vx::OwnedFile in(std::tmpfile());
  if (!in) return 0;
  std::fwrite(data, 1, size, in.get());
  vx::GunzipResult result = vx::gunzip_to_memory(in.get(), "FUZZ.GZ", kLimit);
  if (result.file) {
    std::vector<char> piece(1 << 16);
    while (std::fread(piece.data(), 1, piece.size(), result.file.get()) == piece.size()) {
    }
  }
  return 0;
}
