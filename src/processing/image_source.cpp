/*
 * Reads runs of samples from a line of the open image or of an image buffer, as bytes, 32-bit
 * integers or doubles. The public overloads lead to read_run and read_pieces, which check the run
 * with refused and let for_each_piece cut it up. A piece is read either with only the wanted
 * samples converted, or whole and then thinned by keep_every. Pieces handed to a callback lie in
 * one reused working block, so they are valid only during that call. An empty string means
 * success, and the first message ends the run.
 */
#include "processing/image_source.h"

#include <algorithm>
#include <type_traits>
#include <vector>

namespace vx {

namespace {

// The pieces of a run: for each, the first sample and how many samples of the
// file it spans (count of them delivered, step apart), at most kPieceSamples.
template <typename Visit>
std::string for_each_piece(const SampleRun& run, Visit visit) {
  const std::int64_t step = run.step;
  // Step 10 gives 6553 delivered samples a piece, spanning 65521 of the file. A step above
  // kPieceSamples would give 0 and a loop that never advances, hence the minimum of 1.
  const std::int64_t per_piece = std::max<std::int64_t>(kPieceSamples / step, 1);
  for (std::int64_t k = 0; k < run.count; k += per_piece) {
    const std::int64_t count = std::min(per_piece, run.count - k);
    // The span ends on the last wanted sample and not a whole step after it, so the final piece
    // stays within what refused has checked. A count of 0 visits nothing and succeeds.
    std::string message =
        visit(k, static_cast<std::int32_t>(run.first_sample + k * step),
              static_cast<std::size_t>((count - 1) * step + 1), static_cast<std::size_t>(count));
    if (!message.empty()) return message;
  }
  return {};
}

// Keeps every step-th entry, in place: entry i * step is never behind i.
template <typename T>
std::span<T> keep_every(std::span<T> samples, std::size_t step, std::size_t count) {
  // With step 3 and count 3, entries 3 and 6 move to 1 and 2. The loop must run upwards, so that
  // no entry is overwritten before it is read.
  for (std::size_t i = 1; i < count; ++i) samples[i] = samples[i * step];
  return samples.first(count);
}

}  // namespace

// The source only borrows the units, which must outlive it. Exactly one of units_ and buffers_ is
// set, and buffer_ tells which, so the other methods test buffer_ before they follow either
// pointer.
ImageSource ImageSource::of_image(ImageUnits& units, WorkingMemory memory) {
  return ImageSource(&units, nullptr, std::nullopt, memory);
}

ImageSource ImageSource::of_buffer(const ImageBuffers& buffers, BufferIndex index,
                                   WorkingMemory memory) {
  return ImageSource(nullptr, &buffers, index, memory);
}

std::int32_t ImageSource::lines() const {
  return buffer_ ? buffers_->at(*buffer_).lines : units_->unit[0].lines;
}

std::int32_t ImageSource::samples() const {
  return buffer_ ? buffers_->at(*buffer_).samples : units_->unit[0].samples;
}

bool ImageSource::real_samples() const { return !buffer_ && units_->unit[0].real_samples; }

bool ImageSource::values_need_reals() const {
  if (buffer_) return false;
  const UnitDescriptor& image = units_->unit[0];
  return image.real_samples || (image.sample_bits == 32 && image.unsigned_samples);
}

bool ImageSource::levels_are_bytes() const {
  return sample_bits() == 8 &&
         (buffer_ || (!units_->unit[0].real_samples && !units_->unit[0].blank_value.has_value()));
}

std::int32_t ImageSource::sample_bits() const { return buffer_ ? 8 : units_->unit[0].sample_bits; }

std::string ImageSource::past_end_of_file(const SampleRun& run) {
  // Buffers have no image file to run out of, and a run with a negative count or a step below 1 is
  // left for refused to report when it is read.
  if (buffer_ || run.count < 1 || run.step < 1) return {};
  // A count of 1000 with step 10 spans 9991 samples. The product is made in 64 bits and then cut
  // to what the 32-bit parameter can hold.
  std::int64_t spanned = std::int64_t{run.count - 1} * run.step + 1;
  return run_past_end_of_file(
      *units_, 0, run.line, run.first_sample,
      static_cast<std::int32_t>(std::min<std::int64_t>(spanned, INT32_MAX)));
}

std::string ImageSource::refused(const SampleRun& run, bool as_bytes) const {
  if (as_bytes && sample_bits() != 8) return "Non valid bits per sample";
  if (run.line < 1 || run.line > lines()) return "Line off image";
  if (run.count < 0 || run.step < 1 || run.first_sample < 1) return "Sample off image";
  // The last sample wanted decides: from sample 1, a count of 100 with step 10 ends at 991, so a
  // line of 991 samples is enough. An empty run is let through wherever it starts.
  std::int64_t last = run.first_sample + std::int64_t{run.count - 1} * run.step;
  if (run.count > 0 && last > samples()) return "Sample off image";
  return {};
}

// Gives room for count entries in the shared block, which grows when needed and never shrinks. A
// later call may replace or overwrite it, so earlier spans must no longer be in use.
template <typename T>
std::span<T> ImageSource::working_span(std::size_t count) {
  const std::size_t bytes = count * sizeof(T);
  if (working_.size() < bytes) {
    // The old block is given back first, so the two are never held together; its contents are
    // lost.
    working_.reset();
    working_ =
        take_block_or_stop(*memory_.allocator, bytes, memory_.module, __LINE__, memory_.no_memory);
  }
  return {static_cast<T*>(static_cast<void*>(working_.data())), count};
}

template <typename T>
std::string ImageSource::read_run(const SampleRun& run, std::span<T> out) {
  std::string message = refused(run, std::is_same_v<T, std::uint8_t>);
  if (!message.empty()) return message;
  // Checked before anything is read. Entries of out beyond run.count are left alone.
  if (out.size() < static_cast<std::size_t>(run.count)) return "Line buffer too small";
  // Every sample wanted: the pieces land where they belong.
  if (run.step == 1)
    return for_each_piece(
        run, [&](std::int64_t k, std::int32_t first, std::size_t spanned, std::size_t) {
          // At step 1, k is also the position in out: a run of 100000 puts 65536 entries at 0 and
          // 34464 at 65536.
          return read_every(run.line, first, out.subspan(static_cast<std::size_t>(k), spanned));
        });
  // The pieces arrive in order, so a running position is enough to place them.
  return read_pieces<T>(run, [&, at = std::size_t{0}](std::span<const T> piece) mutable {
    std::copy(piece.begin(), piece.end(), out.begin() + static_cast<std::ptrdiff_t>(at));
    at += piece.size();
  });
}

// A piece that fails is not handed over, but those before it already were, so a caller must be
// ready for part of a run followed by a message.
template <typename T>
std::string ImageSource::read_pieces(const SampleRun& run,
                                     const std::function<void(std::span<const T>)>& take) {
  std::string message = refused(run, std::is_same_v<T, std::uint8_t>);
  if (!message.empty()) return message;
  const auto step = static_cast<std::size_t>(run.step);
  const bool strided = step > 1 && reads_strided<T>();
  return for_each_piece(
      run, [&](std::int64_t, std::int32_t first, std::size_t spanned, std::size_t count) {
        if (strided) {
          // Room for the delivered samples is enough here, whereas the whole read below needs the
          // full span: 6553 entries against 65521 at step 10.
          std::span<T> piece = working_span<T>(count);
          std::string failed = read_strided(run.line, first, run.step, piece);
          if (failed.empty()) take(piece);
          return failed;
        }
        std::span<T> piece = working_span<T>(spanned);
        std::string failed = read_every(run.line, first, piece);
        if (failed.empty()) take(keep_every(piece, step, count));
        return failed;
      });
}

// Buffers can only be read byte after byte. Images allow steps for bytes when there is a memory
// copy, and for numbers when a sample takes at least 8 bits; otherwise the piece is read whole and
// thinned.
template <typename T>
bool ImageSource::reads_strided() const {
  if (buffer_) return false;
  if constexpr (std::is_same_v<T, std::uint8_t>) {
    return has_memory_copy(*units_);
  } else {
    return units_->unit[0].sample_bits >= 8;
  }
}

// Called only when reads_strided agrees, so units_ is set here.
template <typename T>
std::string ImageSource::read_strided(std::int32_t line, std::int32_t first_sample,
                                      std::int32_t step, std::span<T> out) {
  const auto count = static_cast<std::int32_t>(out.size());
  if constexpr (std::is_same_v<T, std::uint8_t>) {
    return read_memory_samples(*units_, line, first_sample, count, out, step);
  } else if constexpr (std::is_same_v<T, double>) {
    return read_line_reals(*units_, 0, line, first_sample, count, out, step);
  } else {
    return read_line_values(*units_, 0, line, first_sample, count, out, step);
  }
}

std::string ImageSource::read(const SampleRun& run, std::span<std::uint8_t> out) {
  return read_run(run, out);
}

std::string ImageSource::read(const SampleRun& run, std::span<std::int32_t> out) {
  return read_run(run, out);
}

std::string ImageSource::read_in_pieces(const SampleRun& run, const BytePieces& take) {
  return read_pieces<std::uint8_t>(run, take);
}

std::string ImageSource::read_in_pieces(const SampleRun& run, const ValuePieces& take) {
  return read_pieces<std::int32_t>(run, take);
}

std::string ImageSource::read(const SampleRun& run, std::span<double> out) {
  return read_run(run, out);
}

std::string ImageSource::read_in_pieces(const SampleRun& run, const RealPieces& take) {
  return read_pieces<double>(run, take);
}

// For bytes this plain overload wins over the template below, which is left with the 32-bit
// integers and doubles.
std::string ImageSource::read_every(std::int32_t line, std::int32_t first_sample,
                                    std::span<std::uint8_t> out) {
  if (buffer_) return buffers_->read_line(*buffer_, line, first_sample, out);
  return read_samples(*units_, 0, line, first_sample, static_cast<std::int32_t>(out.size()), out);
}

template <typename T>
std::string ImageSource::read_every(std::int32_t line, std::int32_t first_sample,
                                    std::span<T> out) {
  const auto count = static_cast<std::int32_t>(out.size());
  if (!buffer_) {
    if constexpr (std::is_same_v<T, double>) {
      return read_line_reals(*units_, 0, line, first_sample, count, out);
    } else {
      return read_line_values(*units_, 0, line, first_sample, count, out);
    }
  }
  // A buffer holds bytes, so they are read aside and widened on the copy. The callers pass a piece
  // at a time, which keeps this vector to kPieceSamples entries. After a failure out is
  // overwritten as well, and only the message tells.
  std::vector<std::uint8_t> levels(out.size());
  std::string message = buffers_->read_line(*buffer_, line, first_sample, levels);
  std::copy(levels.begin(), levels.end(), out.begin());
  return message;
}

}  // namespace vx
