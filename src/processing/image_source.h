#pragma once
// The picture a command reads: the open image (unit 0, from its memory copy
// when it has one) or an image buffer A to Z. Lines come as bytes (8-bit
// images and buffers) or as 32-bit numbers (any image: 16- and 32-bit
// samples signed unless the label says unsigned, packed samples unpacked).
//
//   ImageSource source = ImageSource::of_image(p.units, p.allocator, tag);
//   SampleRun run{line, first_sample, count, step};  // every step-th sample
//   std::string message = source.read(run, values);  // values.size() >= count
//   message = source.read_in_pieces(run, [&](std::span<const std::uint8_t> piece) {...});
//
// A run is read kPieceSamples samples of the file at a time, so a label that
// claims absurdly wide lines costs no more than a piece of working memory.

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>

#include "imagefile/image_units.h"
#include "processing/image_buffers.h"
#include "support/allocator.h"

namespace vx {

inline constexpr std::int32_t kPieceSamples = 65536;

// Samples first_sample, first_sample + step, ... of one line: count of them.
struct SampleRun {
  std::int32_t line = 1;
  std::int32_t first_sample = 1;
  std::int32_t count = 0;
  std::int32_t step = 1;
};

// How the source takes its working memory: the allocation's module name, and
// the text of the fatal stop when the memory cannot be had.
struct WorkingMemory {
  Allocator* allocator = nullptr;
  const char* module = "";
  const char* no_memory = "";
};

class ImageSource {
 public:
  [[nodiscard]] static ImageSource of_image(ImageUnits& units, WorkingMemory memory);
  // The buffer must not be empty.
  [[nodiscard]] static ImageSource of_buffer(const ImageBuffers& buffers, BufferIndex index,
                                             WorkingMemory memory);

  [[nodiscard]] std::int32_t lines() const;
  [[nodiscard]] std::int32_t samples() const;
  // A buffer holds levels: 8 bits.
  [[nodiscard]] std::int32_t sample_bits() const;
  [[nodiscard]] bool is_buffer() const { return buffer_.has_value(); }
  // The open image holds real samples: read them as doubles.
  [[nodiscard]] bool real_samples() const;
  // Its values are read as doubles: real samples, and unsigned 32-bit ones,
  // which go past the 32-bit numbers and which a double holds whole.
  [[nodiscard]] bool values_need_reals() const;
  // Levels come straight from the bytes: 8-bit samples with no value that
  // marks missing data.
  [[nodiscard]] bool levels_are_bytes() const;

  // The message a read of the run would end with because the image's file
  // cannot hold it, found before anything is read or reserved; empty when it
  // may be read.
  [[nodiscard]] std::string past_end_of_file(const SampleRun& run);

  // The run into out, which holds at least run.count entries; bytes only
  // from sources of 8 bits.
  [[nodiscard]] std::string read(const SampleRun& run, std::span<std::uint8_t> out);
  [[nodiscard]] std::string read(const SampleRun& run, std::span<std::int32_t> out);
  [[nodiscard]] std::string read(const SampleRun& run, std::span<double> out);

  // The run handed over in order, piece by piece.
  using BytePieces = std::function<void(std::span<const std::uint8_t>)>;
  using ValuePieces = std::function<void(std::span<const std::int32_t>)>;
  using RealPieces = std::function<void(std::span<const double>)>;
  [[nodiscard]] std::string read_in_pieces(const SampleRun& run, const BytePieces& take);
  [[nodiscard]] std::string read_in_pieces(const SampleRun& run, const ValuePieces& take);
  [[nodiscard]] std::string read_in_pieces(const SampleRun& run, const RealPieces& take);

 private:
  ImageSource(ImageUnits* units, const ImageBuffers* buffers, std::optional<BufferIndex> buffer,
              WorkingMemory memory)
      : units_(units), buffers_(buffers), buffer_(buffer), memory_(memory) {}

  [[nodiscard]] std::string refused(const SampleRun& run, bool as_bytes) const;
  template <typename T>
  [[nodiscard]] std::string read_run(const SampleRun& run, std::span<T> out);
  template <typename T>
  [[nodiscard]] std::string read_pieces(const SampleRun& run,
                                        const std::function<void(std::span<const T>)>& take);
  template <typename T>
  [[nodiscard]] std::span<T> working_span(std::size_t count);
  // The source converts only the samples a step apart it hands over.
  template <typename T>
  [[nodiscard]] bool reads_strided() const;
  // out.size() samples step apart from first_sample on.
  template <typename T>
  [[nodiscard]] std::string read_strided(std::int32_t line, std::int32_t first_sample,
                                         std::int32_t step, std::span<T> out);
  // Every sample of the line from first_sample on, as many as out holds.
  [[nodiscard]] std::string read_every(std::int32_t line, std::int32_t first_sample,
                                       std::span<std::uint8_t> out);
  template <typename T>
  [[nodiscard]] std::string read_every(std::int32_t line, std::int32_t first_sample,
                                       std::span<T> out);

  ImageUnits* units_ = nullptr;
  const ImageBuffers* buffers_ = nullptr;
  std::optional<BufferIndex> buffer_;
  WorkingMemory memory_;
  Block working_;  // one piece of the file's samples, kept from line to line
};

}  // namespace vx
