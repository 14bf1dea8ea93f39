// Opening an 8192 x 8192 8-bit labelled image with its whole-image memory
// copy, against reading the same file the way cat does (warm cache).

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "imagefile/image_units.h"

namespace {

constexpr int kSide = 8192;

class NoQuestions : public vx::LabelDialogue {
 public:
  void show_lines(const std::vector<std::string>&) override {}
  void show_error(std::string_view) override {}
  std::string ask(std::string_view) override { return {}; }
};

// The image file, made once per run (VX_BENCH_IMAGE names it, else /tmp).
const std::string& image_path() {
  static const std::string path = [] {
    const char* given = std::getenv("VX_BENCH_IMAGE");
    std::string name = given != nullptr ? given : "/tmp/vx_bench_8192.img";
    std::string label =
        "RECORD_BYTES = 8192\r\nLABEL_RECORDS = 1\r\n^IMAGE = 2\r\nOBJECT = IMAGE\r\n"
        "  LINES = 8192\r\n  LINE_SAMPLES = 8192\r\n  SAMPLE_BITS = 8\r\nEND_OBJECT\r\nEND\r\n";
    std::vector<char> line(kSide, ' ');
    std::copy(label.begin(), label.end(), line.begin());
    std::FILE* file = std::fopen(name.c_str(), "wb");
    if (file == nullptr) std::abort();
    std::fwrite(line.data(), 1, line.size(), file);
    for (int l = 0; l < kSide; ++l) {
      for (int s = 0; s < kSide; ++s)
        line[static_cast<std::size_t>(s)] = static_cast<char>((l + s) & 0xFF);
      std::fwrite(line.data(), 1, line.size(), file);
    }
    std::fclose(file);
    return name;
  }();
  return path;
}

void BM_OpenWithMemoryCopy(benchmark::State& state) {
  vx::Allocator allocator;
  vx::MemoryStore store;
  vx::ImageUnits units;
  NoQuestions dialogue;
  vx::LabelReading reading = vx::label_reading_with(dialogue);
  for (auto _ : state) {
    vx::OpenResult opened =
        vx::open_image_for_reading(units, allocator, store, 0, image_path(), reading);
    if (!opened.message.empty() || !vx::has_memory_copy(units)) state.SkipWithError("open failed");
    // Every line brought in, as showing the whole image would.
    vx::complete_memory_copy(units);
    benchmark::DoNotOptimize(units.memory);
    static_cast<void>(vx::close_image(units, 0));
  }
  state.SetBytesProcessed(state.iterations() * (std::int64_t{kSide} + 1) * kSide);
}
BENCHMARK(BM_OpenWithMemoryCopy)->Unit(benchmark::kMillisecond)->UseRealTime();

// What cat does: read 128 KiB at a time to the end (the output is /dev/null).
void BM_ReadLikeCat(benchmark::State& state) {
  std::vector<char> buffer(128 * 1024);
  for (auto _ : state) {
    int fd = ::open(image_path().c_str(), O_RDONLY);
    while (::read(fd, buffer.data(), buffer.size()) > 0) benchmark::ClobberMemory();
    ::close(fd);
  }
  state.SetBytesProcessed(state.iterations() * (std::int64_t{kSide} + 1) * kSide);
}
BENCHMARK(BM_ReadLikeCat)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
