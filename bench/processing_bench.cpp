// The processing commands on a full 1024 x 768 screen of 256 levels, the
// refresh buffer in memory: the time of one command, screen and refresh
// buffer written. bench/run.sh sets these beside ImageMagick's same filters.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "command/command_loop.h"
#include "command/program.h"
#include "display/cursor.h"
#include "screen_program.h"

namespace {

// A picture with edges, gradients and noise, so no filter takes a shortcut.
std::uint8_t level_at(int line, int sample) {
  const unsigned noise = static_cast<unsigned>(line * 7919 + sample * 104729) % 23u;
  const unsigned ramp = static_cast<unsigned>(line / 3 + sample / 5);
  const unsigned block = ((line / 64 + sample / 64) % 2u) * 60u;
  return static_cast<std::uint8_t>((ramp + block + noise) % 256u);
}

// Puts the same picture on the screen and into the refresh buffer.
void show_picture(vx::Program& p) {
  static const std::vector<std::uint8_t> picture = [&] {
    std::vector<std::uint8_t> levels;
    for (int line = 1; line <= p.device.lines(); ++line)
      for (int sample = 1; sample <= p.device.samples(); ++sample)
        levels.push_back(level_at(line, sample));
    return levels;
  }();
  const auto width = static_cast<std::size_t>(p.device.samples());
  for (int line = 1; line <= p.device.lines(); ++line)
    vx::write_screen_run(p.device, p.refresh,
                         {picture.data() + static_cast<std::size_t>(line - 1) * width, width}, line,
                         1);
}

void run_command(benchmark::State& state, const std::string& command) {
  vx::bench::ScreenProgram screen;
  vx::Program& p = screen.p;
  const vx::PaletteColours palette = p.device.palette_in_force();
  show_picture(p);
  for (auto _ : state) {
    vx::execute_command_line(p, command);
    benchmark::DoNotOptimize(p.device.frame().levels.data());
    // A filter repeated on its own result would work on a flatter picture.
    state.PauseTiming();
    show_picture(p);
    p.device.load_palette(palette);
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * p.device.lines() * p.device.samples());
}

}  // namespace

int main(int argc, char** argv) {
  // Each benchmark is named by its command line; run.sh matches them by it.
  // Twenty runs of each: the untimed putting back of the picture between
  // runs would otherwise dwarf the short ones.
  for (const char* command :
       {"ENHANCE MEAN SCR",   "ENHANCE MEAN 1 SCR", "ENHANCE MEAN 2 SCR",  "ENHANCE EDGE SCR",
        "ENHANCE EDGE 1 SCR", "ENHANCE MEDIAN SCR", "ENHANCE CON SCR",     "ENHANCE CON 1 SCR",
        "ENHANCE SMEAR SCR",  "ENHANCE TORVEK SCR", "ENHANCE UNSHARP SCR", "ENHANCE LOG SCR",
        "ENHANCE POWER SCR",  "ENHANCE STAIR SCR",  "ENHANCE SORT SCR",    "ROTATE 30 SCR",
        "ROTATE 180 SCR",     "SLANT SCR",          "BRIGHTEN SCR",        "MASK LO 100 SCR"})
    benchmark::RegisterBenchmark(
        command, [command](benchmark::State& state) { run_command(state, command); })
        ->Unit(benchmark::kMillisecond)
        ->Iterations(20);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
