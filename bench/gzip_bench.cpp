// Inflating a gzip-compressed image into memory, as FILE does (the bytes are
// those inflated, so the rate is the inflate speed), and refusing a small file
// of zeros that inflates past the bound. VX_BENCH_GZIP names the compressed
// image (bench/run.sh gives its 4096 x 4096 8-bit image with noise compressed
// by gzip); without it that case is skipped.

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "imagefile/gzip_input.h"

namespace {

constexpr std::size_t kZeroPiece = std::size_t{1} << 20;
constexpr std::uint64_t kMemberBytes = std::uint64_t{1} << 30;

// One gzip member of a gigabyte of zeros.
std::vector<std::uint8_t> zeros_member() {
  z_stream stream{};
  std::vector<std::uint8_t> out(kMemberBytes / 256);
  if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, 16 + MAX_WBITS, 9, Z_RLE) != Z_OK)
    std::abort();
  std::vector<std::uint8_t> zeros(kZeroPiece, 0);
  stream.next_out = out.data();
  stream.avail_out = static_cast<uInt>(out.size());
  for (std::uint64_t done = 0; done < kMemberBytes; done += kZeroPiece) {
    stream.next_in = zeros.data();
    stream.avail_in = static_cast<uInt>(zeros.size());
    bool last = done + kZeroPiece >= kMemberBytes;
    int status = deflate(&stream, last ? Z_FINISH : Z_NO_FLUSH);
    if (status != (last ? Z_STREAM_END : Z_OK) || stream.avail_in != 0) std::abort();
  }
  out.resize(stream.total_out);
  deflateEnd(&stream);
  return out;
}

// Members enough to pass the bound by two gigabytes, made once per run
// (VX_BENCH_BOMB names the file, else /tmp).
const std::string& bomb_path() {
  static const std::string path = [] {
    const char* given = std::getenv("VX_BENCH_BOMB");
    std::string name = given != nullptr ? given : "/tmp/vx_gzip_bench_bomb.gz";
    std::vector<std::uint8_t> member = zeros_member();
    std::FILE* file = std::fopen(name.c_str(), "wb");
    if (file == nullptr) std::abort();
    for (std::uint64_t n = vx::gzip_output_limit() / kMemberBytes + 2; n > 0; --n)
      std::fwrite(member.data(), 1, member.size(), file);
    std::fclose(file);
    return name;
  }();
  return path;
}

void BM_InflateImage(benchmark::State& state) {
  const char* path = std::getenv("VX_BENCH_GZIP");
  if (path == nullptr) return state.SkipWithError("VX_BENCH_GZIP names no file");
  std::int64_t inflated = 0;
  for (auto _ : state) {
    vx::OwnedFile in(std::fopen(path, "rb"));
    if (!in) return state.SkipWithError("the file does not open");
    vx::GunzipResult result = vx::gunzip_to_memory(in.get(), path, vx::gzip_output_limit());
    if (!result.file) return state.SkipWithError(result.message.c_str());
    inflated += static_cast<std::int64_t>(result.inflated_bytes);
  }
  state.SetBytesProcessed(inflated);
}
BENCHMARK(BM_InflateImage)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RefuseBomb(benchmark::State& state) {
  const std::string& path = bomb_path();
  for (auto _ : state) {
    vx::OwnedFile in(std::fopen(path.c_str(), "rb"));
    vx::GunzipResult result = vx::gunzip_to_memory(in.get(), path, vx::gzip_output_limit());
    if (result.file || result.inflated_bytes != 0) return state.SkipWithError("inflated");
  }
}
BENCHMARK(BM_RefuseBomb)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
