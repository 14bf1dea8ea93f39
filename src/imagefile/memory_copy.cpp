// The memory copy of unit 0's 8-bit image: filled only as far as it must be
// wherever lines can be had in any order, read whole at the open otherwise.

#include "imagefile/memory_copy.h"

#include <sys/statvfs.h>

#include <algorithm>
#include <array>
#include <new>
#include <system_error>
#include <thread>

#include "imagefile/gif_bridge.h"
#include "imagefile/unit_buffer.h"

namespace vx {

namespace {

// A GIF can hold at most this many pixels per byte of file: a 12-bit LZW code
// stands for at most 4096 pixels.
constexpr std::int64_t kGifPixelsPerByte = 4096;

// Whether the file holds enough bytes for the whole image, so that a header
// declaring more than the file has never reserves memory for it.
bool file_can_fill(ImageUnits& units) {
  const UnitDescriptor& d = units.unit[0];
  std::int64_t pixels = std::int64_t{d.lines} * d.samples;
  if (d.coded) return true;  // its lines were found at the open
  if (d.gif) return pixels / kGifPixelsPerByte <= units.gif_in.file_bytes;
  std::optional<std::int64_t> last = sample_offset(d, d.lines, d.samples);
  std::int64_t available = units.records.data_bytes(0);
  return last && *last >= 0 && available >= 0 && *last < available;
}

// Decodes the four interlace passes into the store; false on a decoding failure.
bool copy_interlaced(ImageUnits& units, const StoreBlock& block) {
  const UnitDescriptor& d = units.unit[0];
  constexpr std::array<std::array<int, 2>, 4> kPasses{{{0, 8}, {4, 8}, {2, 4}, {1, 2}}};
  for (const auto& [start, step] : kPasses) {
    for (std::int64_t line = start; line < d.lines; line += step) {
      if (!decode_gif_line(units.gif_in)) return false;
      if (units.store->write(block, static_cast<std::uint64_t>(line * d.samples),
                             units.gif_in.row) != 0)
        return false;
    }
  }
  return true;
}

// A long run of a disk file read by a few threads at once, each into its own
// band of out: filling fresh memory costs more than reading cached file
// pages, and several cores share that cost. True when every byte came in.
bool read_file_run_in_bands(ImageUnits& units, int unit, std::int64_t offset,
                            std::span<std::uint8_t> out) {
  constexpr std::size_t kBandAlignment = std::size_t{2} << 20;  // a huge page
  constexpr std::size_t kSmallestBand = std::size_t{16} << 20;
  constexpr std::size_t kMostBands = 4;
  std::size_t bands = std::min({out.size() / kSmallestBand, kMostBands,
                                std::max<std::size_t>(std::thread::hardware_concurrency(), 1)});
  if (bands < 2 || units.records.record_size(unit) != kDiskRecordBytes)
    return read_file_run(units, unit, offset, out) == out.size();
  const std::size_t band =
      (out.size() / bands + kBandAlignment - 1) / kBandAlignment * kBandAlignment;
  // Settles the unit's blocking test before the readers share it.
  (void)units.records.data_bytes(unit);
  std::vector<char> complete(bands, 0);
  auto read_band = [&](std::size_t k) noexcept {
    std::size_t first = std::min(k * band, out.size());
    std::span<std::uint8_t> part = out.subspan(first, std::min(band, out.size() - first));
    try {
      complete[k] = read_file_run(units, unit, offset + static_cast<std::int64_t>(first), part) ==
                    part.size();
    } catch (const std::bad_alloc&) {
      complete[k] = 0;  // the image is then read from the file instead
    }
  };
  {
    std::vector<std::jthread> readers;
    for (std::size_t k = 1; k < bands; ++k) {
      try {
        readers.emplace_back(read_band, k);
      } catch (const std::system_error&) {
        read_band(k);  // no thread to be had: read it here
      }
    }
    read_band(0);
  }
  return std::all_of(complete.begin(), complete.end(), [](char done) { return done != 0; });
}

// Whether the lines of a file's image follow each other without gaps.
bool lines_back_to_back(const UnitDescriptor& d) {
  return !d.gif && !d.coded && d.prefix_bytes == 0 && d.line_length == d.samples;
}

// Lines stored back to back from line first on, read by layout as one run.
bool read_back_to_back_lines(ImageUnits& units, const UnitDescriptor& layout, std::int32_t first,
                             std::span<std::uint8_t> bytes) {
  std::optional<std::int64_t> start = sample_offset(layout, first, 1);
  return start && *start >= 0 && read_file_run_in_bands(units, 0, *start, bytes);
}

bool copy_lines(ImageUnits& units, const StoreBlock& block, Block& line_buffer) {
  const UnitDescriptor& d = units.unit[0];
  if (lines_back_to_back(d))
    return read_back_to_back_lines(units, d, 1, units.store->writable_view(block));
  auto row = std::span(line_buffer.data(), line_buffer.size());
  for (std::int32_t line = 1; line <= d.lines; ++line) {
    if (!read_samples(units, 0, line, 1, d.samples, row).empty()) return false;
    if (units.store->write(block, static_cast<std::uint64_t>(std::int64_t{line - 1} * d.samples),
                           row) != 0)
      return false;
  }
  return true;
}

// Whether nobody can change the file: it lies on a read-only file system.
bool on_read_only_file_system(int descriptor) {
  struct statvfs status {};
  return ::fstatvfs(descriptor, &status) == 0 && (status.f_flag & ST_RDONLY) != 0;
}

// One line as unit 0 gives it, by its layout at the open: a lease's watcher
// may fill lines at any time, also while a command changes the layout.
LineFilledCopy::FillLine line_source(ImageUnits& units) {
  return [&units, layout = units.unit[0]](std::int32_t line, std::span<std::uint8_t> bytes) {
    return read_line_bytes(units, 0, layout, line, 1, bytes, FileReads::kPositioned);
  };
}

// Lines stored back to back as one run, by the layout at the open.
LineFilledCopy::FillRun run_source(ImageUnits& units) {
  if (!lines_back_to_back(units.unit[0])) return {};
  return [&units, layout = units.unit[0]](std::int32_t first, std::span<std::uint8_t> bytes) {
    return read_back_to_back_lines(units, layout, first, bytes);
  };
}

// The memory copy made to be filled only as far as it must be; false when the
// lines come only in order, when the file could change unseen under it, or
// when a small image is better read whole.
bool start_line_filled_copy(ImageUnits& units) {
  const UnitDescriptor& d = units.unit[0];
  const bool disk = !d.gif && !d.coded && units.records.record_size(0) == kDiskRecordBytes;
  if (!disk && !d.coded) return false;
  const int descriptor = units.records.descriptor(0);
  const bool leased =
      disk && units.records.reads_named_file(0) && !on_read_only_file_system(descriptor);
  if (leased && std::int64_t{d.lines} * d.samples <= kReadWholeBytes) return false;
  StoreBlock block = units.store->allocate(
      static_cast<std::uint64_t>(std::int64_t{d.lines} * d.samples), BlockFill::kInPlaces);
  if (!block.held()) return false;
  // Settles the unit's blocking test before a lease's watcher may read lines.
  if (disk) (void)units.records.data_bytes(0);
  // Decoded lines are kept once made; a file's lines are read from it again
  // until it is about to change.
  auto copy = std::make_unique<LineFilledCopy>(
      units.store->writable_view(block), d.lines, static_cast<std::size_t>(d.samples),
      line_source(units),
      d.coded ? LineFilledCopy::Keep::kLinesRead : LineFilledCopy::Keep::kAllBeforeAChange,
      run_source(units));
  if (leased && !copy->guard_file(descriptor)) {
    units.store->free(block);
    return false;
  }
  units.memory = block;
  units.memory_lines = std::move(copy);
  return true;
}

}  // namespace

std::string copy_into_memory(ImageUnits& units, Allocator& allocator, const LabelReading& reading) {
  const UnitDescriptor& d = units.unit[0];
  bool interlaced = d.gif && units.gif_in.interlaced;
  // An interlaced GIF is copied even without the memory switch: its lines
  // come in four passes, and nothing could read them in order otherwise.
  if ((units.memory_switch || interlaced) && d.lines > 0 && d.samples > 0 && file_can_fill(units)) {
    if (start_line_filled_copy(units)) return {};
    StoreBlock block =
        units.store->allocate(static_cast<std::uint64_t>(std::int64_t{d.lines} * d.samples));
    Block line_buffer(allocator, static_cast<std::size_t>(d.samples), "IMAGEIO", __LINE__);
    if (block.held() && line_buffer) {
      if (d.gif && reading.show_notice)
        reading.show_notice("Loading GIF into memory, please wait....");
      bool copied =
          interlaced ? copy_interlaced(units, block) : copy_lines(units, block, line_buffer);
      if (copied) {
        units.memory = block;
        return {};
      }
      units.store->free(block);
      if (interlaced) return "Error in reading interlaced GIF";
    } else {
      units.store->free(block);
    }
  }
  if (interlaced) return "Not enough memory for interlaced GIF";
  return {};
}

void drop_memory_copy(ImageUnits& units) {
  units.memory_lines.reset();
  if (units.store != nullptr) units.store->free(units.memory);
}

void complete_memory_copy(ImageUnits& units) {
  if (!units.memory_lines) return;
  if (units.memory_lines->fill_all().empty()) {
    units.memory_lines.reset();
  } else {
    drop_memory_copy(units);
  }
}

}  // namespace vx
