#include "subimage/window_copy.h"

#include <cstring>

#include "imagefile/sample_conversion.h"
#include "subimage/stored_copy.h"

namespace vx {
namespace {

// Moves samples 0, f, 2f ... of whole bytes to positions 0, 1, 2 ...
void keep_every(std::uint8_t* samples, std::size_t sample_bytes, std::int32_t kept,
                std::int32_t factor) {
  if (factor == 1) return;
  for (std::size_t j = 1; j < static_cast<std::size_t>(kept); ++j) {
    std::memmove(samples + j * sample_bytes,
                 samples + j * static_cast<std::size_t>(factor) * sample_bytes, sample_bytes);
  }
}

// Samples read of each input line: packed ones from the byte that holds the
// first sample of the window.
struct InputRun {
  std::int32_t skipped = 0;
  std::int32_t read = 0;
};

InputRun input_run(const ImageUnits& units, const SubimageWindow& window) {
  const std::int32_t bits = units.unit[0].sample_bits;
  // Sizes no conversion takes are refused when the output is opened.
  const bool packed = usable_sample_bits(bits) && bits < 8;
  const auto skipped = static_cast<std::int32_t>(
      packed ? (std::int64_t{window.input.first_sample} - 1) * bits % 8 / bits : 0);
  // No more than the samples before the window: the sum stays in range.
  return {skipped, window.input.samples + skipped};
}

}  // namespace

std::string window_past_end_of_file(ImageUnits& units, const SubimageWindow& window) {
  return run_past_end_of_file(units, 0, window.input.first_line, window.input.first_sample,
                              input_run(units, window).read);
}

std::string copy_window(ImageUnits& units, Allocator& allocator, const SubimageWindow& window) {
  if (copies_as_stored(units, window)) return copy_as_stored(units, allocator, window);
  const std::int32_t bits = units.unit[0].sample_bits;
  const std::int32_t kept = window.output_samples();
  const bool packed = bits < 8;
  const auto [skipped, read] = input_run(units, window);
  Block line(allocator, static_cast<std::size_t>(sample_bytes(bits, read)), "SUBIMAGE", __LINE__);
  Block wide;
  if (packed) wide = Block(allocator, static_cast<std::size_t>(read), "SUBIMAGE", __LINE__);
  if (!line || (packed && !wide)) return "Insufficient memory for line buffer";
  const auto out_bytes = static_cast<std::size_t>(sample_bytes(bits, kept));
  std::span<std::uint8_t> run(line.data(), line.size());
  for (std::int32_t k = 1; k <= window.output_lines(); ++k) {
    std::int32_t input_line = window.input.first_line + (k - 1) * window.line_factor;
    std::string message = read_samples(units, 0, input_line, window.input.first_sample, read, run);
    if (message.empty() && packed) {
      // Pick in 8-bit form, then pack the kept samples again.
      std::span<std::uint8_t> bytes(wide.data(), wide.size());
      message = convert_samples(run, bits, 8, read, bytes);
      keep_every(wide.data() + skipped, 1, kept, window.sample_factor);
      if (message.empty()) {
        message = convert_samples(
            bytes.subspan(static_cast<std::size_t>(skipped), static_cast<std::size_t>(kept)), 8,
            bits, kept, run);
      }
    } else if (message.empty()) {
      keep_every(line.data(), static_cast<std::size_t>(bits / 8), kept, window.sample_factor);
    }
    if (message.empty()) message = write_samples(units, 1, k, 1, kept, run.first(out_bytes));
    if (!message.empty()) return message;
  }
  return {};
}

}  // namespace vx
