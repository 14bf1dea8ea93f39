// Any bytes as a gzip-compressed file: inflated into memory within a bound,
// or refused with a message; and their codes counted, within a bound small
// enough that the count stops early too. A count of a stream that inflates
// must give the bytes inflating gave.

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <vector>

#include "imagefile/gzip_input.h"
#include "imagefile/gzip_output_count.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  constexpr std::uint64_t kLimit = std::uint64_t{64} << 20;
  vx::OwnedFile in(std::tmpfile());
  if (!in) return 0;
  std::fwrite(data, 1, size, in.get());
  static_cast<void>(vx::count_gzip_output(in.get(), std::uint64_t{1} << 16));
  std::optional<std::uint64_t> counted = vx::count_gzip_output(in.get(), kLimit);
  vx::GunzipResult result = vx::gunzip_to_memory(in.get(), "FUZZ.GZ", kLimit);
  if (result.file && counted && *counted != result.inflated_bytes) std::abort();
  if (result.file) {
    std::vector<char> piece(1 << 16);
    while (std::fread(piece.data(), 1, piece.size(), result.file.get()) == piece.size()) {
    }
  }
  return 0;
}
