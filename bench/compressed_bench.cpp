// The compressed archive sample (800 x 800 Voyager frame, Huffman-coded first
// differences): decoding its lines, and FILE + DISPLAY of it against FILE +
// DISPLAY of the same image stored uncompressed. VX_BENCH_SAMPLE names the
// sample, else the project's copy beside the source tree.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "command/command_loop.h"
#include "command/program.h"
#include "display/cursor.h"
#include "imagefile/image_units.h"
#include "screen_program.h"

namespace {

class NoQuestions : public vx::LabelDialogue {
 public:
  void show_lines(const std::vector<std::string>&) override {}
  void show_error(std::string_view) override {}
  std::string ask(std::string_view) override { return {}; }
};

const std::string& sample_path() {
  static const std::string path = [] {
    const char* given = std::getenv("VX_BENCH_SAMPLE");
    return std::string(
        given != nullptr ? given : VX_SOURCE_DIR "/../shared/samples/compressed/c0896631.imq");
  }();
  return path;
}

struct OpenSample {
  vx::Allocator allocator;
  vx::MemoryStore store;
  vx::ImageUnits units;
  NoQuestions dialogue;
  bool opened = false;
  // Unit 1 has no memory copy: every read decodes.
  OpenSample() {
    opened = vx::open_image_for_reading(units, allocator, store, 1, sample_path(),
                                        vx::label_reading_with(dialogue))
                 .message.empty();
  }
  ~OpenSample() { static_cast<void>(vx::close_image(units, 1)); }
};

// A file of the benchmark's own in the temporary directory, removed at exit.
struct OwnFile {
  std::string path = (std::filesystem::temp_directory_path() /
                      ("vx_compressed_bench_" + std::to_string(::getpid()) + ".img"))
                         .string();
  ~OwnFile() { std::remove(path.c_str()); }
};

// The decoded sample written once as an ordinary labelled image.
const std::string& uncompressed_path() {
  static const OwnFile copy;
  static const std::string path = [] {
    const std::string& name = copy.path;
    OpenSample sample;
    const vx::UnitDescriptor& d = sample.units.unit[1];
    std::string label = "RECORD_BYTES = " + std::to_string(d.samples) +
                        "\r\nLABEL_RECORDS = 1\r\n^IMAGE = 2\r\nOBJECT = IMAGE\r\n  LINES = " +
                        std::to_string(d.lines) +
                        "\r\n  LINE_SAMPLES = " + std::to_string(d.samples) +
                        "\r\n  SAMPLE_BITS = 8\r\nEND_OBJECT\r\nEND\r\n";
    std::vector<std::uint8_t> line(static_cast<std::size_t>(d.samples), ' ');
    std::copy(label.begin(), label.end(), line.begin());
    std::FILE* file = std::fopen(name.c_str(), "wb");
    if (file == nullptr || !sample.opened || label.size() > line.size()) std::abort();
    std::fwrite(line.data(), 1, line.size(), file);
    for (std::int32_t l = 1; l <= d.lines; ++l) {
      if (!vx::read_samples(sample.units, 1, l, 1, d.samples, line).empty()) std::abort();
      std::fwrite(line.data(), 1, line.size(), file);
    }
    std::fclose(file);
    return name;
  }();
  return path;
}

// Every line of the sample decoded, image and suffix; bytes are decoded samples.
void BM_DecodeSampleLines(benchmark::State& state) {
  OpenSample sample;
  if (!sample.opened) return state.SkipWithError("the sample does not open");
  const vx::UnitDescriptor& d = sample.units.unit[1];
  std::vector<std::uint8_t> line(static_cast<std::size_t>(d.line_length));
  for (auto _ : state) {
    for (std::int32_t l = 1; l <= d.lines; ++l) {
      sample.units.coded[1].read(l, 1, line);
      benchmark::DoNotOptimize(line.data());
    }
  }
  state.SetBytesProcessed(state.iterations() * d.lines * d.line_length);
}

void file_and_display(benchmark::State& state, const std::string& path) {
  vx::bench::ScreenProgram screen;
  vx::Program& p = screen.p;
  for (auto _ : state) {
    vx::execute_command_line(p, "FILE " + path);
    if (!p.units.image_open) return state.SkipWithError("FILE failed");
    vx::execute_command_line(p, "DISPLAY");
    benchmark::DoNotOptimize(p.device.frame().levels.data());
  }
}

void BM_FileDisplayCompressed(benchmark::State& state) { file_and_display(state, sample_path()); }
void BM_FileDisplayUncompressed(benchmark::State& state) {
  file_and_display(state, uncompressed_path());
}

BENCHMARK(BM_DecodeSampleLines)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FileDisplayCompressed)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FileDisplayUncompressed)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
