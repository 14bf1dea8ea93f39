// Opening an image for reading (labelled or GIF), the whole-image memory copy
// of 8-bit images, and closing a unit.

#include <algorithm>
#include <cstring>
#include <new>
#include <system_error>
#include <thread>

#include "imagefile/gif_bridge.h"
#include "imagefile/unit_buffer.h"
#include "platform/paths.h"

namespace vx {

namespace {

// A GIF can hold at most this many pixels per byte of file: a 12-bit LZW code
// stands for at most 4096 pixels.
constexpr std::int64_t kGifPixelsPerByte = 4096;

OpenResult failure(std::string message, int status = 0) {
  OpenResult result;
  result.message = std::move(message);
  result.status = status;
  return result;
}

OpenResult failure(const UnitOpenResult& opened) {
  OpenResult result = failure(opened.message);
  result.no_cdrom = opened.no_cdrom;
  return result;
}

OpenResult compressed_image() {
  OpenResult result;
  result.compressed = true;
  return result;
}

bool starts_with_attribute_block(std::span<const std::uint8_t> bytes) {
  return bytes.size() > 27 && bytes[10] == '1' && bytes[11] == '9' && bytes[26] == '1' &&
         bytes[27] == '9';
}

void take_buffer(ImageUnits& units, Allocator& allocator, int unit, std::size_t bytes) {
  units.buffer[static_cast<std::size_t>(unit)] = take_block_or_stop(
      allocator, bytes, "IMAGEIO", __LINE__, "Not enough memory for ImageBuffer.\n");
}

void set_record_size(ImageUnits& units, int unit) {
  UnitDescriptor& d = units.unit[static_cast<std::size_t>(unit)];
  d.record_size = units.records.record_size(unit);
  d.buffer_capacity = static_cast<int>(kReadBufferBytes) / d.record_size;
  d.buffer_start_record = 0;
  d.records_held = 0;
}

// Bytes of the unit's file from offset into out: whole records land in place,
// the partial ones at either end pass through one record of scratch. Gives
// the count read, which falls short only when a read fails.
std::size_t read_file_run(ImageUnits& units, int unit, std::int64_t offset,
                          std::span<std::uint8_t> out) {
  const auto size = static_cast<std::size_t>(units.records.record_size(unit));
  std::vector<std::uint8_t> record(size);
  std::size_t done = 0;
  while (done < out.size()) {
    auto at = static_cast<std::uint64_t>(offset) + done;
    auto first = static_cast<std::int64_t>(at / size);
    std::size_t within = at % size;
    std::size_t left = out.size() - done;
    if (within == 0 && left >= size) {
      std::size_t whole = left / size * size;
      if (!units.records
               .read(unit, out.subspan(done, whole), first, static_cast<std::int64_t>(whole / size))
               .message.empty())
        return done;
      done += whole;
      continue;
    }
    if (!units.records.read(unit, record, first, 1).message.empty()) return done;
    std::size_t n = std::min(size - within, left);
    std::memcpy(out.data() + done, record.data() + within, n);
    done += n;
  }
  return done;
}

}  // namespace

std::size_t read_file_bytes(ImageUnits& units, int unit, std::int64_t offset,
                            std::span<std::uint8_t> out) {
  std::int64_t available = units.records.data_bytes(unit);
  if (offset < 0 || available <= offset) return 0;
  auto wanted = std::min<std::uint64_t>(out.size(), static_cast<std::uint64_t>(available - offset));
  return read_file_run(units, unit, offset, out.first(static_cast<std::size_t>(wanted)));
}

namespace {

// Reads the first block of the unit's file, skipping an attribute block.
std::string read_first_block(ImageUnits& units, int unit, std::vector<std::uint8_t>& block,
                             const LabelReading& reading) {
  const std::int64_t size = units.records.record_size(unit);
  for (bool attribute : {false, true}) {
    units.records.set_attribute_block(unit, attribute);
    RecordReadResult got =
        units.records.read(unit, block, 0, static_cast<std::int64_t>(block.size()) / size);
    if (!got.message.empty()) return got.message;
    if (reading.normalise) reading.normalise(block);
    if (attribute || !starts_with_attribute_block(block)) return {};
  }
  return {};
}

// A detached name without a directory of its own lies beside the label.
std::string detached_path(std::string_view label_path, const std::string& detached) {
  return is_cdrom_name(label_path) ? detached : beside_file(label_path, detached);
}

// The detached image file takes the label's place on the unit.
OpenResult open_detached(ImageUnits& units, int unit, std::string_view label_path) {
  std::string closing = units.records.close(unit);
  if (!closing.empty()) return failure(closing);
  std::string path = detached_path(label_path, units.descriptor.detached_image_file);
  UnitOpenResult opened = units.records.open(unit, path, 'R');
  if (!opened.message.empty()) return failure(opened);
  set_record_size(units, unit);
  // An empty file holds no attribute block; the image start check reports it.
  if (units.records.data_bytes(unit) == 0) return {};
  std::vector<std::uint8_t> first(kReadBufferBytes);
  std::size_t size = static_cast<std::size_t>(units.records.record_size(unit));
  RecordReadResult got =
      units.records.read(unit, first, 0, static_cast<std::int64_t>(first.size() / size));
  if (!got.message.empty()) return failure(got.message);
  units.records.set_attribute_block(unit, starts_with_attribute_block(first));
  return {};
}

void fill_from_label(UnitDescriptor& d, const ImageDescriptor& label) {
  static_cast<SampleLayout&>(d) = label;
  d.mode = 'R';
  d.gif = false;
}

// Counts and lengths no file can hold are refused before any line is read.
// Zero lines or samples open; the commands that read lines say there are none.
std::string unreadable_geometry(const ImageDescriptor& label) {
  if (label.lines < 0) return "No lines in image";
  if (label.samples < 0) return "No samples in image";
  // Sample sizes that cannot be read are refused by name afterwards.
  bool lengths_matter = readable_sample_bits(label.sample_bits, label.real_samples);
  if (lengths_matter && (label.prefix_bytes < 0 || label.line_length < 1))
    return "Line length in the label is not valid";
  return {};
}

bool image_starts_past_end(ImageUnits& units, int unit) {
  const UnitDescriptor& d = units.unit[static_cast<std::size_t>(unit)];
  std::int64_t available = units.records.data_bytes(unit);
  std::optional<std::int64_t> start = sample_offset(d, 1, 1);
  return d.lines > 0 && d.samples > 0 && available >= 0 && start && *start >= available;
}

// Lines decoded from records of Huffman-coded differences, one byte a sample.
OpenResult open_coded(ImageUnits& units, int unit, const LabelFileReader& read_file) {
  const ImageDescriptor& label = units.descriptor;
  if (label.sample_bits != 8) return failure("Non valid bits per sample");
  CodedImage& image = units.coded[static_cast<std::size_t>(unit)];
  std::string message =
      image.open(read_file, units.records.data_bytes(unit), label.coded, label.lines);
  if (!message.empty()) return failure(message);
  UnitDescriptor& d = units.unit[static_cast<std::size_t>(unit)];
  d.coded = true;
  d.line_length = label.coded.line_bytes;
  units.descriptor.histogram_offset = image.histogram_offset();
  return {};
}

OpenResult open_labelled(ImageUnits& units, Allocator& allocator, int unit, std::string_view path,
                         const LabelReading& reading) {
  UnitOpenResult opened = units.records.open(unit, path, 'R');
  if (!opened.message.empty()) return failure(opened);
  take_buffer(units, allocator, unit, kReadBufferBytes);
  set_record_size(units, unit);
  std::vector<std::uint8_t> block(kLabelBlockBytes);
  std::string message = read_first_block(units, unit, block, reading);
  if (!message.empty()) return failure(message);
  LabelFileReader file_reader = [&units, unit](std::int64_t offset, std::span<std::uint8_t> out) {
    return read_file_bytes(units, unit, offset, out);
  };
  if (reading.parse) reading.parse(block, units.descriptor, file_reader);
  if (units.descriptor.compressed) return compressed_image();
  if (!units.descriptor.refusal.empty()) return failure(units.descriptor.refusal);
  std::string refused = unreadable_geometry(units.descriptor);
  if (!refused.empty()) return failure(refused);
  units.label_file_path.clear();
  if (!units.descriptor.detached_image_file.empty()) {
    units.label_file_path = std::string(path);
    OpenResult detached = open_detached(units, unit, path);
    if (!detached.message.empty()) return detached;
  }
  fill_from_label(units.unit[static_cast<std::size_t>(unit)], units.descriptor);
  if (units.descriptor.coded.present) return open_coded(units, unit, file_reader);
  if (image_starts_past_end(units, unit))
    return failure("Image data lies beyond the end of the file.");
  return {};
}

OpenResult open_gif(ImageUnits& units, int unit, std::string_view path) {
  ImageGeometry geometry;
  GifColourMap colours;
  std::string message = close_gif_decoder(units.gif_in);
  units.gif_in.unit = -1;
  if (message.empty()) message = open_gif_decoder(units.gif_in, path, geometry, colours);
  if (!message.empty()) return failure(message, 1);
  units.gif_in.unit = unit;
  units.label_file_path.clear();
  UnitDescriptor& d = units.unit[static_cast<std::size_t>(unit)];
  d = UnitDescriptor{};
  d.lines = geometry.lines;
  d.samples = geometry.samples;
  d.sample_bits = geometry.sample_bits;
  d.line_length = geometry.samples;
  d.mode = 'R';
  d.gif = true;
  OpenResult result;
  result.gif_colours = colours;
  return result;
}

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

bool copy_lines(ImageUnits& units, const StoreBlock& block, Block& line_buffer) {
  const UnitDescriptor& d = units.unit[0];
  // Lines that follow each other without gaps come in as one run.
  if (!d.gif && !d.coded && d.prefix_bytes == 0 && d.line_length == d.samples) {
    std::span<std::uint8_t> whole = units.store->writable_view(block);
    std::optional<std::int64_t> start = sample_offset(d, 1, 1);
    return start && read_file_run_in_bands(units, 0, *start, whole);
  }
  auto row = std::span(line_buffer.data(), line_buffer.size());
  for (std::int32_t line = 1; line <= d.lines; ++line) {
    if (!read_samples(units, 0, line, 1, d.samples, row).empty()) return false;
    if (units.store->write(block, static_cast<std::uint64_t>(std::int64_t{line - 1} * d.samples),
                           row) != 0)
      return false;
  }
  return true;
}

// Copies unit 0's 8-bit image whole into the memory store when it fits.
OpenResult copy_into_memory(ImageUnits& units, Allocator& allocator, const LabelReading& reading) {
  const UnitDescriptor& d = units.unit[0];
  bool interlaced = d.gif && units.gif_in.interlaced;
  // An interlaced GIF is copied even without the memory switch: its lines
  // come in four passes, and nothing could read them in order otherwise.
  if ((units.memory_switch || interlaced) && d.lines > 0 && d.samples > 0 && file_can_fill(units)) {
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
      if (interlaced) return failure("Error in reading interlaced GIF", 1);
    } else {
      units.store->free(block);
    }
  }
  if (interlaced) return failure("Not enough memory for interlaced GIF", 1);
  return {};
}

}  // namespace

OpenResult open_image_for_reading(ImageUnits& units, Allocator& allocator, MemoryStore& store,
                                  int unit, std::string_view path, const LabelReading& reading) {
  if (!valid_unit(unit)) return failure("Illegal unit number", 1);
  if (units.unit[static_cast<std::size_t>(unit)].mode != ' ')
    static_cast<void>(close_image(units, unit));
  units.store = &store;
  OpenResult result = names_gif(path) ? open_gif(units, unit, path)
                                      : open_labelled(units, allocator, unit, path, reading);
  if (result.message.empty() && !result.compressed && unit == 0 && units.unit[0].sample_bits == 8) {
    OpenResult copy = copy_into_memory(units, allocator, reading);
    if (!copy.message.empty()) result = copy;
  }
  if (!result.message.empty() || result.compressed) static_cast<void>(close_image(units, unit));
  return result;
}

std::string planes_notice(const ImageDescriptor& label) {
  return label.planes > 1 ? "Plane 1 of " + std::to_string(label.planes) + " shown" : std::string();
}

std::string close_image(ImageUnits& units, int unit) {
  if (!valid_unit(unit)) return "Illegal unit number";
  UnitDescriptor& d = units.unit[static_cast<std::size_t>(unit)];
  std::string message;
  if (units.gif_in.unit == unit) {
    message = close_gif_decoder(units.gif_in);
    units.gif_in.source.reset();
    units.gif_in.unit = -1;
  }
  if (units.gif_out.unit == unit) {
    message = close_gif_encoder(units.gif_out);
    units.gif_out.unit = -1;
  }
  if (!d.gif) {
    if (d.mode == 'W') message = flush_buffer(units, unit);
    std::string closing = units.records.close(unit);
    if (message.empty()) message = closing;
  }
  units.buffer[static_cast<std::size_t>(unit)].reset();
  units.coded[static_cast<std::size_t>(unit)] = CodedImage{};
  if (unit == 0 && units.store != nullptr) units.store->free(units.memory);
  d = UnitDescriptor{};
  return message;
}

}  // namespace vx
