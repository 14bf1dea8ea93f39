// DISPLAY of a 1024 x 1024 image on the 1024 x 768 screen, per sample size
// and stretch: the time of reading, mapping and writing lines to the screen
// and the refresh buffer.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "command/command_loop.h"
#include "command/program.h"
#include "display/cursor.h"
#include "imagefile/image_units.h"
#include "screen_program.h"

namespace {

// The label text in image_path spells out 1024 and 2048 for this side, so a change here has to be
// carried into that text as well.
constexpr int kSide = 1024;

// A labelled image of kSide x kSide samples of the given size, made once.
std::string image_path(int bits) {
  std::string name = "/tmp/vx_display_bench_" + std::to_string(bits) + ".img";
  // One record is 2048 bytes for both sizes: two lines of 8-bit samples or one line of 16-bit
  // samples.
  std::string label =
      "RECORD_BYTES = 2048\r\nLABEL_RECORDS = 1\r\n^IMAGE = 2\r\nOBJECT = IMAGE\r\n  LINES = "
      "1024\r\n"
      "  LINE_SAMPLES = 1024\r\n  SAMPLE_BITS = " +
      std::to_string(bits) + "\r\n  SAMPLE_TYPE = LSB_INTEGER\r\nEND_OBJECT\r\nEND\r\n";
  // Spaces fill the label out to a whole record, so the samples start at byte 2048, where record 2
  // begins.
  std::vector<unsigned char> block(2048, ' ');
  std::copy(label.begin(), label.end(), block.begin());
  std::FILE* file = std::fopen(name.c_str(), "wb");
  if (file == nullptr) std::abort();
  std::fwrite(block.data(), 1, block.size(), file);
  const std::size_t bytes = static_cast<std::size_t>(bits / 8);
  std::vector<unsigned char> line(kSide * bytes);
  for (int l = 0; l < kSide; ++l) {
    for (std::size_t s = 0; s < kSide; ++s) {
      unsigned value = static_cast<unsigned>(l) * 3 + static_cast<unsigned>(s) * 5;
      // Low byte first, as LSB_INTEGER in the label says.
      for (std::size_t b = 0; b < bytes; ++b)
        line[s * bytes + b] = static_cast<unsigned char>(value >> (8 * b));
    }
    std::fwrite(line.data(), 1, line.size(), file);
  }
  std::fclose(file);
  return name;
}

void run_display(benchmark::State& state, int bits, const char* set, const char* display) {
  vx::bench::ScreenProgram screen;
  vx::Program& p = screen.p;
  // Writing the file, FILE and the SET command all come before the loop, so only the display
  // command is timed.
  vx::execute_command_line(p, "FILE " + image_path(bits));
  // An error set before the loop makes it run no iterations, so no return is needed.
  if (!p.units.image_open) state.SkipWithError("FILE failed");
  vx::execute_command_line(p, set);
  for (auto _ : state) {
    vx::execute_command_line(p, display);
    benchmark::DoNotOptimize(p.device.frame().levels.data());
  }
  // The rate counts screen samples, not image samples, with the extent read once the last display
  // is done.
  state.SetItemsProcessed(state.iterations() * p.view.screen.lines * p.view.screen.samples);
}

void BM_Display8BitFullRange(benchmark::State& state) { run_display(state, 8, "SET", "DISPLAY"); }
void BM_Display8BitStretched(benchmark::State& state) {
  run_display(state, 8, "SET LO=20 HI=200", "DISPLAY");
}
void BM_Display8BitAutoset(benchmark::State& state) {
  run_display(state, 8, "SET", "DISPLAY AUTOSET");
}
void BM_Display8BitZoom(benchmark::State& state) { run_display(state, 8, "SET", "DISPLAY ZOOM 3"); }
// The samples reach 8184, so some lie above this HI.
void BM_Display16Bit(benchmark::State& state) { run_display(state, 16, "SET HI=4095", "DISPLAY"); }
void BM_Display16BitSubsample(benchmark::State& state) {
  run_display(state, 16, "SET HI=4095", "DISPLAY SUB 2");
}

BENCHMARK(BM_Display8BitFullRange)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Display8BitStretched)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Display8BitAutoset)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Display8BitZoom)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Display16Bit)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Display16BitSubsample)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
