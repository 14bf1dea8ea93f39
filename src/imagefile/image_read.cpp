// Reading runs of samples from an open unit: through the record buffer, from
// the GIF decoder, or from the memory copy of an 8-bit image.

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstring>
#include <limits>
#include <optional>
#include <type_traits>

#include "imagefile/gif_bridge.h"
#include "imagefile/sample_conversion.h"
#include "imagefile/unit_buffer.h"

namespace vx {

namespace {

// The fixed text takes 26 characters and the longest int32 takes 11, so 64 bytes hold the message
// whole.
std::string gif_line_error(std::int32_t line) {
  char text[64];
  std::snprintf(text, sizeof text, "Error in reading GIF line %d", line);
  return text;
}

// GIF lines come in file order only: going back starts again from line 1.
std::string read_gif_samples(ImageUnits& units, std::int32_t line, std::int32_t first_sample,
                             std::int32_t count, std::span<std::uint8_t> out) {
  GifDecoder& decoder = units.gif_in;
  // Asking again for the line just decoded also restarts the decoder, whatever its row still
  // holds.
  if (line <= decoder.line) {
    std::string message = restart_gif_decoder(decoder);
    if (!message.empty()) return message;
  }
  // Lines in between are decoded just to be passed over. A failure on one of them is reported with
  // the number of the line asked for, not of the line that failed.
  while (decoder.line < line)
    if (!decode_gif_line(decoder)) return gif_line_error(line);
  // A row shorter than the run is filled out with zeros. With a row of 100 bytes, first_sample 91
  // and count 20, from is 90, n is 10 and the last 10 bytes of out become 0. A start past the row
  // gives n = 0 and zeros throughout.
  auto from = std::min(static_cast<std::size_t>(first_sample - 1), decoder.row.size());
  auto n = std::min(static_cast<std::size_t>(count), decoder.row.size() - from);
  std::copy_n(decoder.row.begin() + static_cast<std::ptrdiff_t>(from), n, out.begin());
  std::fill(out.begin() + static_cast<std::ptrdiff_t>(n), out.begin() + count, std::uint8_t{0});
  return {};
}

// Copies wanted bytes from offset on, refilling the buffer as the run goes on.
std::string copy_from_file(ImageUnits& units, int unit, std::int64_t offset,
                           std::span<std::uint8_t> out) {
  UnitDescriptor& d = units.unit[static_cast<std::size_t>(unit)];
  const std::int64_t size = d.record_size;
  // With records of 512 bytes, offset 1300 lies in record 2. If the window does not hold that
  // record, it is refilled to start there.
  std::int64_t record = offset / size;
  if (record < d.buffer_start_record || record >= d.buffer_start_record + d.records_held) {
    std::string message = fill_buffer(units, unit, record);
    if (!message.empty()) return message;
  }
  const std::uint8_t* buffer = units.buffer[static_cast<std::size_t>(unit)].data();
  // Worked out after the possible refill, because fill_buffer moves buffer_start_record. For
  // offset 1300 in a window starting at record 2 of 512 bytes, position is 276.
  std::int64_t position = offset - d.buffer_start_record * size;
  std::size_t done = 0;
  for (;;) {
    // Each pass copies what the window still holds or what out still lacks, whichever is less. The
    // next window begins at the record right after this one, so its copy starts at position 0. The
    // buffer pointer stays good, since fill_buffer reads into the same block.
    auto n =
        std::min(static_cast<std::size_t>(d.records_held * size - position), out.size() - done);
    std::memcpy(out.data() + done, buffer + position, n);
    done += n;
    if (done == out.size()) return {};
    std::string message = fill_buffer(units, unit, d.buffer_start_record + d.records_held);
    if (!message.empty()) return message;
    position = 0;
  }
}

void reverse_samples(std::span<std::uint8_t> bytes, std::size_t width) {
  // The width must be above 0 or the loop would not advance. Bytes left over at the end, fewer
  // than one sample, stay as they are.
  for (std::size_t i = 0; i + width <= bytes.size(); i += width)
    std::reverse(&bytes[i], &bytes[i] + width);
}

// Signed words stored with an offset of 2^15 (or 2^31) become the unsigned
// samples: the top bit of every word, in the machine's order, flips.
void flip_top_bits(std::span<std::uint8_t> words, std::size_t width) {
  // A little-endian machine keeps the top bit in the last byte of a word, a big-endian one in the
  // first. The words must therefore be in machine order already. The flip turns a stored 16-bit
  // -32768 (0x8000) into 0, and 0 into 32768.
  const std::size_t top = std::endian::native == std::endian::little ? width - 1 : 0;
  for (std::size_t i = 0; i + width <= words.size(); i += width) words[i + top] ^= 0x80u;
}

// Expects raw in machine order and index counted in samples from its start. The bit pattern is
// then read by the label's sign: 0xFFFF gives -1 as a signed 16-bit sample and 65535 as an
// unsigned one. An unsigned 32-bit 3000000000 is held at 2147483647, as int32 goes no higher.
std::int32_t sample_value(const UnitDescriptor& d, std::span<const std::uint8_t> raw,
                          std::int64_t index) {
  std::uint32_t v = sample_at(raw, d.sample_bits, static_cast<std::size_t>(index));
  if (d.sample_bits == 16 && !d.unsigned_samples) return static_cast<std::int16_t>(v);
  if (d.sample_bits == 32 && d.unsigned_samples)
    return static_cast<std::int32_t>(
        std::min<std::uint32_t>(v, std::numeric_limits<std::int32_t>::max()));
  return static_cast<std::int32_t>(v);
}

}  // namespace

std::optional<std::int64_t> sample_offset(const UnitDescriptor& unit, std::int32_t line,
                                          std::int32_t first_sample) {
  std::int64_t base = unit.image_start != 0 ? unit.image_start : unit.header_bytes;
  std::int64_t along = std::int64_t{unit.sample_bits} * (first_sample - 1) / 8;
  std::int64_t offset = 0;
  // Large layout values could take the sum past 64 bits; each step is checked, and an overflow
  // gives no offset instead of a wrapped one.
  if (__builtin_mul_overflow(unit.line_length, std::int64_t{line} - 1, &offset) ||
      __builtin_add_overflow(offset, along, &offset) ||
      __builtin_add_overflow(offset, unit.prefix_bytes, &offset) ||
      __builtin_add_overflow(offset, base, &offset))
    return std::nullopt;
  return offset;
}

// Moves the unit's window to start at record and reads as many records as fit, perhaps getting
// fewer. The window is described by buffer_start_record and records_held, which copy_from_file
// relies on to tell what the buffer contains.
std::string fill_buffer(ImageUnits& units, int unit, std::int64_t record) {
  UnitDescriptor& d = units.unit[static_cast<std::size_t>(unit)];
  Block& buffer = units.buffer[static_cast<std::size_t>(unit)];
  // The window counts as empty until the read succeeds. After a failure the block may be partly
  // overwritten, and a count of 0 makes the next read refill it instead of using those bytes.
  d.records_held = 0;
  auto bytes = std::span(buffer.data(), static_cast<std::size_t>(d.buffer_capacity) *
                                            static_cast<std::size_t>(d.record_size));
  RecordReadResult got = units.records.read(unit, bytes, record, d.buffer_capacity);
  if (!got.message.empty()) return got.message;
  d.buffer_start_record = record;
  d.records_held = static_cast<int>(got.records);
  return {};
}

// The copy belongs to unit 0, but this does not look at a unit number: callers that take one must
// test for unit 0 themselves.
bool has_memory_copy(const ImageUnits& units) {
  return units.store != nullptr && units.memory.held();
}

// Decides the two steps from the layout alone, so that the samples and the blank value are treated
// alike. Bytes are reversed when file and machine differ in order and a sample has 16, 32 or 64
// bits; the top bit is flipped just for 16- and 32-bit integers stored with an offset.
MachineOrderSteps machine_order_steps(const UnitDescriptor& d) {
  const std::int32_t bits = d.sample_bits;
  const bool words = bits == 16 || bits == 32;
  return {.reverse_bytes = d.most_significant_first != (std::endian::native == std::endian::big) &&
                           (words || bits == 64),
          .flip_top_bits = d.fits_zero_offset && !d.real_samples && words};
}

namespace {

// Stored samples as read_samples delivers them: in the machine's byte order,
// offset words made unsigned.
void put_in_machine_order(const UnitDescriptor& d, std::span<std::uint8_t> run) {
  const MachineOrderSteps steps = machine_order_steps(d);
  const auto width = static_cast<std::size_t>(d.sample_bits / 8);
  // Reversal comes first, because flip_top_bits looks for the top bit where the machine keeps it.
  // Packed samples make width 0, which would stall both loops, but neither step is set for them.
  if (steps.reverse_bytes) reverse_samples(run, width);
  if (steps.flip_top_bits) flip_top_bits(run, width);
}

// read_samples without the byte order put right.
std::string read_stored_samples(ImageUnits& units, int unit, std::int32_t line,
                                std::int32_t first_sample, std::int32_t count,
                                std::span<std::uint8_t> out) {
  if (!valid_unit(unit)) return "Illegal unit number";
  const UnitDescriptor& d = units.unit[static_cast<std::size_t>(unit)];
  // The line is checked before the count, so an empty run on a line outside the image still gives
  // a message.
  if (d.mode != 'R' || line < 1 || line > d.lines) return "Line off image";
  if (count <= 0) return {};
  if (first_sample < 1) return "Sample off image";
  std::int64_t wanted = sample_bytes(d.sample_bits, count);
  if (wanted <= 0 || static_cast<std::uint64_t>(wanted) > out.size())
    return "Line buffer too small";
  // The memory copy is tried before the file, so it serves unit 0 even when that unit is a GIF or
  // a coded image.
  if (unit == 0 && has_memory_copy(units))
    return read_memory_samples(units, line, first_sample, count, out);
  // All units share one GIF decoder; a GIF unit that does not own it at the moment gets an error.
  if (d.gif)
    return units.gif_in.unit == unit ? read_gif_samples(units, line, first_sample, count, out)
                                     : gif_line_error(line);
  // The span is cut to the run's bytes because the readers fill all of it: a longer buffer would
  // otherwise pull in bytes beyond the run.
  return read_line_bytes(units, unit, d, line, first_sample,
                         out.first(static_cast<std::size_t>(wanted)), FileReads::kThroughBuffer);
}

}  // namespace

// Takes the layout apart from the unit, so the file can be read by a layout other than the unit's
// own. The bytes come as stored; putting them in machine order is left to the caller.
std::string read_line_bytes(ImageUnits& units, int unit, const UnitDescriptor& layout,
                            std::int32_t line, std::int32_t first_sample,
                            std::span<std::uint8_t> out, FileReads reads) {
  if (layout.coded) {
    // Coded lines are addressed with their prefix included: with a prefix of 4, sample 1 is asked
    // for as 5.
    if (units.coded[static_cast<std::size_t>(unit)].read(line, first_sample + layout.prefix_bytes,
                                                         out))
      return {};
    return "Seek beyond end of file : " + units.records.name(unit);
  }
  std::optional<std::int64_t> offset = sample_offset(layout, line, first_sample);
  if (!offset || *offset < 0) return "Error reading from file : " + units.records.name(unit);
  if (reads == FileReads::kThroughBuffer) return copy_from_file(units, unit, *offset, out);
  // The direct read returns a byte count instead of a message, so a short count is turned into the
  // error here.
  if (read_file_run(units, unit, *offset, out) == out.size()) return {};
  return "Seek beyond end of file : " + units.records.name(unit);
}

std::string read_samples(ImageUnits& units, int unit, std::int32_t line, std::int32_t first_sample,
                         std::int32_t count, std::span<std::uint8_t> out) {
  std::string message = read_stored_samples(units, unit, line, first_sample, count, out);
  // An empty run succeeds without touching out, so there is nothing to put in order.
  if (!message.empty() || count <= 0) return message;
  const UnitDescriptor& d = units.unit[static_cast<std::size_t>(unit)];
  put_in_machine_order(d, out.first(static_cast<std::size_t>(sample_bytes(d.sample_bits, count))));
  return message;
}

std::string read_memory_samples(ImageUnits& units, std::int32_t line, std::int32_t first_sample,
                                std::int32_t count, std::span<std::uint8_t> out,
                                std::int32_t step) {
  const UnitDescriptor& d = units.unit[0];
  if (!has_memory_copy(units) || line < 1 || line > d.lines) return "Line off image";
  if (count <= 0) return {};
  // The size of out is compared with count, not with the stretch the step covers, since the
  // samples are stored closely packed.
  if (first_sample < 1 || step < 1 || static_cast<std::size_t>(count) > out.size())
    return "Sample off image";
  // The samples from the line's start on: the copy's, or the line alone.
  std::span<const std::uint8_t> from = units.store->view(units.memory);
  auto offset = static_cast<std::uint64_t>(std::int64_t{d.samples} * (line - 1));
  if (units.memory_lines) {
    std::string message = units.memory_lines->line(line, from);
    if (!message.empty()) return message;
    offset = 0;
  }
  offset += static_cast<std::uint64_t>(first_sample - 1);
  // Bytes from the first sample taken to the last: count 4 with step 3 spans 10.
  const auto spanned = static_cast<std::uint64_t>(std::int64_t{count - 1} * step + 1);
  // The offset is tested first, because from.size() - offset would wrap round if it were larger.
  if (offset > from.size() || spanned > from.size() - offset) return "Sample off image";
  const std::uint8_t* start = from.data() + offset;
  if (step == 1) {
    std::copy_n(start, count, out.begin());
    return {};
  }
  for (std::int32_t i = 0; i < count; ++i)
    out[static_cast<std::size_t>(i)] =
        start[static_cast<std::size_t>(i) * static_cast<std::size_t>(step)];
  return {};
}

std::string run_past_end_of_file(ImageUnits& units, int unit, std::int32_t line,
                                 std::int32_t first_sample, std::int32_t count) {
  if (!valid_unit(unit)) return {};
  const UnitDescriptor& d = units.unit[static_cast<std::size_t>(unit)];
  // An empty answer means no objection, not that the read will succeed. Units not read through
  // file records, and arguments the read itself rejects or treats as empty, are passed over here.
  if (d.mode != 'R' || d.gif || d.coded || (unit == 0 && has_memory_copy(units))) return {};
  if (line < 1 || line > d.lines || first_sample < 1 || count <= 0) return {};
  std::optional<std::int64_t> offset = sample_offset(d, line, first_sample);
  std::int64_t available = units.records.data_bytes(unit);
  if (!offset || available < 0 || d.record_size <= 0) return {};
  // The last record is read whole, its bytes past the end as zeros.
  std::int64_t held = (available + d.record_size - 1) / d.record_size * d.record_size;
  // With 1000 data bytes in records of 512, held is 1024: a run of 24 bytes from offset 1000
  // passes, one of 25 does not.
  if (*offset < held && sample_bytes(d.sample_bits, count) <= held - *offset) return {};
  return "Seek beyond end of file : " + units.records.name(unit);
}

namespace {

// The delivered value that marks a sample with no data, if the label names one.
std::optional<std::int64_t> blank_as_delivered(const UnitDescriptor& d) {
  // The blank must go through the same shift as the samples or it would match none of them: -32768
  // in offset 16-bit words is delivered as 0. Real samples get no blank value and pass as they
  // are.
  if (!d.blank_value || d.real_samples) return std::nullopt;
  const bool offset = machine_order_steps(d).flip_top_bits;
  return *d.blank_value + (offset ? std::int64_t{1} << (d.sample_bits - 1) : 0);
}

// Samples stored as one type, widened; unsigned 32-bit samples above the
// largest value take it.
template <typename Stored>
void widen_all(std::span<const std::uint8_t> raw, std::span<std::int32_t> out) {
  for (std::size_t i = 0; i < out.size(); ++i) {
    Stored v;
    // Copied byte by byte because raw promises no alignment for Stored. It must hold out.size()
    // samples, already in machine order.
    std::memcpy(&v, raw.data() + i * sizeof(Stored), sizeof(Stored));
    if constexpr (std::is_same_v<Stored, std::uint32_t>) {
      out[i] = static_cast<std::int32_t>(
          std::min<std::uint32_t>(v, std::numeric_limits<std::int32_t>::max()));
    } else {
      out[i] = v;
    }
  }
}

// The values of a line, a loop of its own for each whole-byte size (the
// compiler runs them several samples a step); packed samples one at a time.
void widen_line(const UnitDescriptor& d, std::span<const std::uint8_t> raw, std::int64_t skipped,
                std::span<std::int32_t> out, std::optional<std::int64_t> blank) {
  const bool word = d.sample_bits == 16;
  // 8-bit samples are taken as unsigned whatever the label's sign says. The count in skipped
  // matters just for packed samples, as whole-byte ones start at the front of raw.
  if (d.sample_bits == 8) {
    widen_all<std::uint8_t>(raw, out);
  } else if (word || d.sample_bits == 32) {
    if (d.unsigned_samples)
      word ? widen_all<std::uint16_t>(raw, out) : widen_all<std::uint32_t>(raw, out);
    else
      word ? widen_all<std::int16_t>(raw, out) : widen_all<std::int32_t>(raw, out);
  } else {
    for (std::size_t i = 0; i < out.size(); ++i)
      out[i] = sample_value(d, raw, skipped + static_cast<std::int64_t>(i));
  }
  if (!blank) return;
  // No data shows as the lowest level, below any limit.
  for (std::int32_t& v : out)
    if (v == *blank) v = std::numeric_limits<std::int32_t>::min();
}

// A real holds an unsigned 32-bit sample whole, past the top of the levels'
// range where sample_value stops.
double as_real(const UnitDescriptor& d, std::span<const std::uint8_t> raw, std::int64_t index,
               std::optional<std::int64_t> blank) {
  // Real samples return before the blank test, so a NaN in the file stays NaN.
  if (d.real_samples) return real_at(raw, d.sample_bits, static_cast<std::size_t>(index));
  // An unsigned 4000000000 comes through whole here, where sample_value would give 2147483647.
  const std::int64_t v = d.sample_bits == 32 && d.unsigned_samples
                             ? std::int64_t{sample_at(raw, 32, static_cast<std::size_t>(index))}
                             : std::int64_t{sample_value(d, raw, index)};
  return blank && v == *blank ? std::numeric_limits<double>::quiet_NaN() : static_cast<double>(v);
}

// Moves every step-th sample of width bytes to the front, in place.
void gather_every(std::span<std::uint8_t> raw, std::size_t width, std::size_t step,
                  std::size_t count) {
  // Sample 0 is already in place. Going forward is needed: a source lies at or after its target,
  // so no sample is overwritten before it is moved. With width 2 and step 3, sample 1 moves from
  // byte 6 to byte 2.
  for (std::size_t i = 1; i < count; ++i)
    std::memmove(raw.data() + i * width, raw.data() + i * step * width, width);
}

// Shared body of the two line readers: it reads the stored bytes into units.raw_line, thins them
// by the step, puts them in machine order and converts them to T. Each call overwrites raw_line,
// so two calls on the same units must not overlap.
template <typename T>
std::string read_line_as(ImageUnits& units, int unit, std::int32_t line, std::int32_t first_sample,
                         std::int32_t count, std::int32_t step, std::span<T> out) {
  if (!valid_unit(unit)) return "Illegal unit number";
  const UnitDescriptor& d = units.unit[static_cast<std::size_t>(unit)];
  const std::int32_t bits = d.sample_bits;
  // Real samples are refused when T is an integer type, so widen_line does not meet them.
  if (!readable_sample_bits(bits, d.real_samples) ||
      (d.real_samples && !std::is_floating_point_v<T>))
    return "Non valid bits per sample";
  if (count <= 0) return {};
  if (static_cast<std::size_t>(count) > out.size()) return "Line buffer too small";
  if (first_sample < 1 || step < 1) return "Sample off image";
  // Packed samples are read whole; wider ones only where a sample is shown.
  if (bits < 8 && step > 1) return "Non valid bits per sample";
  // Packed samples: start at the byte that holds the first one.
  std::int64_t skipped = bits < 8 ? (std::int64_t{first_sample - 1} * bits % 8) / bits : 0;
  // Stored samples to read, gaps and skipped ones included. Count 5 with step 3 needs 13; three
  // 4-bit samples from sample 4 on need 4, as sample 3 shares the first byte. The total is passed
  // on as an int32, hence the limit below.
  std::int64_t padded = std::int64_t{count - 1} * step + 1 + skipped;
  if (padded > INT32_MAX) return "Sample off image";
  // A run longer than the I/O buffer is first checked against the file's size.
  if (sample_bytes(bits, padded) > static_cast<std::int64_t>(kReadBufferBytes)) {
    // Must stay ahead of the resize, so that a run the file cannot hold is turned down before
    // memory is taken for it.
    std::string beyond =
        run_past_end_of_file(units, unit, line, first_sample, static_cast<std::int32_t>(padded));
    if (!beyond.empty()) return beyond;
  }
  std::vector<std::uint8_t>& raw = units.raw_line;
  raw.resize(static_cast<std::size_t>(sample_bytes(bits, padded)));
  // first_sample goes in unchanged although padded also counts the skipped samples: sample_offset
  // rounds down to the byte where those begin.
  std::string message =
      read_stored_samples(units, unit, line, first_sample, static_cast<std::int32_t>(padded), raw);
  if (!message.empty()) return message;
  // Thinning before the byte order is put right means that just the count samples kept need
  // reversing or flipping.
  if (step > 1)
    gather_every(raw, static_cast<std::size_t>(bits / 8), static_cast<std::size_t>(step),
                 static_cast<std::size_t>(count));
  put_in_machine_order(
      d, std::span(raw).first(static_cast<std::size_t>(sample_bytes(bits, count + skipped))));
  const std::optional<std::int64_t> blank = blank_as_delivered(d);
  if constexpr (std::is_floating_point_v<T>) {
    for (std::int32_t i = 0; i < count; ++i)
      out[static_cast<std::size_t>(i)] = as_real(d, raw, skipped + i, blank);
  } else {
    // widen_line fills the whole span it is given, so out is cut to count and anything beyond
    // stays untouched.
    widen_line(d, raw, skipped, out.first(static_cast<std::size_t>(count)), blank);
  }
  return {};
}

}  // namespace

std::string read_line_values(ImageUnits& units, int unit, std::int32_t line,
                             std::int32_t first_sample, std::int32_t count,
                             std::span<std::int32_t> out, std::int32_t step) {
  // T follows from out, here int32, so an image of real samples ends with a message instead of
  // rounded values.
  return read_line_as(units, unit, line, first_sample, count, step, out);
}

std::string read_line_reals(ImageUnits& units, int unit, std::int32_t line,
                            std::int32_t first_sample, std::int32_t count, std::span<double> out,
                            std::int32_t step) {
  return read_line_as(units, unit, line, first_sample, count, step, out);
}

}  // namespace vx
