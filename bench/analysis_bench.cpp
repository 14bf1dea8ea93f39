// PLOT of one 8192-sample 16-bit line, and PERSPECTIVE of a 4096 x 4096
// 16-bit image on the 1024 x 768 screen beside FILE + DISPLAY SUB 4 of the
// same image, each with its FILE, in the same run. run.sh makes the images
// and names them in VX_BENCH_LINE16 and VX_BENCH_IMAGE16.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "command/command_loop.h"
#include "command/program.h"
#include "display/cursor.h"
#include "screen_program.h"

namespace {

void run_commands(benchmark::State& state, const char* image_variable, const char* opened,
                  const char* command) {
  const char* image = std::getenv(image_variable);
  if (image == nullptr) {
    state.SkipWithError("no image named");
    return;
  }
  vx::bench::ScreenProgram screen;
  vx::Program& p = screen.p;
  const std::string file = std::string("FILE ") + image;
  if (opened != nullptr) vx::execute_command_line(p, file);
  for (auto _ : state) {
    if (opened == nullptr) vx::execute_command_line(p, file);
    if (!p.units.image_open) state.SkipWithError("FILE failed");
    vx::execute_command_line(p, command);
    benchmark::DoNotOptimize(p.device.frame().levels.data());
  }
}

void BM_PlotLine16Bit(benchmark::State& state) {
  run_commands(state, "VX_BENCH_LINE16", "open", "PLOT");
}
void BM_FilePerspective16Bit(benchmark::State& state) {
  run_commands(state, "VX_BENCH_IMAGE16", nullptr, "PERSPECTIVE");
}
void BM_FileDisplaySub4_16Bit(benchmark::State& state) {
  run_commands(state, "VX_BENCH_IMAGE16", nullptr, "DISPLAY SUB 4");
}

BENCHMARK(BM_PlotLine16Bit)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FilePerspective16Bit)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FileDisplaySub4_16Bit)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
