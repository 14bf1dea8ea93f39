// COPY and MERGE of full 1024 x 768 screens of 256 levels, buffers and the
// refresh buffer in memory: the time of one command. bench/run.sh prints
// them against the 5 ms target.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "command/command_loop.h"
#include "command/program.h"
#include "display/cursor.h"
#include "quiet_host.h"

namespace {

// Levels with zeros among them, so MERGE takes both of its paths.
std::uint8_t level_at(int line, int sample) {
  return static_cast<std::uint8_t>(static_cast<unsigned>(line * 7 + sample * 13) % 251u);
}

void show_picture(vx::Program& p, int shift) {
  std::vector<std::uint8_t> levels(static_cast<std::size_t>(p.device.samples()));
  for (int line = 1; line <= p.device.lines(); ++line) {
    for (int sample = 1; sample <= p.device.samples(); ++sample)
      levels[static_cast<std::size_t>(sample - 1)] = level_at(line + shift, sample);
    vx::write_screen_run(p.device, p.refresh, levels, line, 1);
  }
}

void run_command(benchmark::State& state, const std::string& command) {
  ::setenv("VANTIX", "vesa", 1);
  vx::bench::QuietHost host;
  vx::Program p{host};
  p.device.choose_display_type();
  vx::reset_cursor(p.cursor, p.device);
  p.refresh.activate(p.device.samples(), p.device.lines(), false, p.state.refresh_file);
  // Two full screens in A and B, and a third one shown.
  for (const char* fill : {"COPY SCREEN A", "COPY SCREEN B"}) {
    show_picture(p, fill[12] == 'A' ? 0 : 100);
    vx::execute_command_line(p, fill);
  }
  show_picture(p, 200);
  for (auto _ : state) {
    vx::execute_command_line(p, command);
    benchmark::DoNotOptimize(p.device.frame().levels.data());
  }
  state.SetItemsProcessed(state.iterations() * p.device.lines() * p.device.samples());
}

}  // namespace

int main(int argc, char** argv) {
  // Each benchmark is named by its command line; run.sh matches them by it.
  for (const char* command : {"COPY SCREEN C", "COPY A C", "MERGE A WITH B", "MERGE A WITH B TO C",
                              "MERGE SCREEN 0.4 WITH A"})
    benchmark::RegisterBenchmark(command, [command](benchmark::State& state) {
      run_command(state, command);
    })->Unit(benchmark::kMillisecond);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
}
