// Any bytes as an image file: open it on unit 0 as the viewer does (labelled,
// quick-look or GIF, chosen by the last byte), read the first, middle and last
// lines, and close it.

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "fuzz_answers.h"
#include "imagefile/image_units.h"

namespace {

// The process id keeps fuzz processes running side by side from writing over each other's file.
std::string scratch_name(const char* extension) {
  return "/tmp/vx_open_image_fuzz_" + std::to_string(::getpid()) + extension;
}

void read_some_lines(vx::ImageUnits& units) {
  const vx::UnitDescriptor& image = units.unit[0];
  const int bits = image.sample_bits;
  if (!vx::usable_sample_bits(bits)) return;
  // The input sets the width, so the buffers are capped at 4096 samples; a zero or negative count
  // leaves before the casts below could turn it into a huge size.
  std::int32_t count = std::min(image.samples, 4096);
  if (count < 1) return;
  std::vector<std::uint8_t> run(static_cast<std::size_t>(vx::sample_bytes(bits, count)));
  std::vector<std::int32_t> values(static_cast<std::size_t>(count));
  // With 10 lines this asks for 1, 5, 10 and 11, the last being past the end; with one line the
  // half gives 0. At INT32_MAX adding one would overflow, so the last line is read twice.
  for (std::int32_t line :
       {1, image.lines / 2, image.lines, image.lines < INT32_MAX ? image.lines + 1 : image.lines}) {
    static_cast<void>(vx::read_samples(units, 0, line, 1, count, run));
    static_cast<void>(vx::read_line_values(units, 0, line, 1, count, values));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const char* const kExtensions[] = {".IMG", ".QLK", ".GIF"};
  const char* extension = kExtensions[size > 0 ? data[size - 1] % 3 : 0];
  std::string path = scratch_name(extension);
  if (std::FILE* file = std::fopen(path.c_str(), "wb")) {
    std::fwrite(data, 1, size, file);
    // Closing flushes the bytes, so the open below finds the whole input on disk.
    std::fclose(file);
  }
  vx::Allocator allocator;
  vx::MemoryStore store;
  vx::ImageUnits units;
  vx::fuzz::EmptyAnswers dialogue;
  vx::OpenResult opened = vx::open_image_for_reading(units, allocator, store, 0, path,
                                                     vx::label_reading_with(dialogue));
  if (opened.message.empty() && !opened.compressed) read_some_lines(units);
  static_cast<void>(vx::close_image(units, 0));
  std::remove(path.c_str());
  return 0;
}
