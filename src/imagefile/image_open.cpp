// Opening an image for reading (labelled or GIF) and closing a unit.

#include <algorithm>
#include <array>
#include <cstring>

#include "imagefile/gif_bridge.h"
#include "imagefile/memory_copy.h"
#include "imagefile/unit_buffer.h"
#include "platform/paths.h"

namespace vx {

namespace {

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

// This result has no message, so a caller that tests only the message would take it for an image
// that opened.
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

// Needs the unit's file to be open, as the record size comes from it. The capacity is in whole
// records, and the buffer is marked as holding none, so nothing read from an earlier file is taken
// for this one's. It runs again when a detached file replaces the label, whose record size may
// differ.
void set_record_size(ImageUnits& units, int unit) {
  UnitDescriptor& d = units.unit[static_cast<std::size_t>(unit)];
  d.record_size = units.records.record_size(unit);
  d.buffer_capacity = static_cast<int>(kReadBufferBytes) / d.record_size;
  d.buffer_start_record = 0;
  d.records_held = 0;
}

}  // namespace

// A short run that starts or ends within a record (a line, say) comes in one
// read of the records it touches; in a longer one whole records land in
// place, the partial ones at either end pass through one record of scratch.
std::size_t read_file_run(ImageUnits& units, int unit, std::int64_t offset,
                          std::span<std::uint8_t> out) {
  constexpr std::size_t kShortRunBytes = 32768;
  const auto size = static_cast<std::size_t>(units.records.record_size(unit));
  const auto start = static_cast<std::uint64_t>(offset);
  // With records of 512 bytes, 100 bytes at offset 1000 have a lead of 488 and touch (488 + 100 +
  // 511) / 512 = 2 records, read from record 1 on.
  const std::size_t lead = start % size;
  const std::size_t records = (lead + out.size() + size - 1) / size;
  // Runs made of whole records are left to the loop below, which needs no copy for them. A record
  // longer than kShortRunBytes makes the quotient 0, so it goes there too and cannot overrun the
  // array.
  if (!out.empty() && (lead != 0 || out.size() % size != 0) && records <= kShortRunBytes / size) {
    std::array<std::uint8_t, kShortRunBytes> touched;
    auto bytes = std::span(touched).first(records * size);
    if (!units.records
             .read(unit, bytes, static_cast<std::int64_t>(start / size),
                   static_cast<std::int64_t>(records))
             .message.empty())
      return 0;
    std::memcpy(out.data(), bytes.data() + lead, out.size());
    return out.size();
  }
  std::vector<std::uint8_t> record(size);
  std::size_t done = 0;
  while (done < out.size()) {
    // With records of 512 bytes, 40000 bytes at offset 1000 take three rounds: 24 bytes through
    // scratch up to offset 1024, then 78 whole records (39936 bytes) in place, then the last 40
    // bytes through scratch. A read that fails returns the bytes completed before it.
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

std::size_t read_file_bytes(ImageUnits& units, int unit, std::int64_t offset,
                            std::span<std::uint8_t> out) {
  std::int64_t available = units.records.data_bytes(unit);
  // A negative data size ends here too, as the offset is known to be at least 0 by then; the
  // subtraction below is therefore always positive.
  if (offset < 0 || available <= offset) return 0;
  // A run over the end is shortened, not refused: 512 bytes wanted at offset 900 of 1000 give 100.
  // Callers have to compare the count returned with what they asked for.
  auto wanted = std::min<std::uint64_t>(out.size(), static_cast<std::uint64_t>(available - offset));
  return read_file_run(units, unit, offset, out.first(static_cast<std::size_t>(wanted)));
}

namespace {

// Reads the first block of the unit's file, skipping an attribute block.
std::string read_first_block(ImageUnits& units, int unit, std::vector<std::uint8_t>& block,
                             const LabelReading& reading) {
  const std::int64_t size = units.records.record_size(unit);
  // The first pass reads with the attribute block setting off. Only if the block then looks like
  // an attribute block does a second pass turn the setting on and read record 0 again into the
  // same buffer.
  for (bool attribute : {false, true}) {
    units.records.set_attribute_block(unit, attribute);
    RecordReadResult got =
        units.records.read(unit, block, 0, static_cast<std::int64_t>(block.size()) / size);
    if (!got.message.empty()) return got.message;
    // Done before the test below, which therefore looks at the normalised bytes; the second read
    // overwrites the block, so it is normalised anew.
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
  // The unit's label file has to be closed before the image file is opened on the same unit. From
  // here on, reads through this unit reach the image file.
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
  // Decided from the image file's own first bytes, whatever was found in the label file.
  units.records.set_attribute_block(unit, starts_with_attribute_block(first));
  return {};
}

// Only the SampleLayout part of the label is copied to the unit; the other fields stay in
// units.descriptor. A mode other than a blank marks the unit as in use.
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
  // Offsets count from 0, so in a file of 1000 bytes a start of 1000 is already past the end. When
  // the size is negative or no offset can be given, the image is not refused here.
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
  // Replaces the line length copied from the label, so fill_from_label has to run before this
  // function. Lines are measured as decoded, not as their records are stored.
  d.line_length = label.coded.line_bytes;
  units.descriptor.histogram_offset = image.histogram_offset();
  return {};
}

OpenResult open_labelled(ImageUnits& units, Allocator& allocator, int unit, std::string_view path,
                         const LabelReading& reading) {
  UnitOpenResult opened = units.records.open(unit, path, 'R');
  if (!opened.message.empty()) return failure(opened);
  // Taken only after the file has opened, so a file that cannot be opened costs no buffer.
  take_buffer(units, allocator, unit, kReadBufferBytes);
  set_record_size(units, unit);
  std::vector<std::uint8_t> block(kLabelBlockBytes);
  std::string message = read_first_block(units, unit, block, reading);
  if (!message.empty()) return failure(message);
  // Reads whatever file is on the unit when it is called: the label file while the label is
  // parsed, but the detached image file when open_coded uses it after open_detached.
  LabelFileReader file_reader = [&units, unit](std::int64_t offset, std::span<std::uint8_t> out) {
    return read_file_bytes(units, unit, offset, out);
  };
  if (reading.parse) reading.parse(block, units.descriptor, file_reader);
  // Tested ahead of the geometry, because such a label has a line length of 0 and would otherwise
  // be refused for that.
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
  // Both checks that follow work on the unit's descriptor, so it must be filled first.
  fill_from_label(units.unit[static_cast<std::size_t>(unit)], units.descriptor);
  if (units.descriptor.coded.present) return open_coded(units, unit, file_reader);
  if (image_starts_past_end(units, unit))
    return failure("Image data lies beyond the end of the file.");
  return {};
}

OpenResult open_gif(ImageUnits& units, int unit, std::string_view path) {
  ImageGeometry geometry;
  GifColourMap colours;
  // There is one input decoder for all units, so opening a GIF ends the one being read, even on
  // another unit. Setting its unit to -1 keeps a later close of that other unit from closing the
  // new decoder.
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
  // Tells close_image that no record file is open for this unit.
  d.gif = true;
  OpenResult result;
  result.gif_colours = colours;
  return result;
}

}  // namespace

OpenResult open_image_for_reading(ImageUnits& units, Allocator& allocator, MemoryStore& store,
                                  int unit, std::string_view path, const LabelReading& reading) {
  if (!valid_unit(unit)) return failure("Illegal unit number", 1);
  // A unit still in use is closed first; its closing message is dropped and does not stop the new
  // image from opening.
  if (units.unit[static_cast<std::size_t>(unit)].mode != ' ')
    static_cast<void>(close_image(units, unit));
  units.store = &store;
  OpenResult result = names_gif(path) ? open_gif(units, unit, path)
                                      : open_labelled(units, allocator, unit, path, reading);
  // Only 8-bit images on unit 0 are copied into memory, GIFs included. A copy that fails turns the
  // opened image into a failure, which the next step then closes.
  if (result.message.empty() && !result.compressed && unit == 0 && units.unit[0].sample_bits == 8) {
    std::string copy = copy_into_memory(units, allocator, reading);
    if (!copy.empty()) result = failure(copy, 1);
  }
  // The compressed case is named because its message is empty; either way the unit ends up closed
  // and can be opened again.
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
  // The copy goes first: a lease's watcher may read lines from the file.
  if (unit == 0) drop_memory_copy(units);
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
    // Buffered lines are written while the file is still open. The file is closed even if that
    // fails, and the message of the flush is kept over that of the close.
    if (d.mode == 'W') message = flush_buffer(units, unit);
    std::string closing = units.records.close(unit);
    if (message.empty()) message = closing;
  }
  units.buffer[static_cast<std::size_t>(unit)].reset();
  units.coded[static_cast<std::size_t>(unit)] = CodedImage{};
  // Comes last, since d is a reference to the unit itself and the steps above still need its mode
  // and gif flag.
  d = UnitDescriptor{};
  return message;
}

}  // namespace vx
