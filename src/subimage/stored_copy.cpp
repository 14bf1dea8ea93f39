#include "subimage/stored_copy.h"

#include <algorithm>
#include <cstring>

#include "imagefile/stored_run.h"

namespace vx {
namespace {

// Reads and writes of half a megabyte keep the copy from the file's pages
// within the processor's caches; larger ones run slower.
constexpr std::size_t kPieceBytes = std::size_t{1} << 19;

// How the window's lines are read: a run of each line, line_length apart in
// the file.
struct LineRuns {
  std::size_t run = 0;
  std::size_t stride = 0;
  // One read over the gaps between the runs costs less than a read a line
  // while a gap is no longer than a page or than the run itself.
  [[nodiscard]] bool read_over_gaps() const {
    return stride >= run && stride - run <= std::max(run, kPageBytes);
  }
  [[nodiscard]] std::size_t lines_per_piece() const {
    return read_over_gaps() ? (kPieceBytes - run) / stride + 1 : kPieceBytes / run;
  }
};

LineRuns line_runs(const ImageUnits& units, const SubimageWindow& window) {
  const UnitDescriptor& image = units.unit[0];
  return {static_cast<std::size_t>(sample_bytes(image.sample_bits, window.input.samples)),
          static_cast<std::size_t>(image.line_length)};
}

// Moves the runs of lines read over their gaps together, in place.
std::span<std::uint8_t> close_gaps(std::span<std::uint8_t> read, const LineRuns& runs,
                                   std::size_t lines) {
  if (runs.stride != runs.run)
    for (std::size_t j = 1; j < lines; ++j)
      std::memmove(read.data() + j * runs.run, read.data() + j * runs.stride, runs.run);
  return read.first(lines * runs.run);
}

// The next lines of the window back to back: read over their gaps and closed
// up where they were read, or read line by line and gathered.
StoredRun read_piece(ImageUnits& units, const SubimageWindow& window, const LineRuns& runs,
                     std::int32_t line, std::size_t lines, std::span<std::uint8_t> reads,
                     std::span<std::uint8_t> gathered) {
  const std::int32_t sample = window.input.first_sample;
  if (runs.read_over_gaps()) {
    StoredRun read =
        read_stored_run(units, 0, line, sample, (lines - 1) * runs.stride + runs.run, reads);
    if (read.message.empty()) read.bytes = close_gaps(read.bytes, runs, lines);
    return read;
  }
  for (std::size_t j = 0; j < lines; ++j) {
    StoredRun read =
        read_stored_run(units, 0, line + static_cast<std::int32_t>(j), sample, runs.run, reads);
    if (!read.message.empty()) return read;
    std::memcpy(gathered.data() + j * runs.run, read.bytes.data(), runs.run);
  }
  return {{}, gathered.first(lines * runs.run)};
}

}  // namespace

bool copies_as_stored(const ImageUnits& units, const SubimageWindow& window) {
  return window.line_factor == 1 && window.sample_factor == 1 && reads_as_stored(units, 0) &&
         line_runs(units, window).run <= kPieceBytes;
}

std::string copy_as_stored(ImageUnits& units, Allocator& allocator, const SubimageWindow& window) {
  const LineRuns runs = line_runs(units, window);
  // Lines back to back in the file as in the output go over in the kernel.
  if (runs.stride == runs.run &&
      copy_stored_lines(units, 0, window.input.first_line, window.input.first_sample, 1))
    return {};
  const std::int32_t lines = window.output_lines();
  const std::size_t per_piece = std::min(runs.lines_per_piece(), static_cast<std::size_t>(lines));
  const bool over_gaps = runs.read_over_gaps();
  // A piece read line by line is gathered in a block of its own.
  Block room(allocator,
             (over_gaps ? (per_piece - 1) * runs.stride + runs.run : runs.run) + kStoredRunSlack,
             "SUBIMAGE", __LINE__);
  Block gathered;
  if (!over_gaps) gathered = Block(allocator, per_piece * runs.run, "SUBIMAGE", __LINE__);
  if (!room || (!over_gaps && !gathered)) return "Insufficient memory for line buffer";
  const std::span<std::uint8_t> reads(room.data(), room.size());
  for (std::int32_t done = 0; done < lines;) {
    const auto count =
        static_cast<std::int32_t>(std::min(per_piece, static_cast<std::size_t>(lines - done)));
    const std::int32_t line = window.input.first_line + done;
    StoredRun piece = read_piece(units, window, runs, line, static_cast<std::size_t>(count), reads,
                                 std::span(gathered.data(), gathered.size()));
    if (!piece.message.empty()) return piece.message;
    std::string message = write_lines(units, 1, done + 1, piece.bytes);
    if (!message.empty()) return message;
    done += count;
  }
  return {};
}

}  // namespace vx
