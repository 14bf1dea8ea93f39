// Output units: a labelled file written through an 8192-byte window of
// records, or a GIF through the encoder.

#include <algorithm>
#include <cstring>

#include "imagefile/gif_bridge.h"
#include "imagefile/label_writer.h"
#include "imagefile/unit_buffer.h"
#include "platform/paths.h"

namespace vx {

namespace {

std::uint8_t* window(ImageUnits& units, int unit) {
  return units.buffer[static_cast<std::size_t>(unit)].data();
}

std::size_t window_bytes(const UnitDescriptor& d) {
  return static_cast<std::size_t>(d.buffer_capacity) * static_cast<std::size_t>(d.record_size);
}

// Moves the window to start at record, cleared, without writing what it held.
// Only the records held were ever written: the rest is still clear.
void clear_window(ImageUnits& units, int unit, std::int64_t record) {
  UnitDescriptor& d = units.unit[static_cast<std::size_t>(unit)];
  std::memset(window(units, unit), 0,
              static_cast<std::size_t>(d.records_held) * static_cast<std::size_t>(d.record_size));
  d.buffer_start_record = record;
  d.records_held = 0;
}

// Writes what the window holds and moves it to start at record, cleared.
std::string move_window(ImageUnits& units, int unit, std::int64_t record) {
  // A failed write still moves the window, so the bytes it held are dropped and the returned
  // message is their only trace.
  std::string message = flush_buffer(units, unit);
  clear_window(units, unit, record);
  return message;
}

// Puts bytes into the file at offset through the window.
std::string put_bytes(ImageUnits& units, int unit, std::int64_t offset,
                      std::span<const std::uint8_t> bytes) {
  UnitDescriptor& d = units.unit[static_cast<std::size_t>(unit)];
  const std::int64_t size = d.record_size;
  std::int64_t record = offset / size;
  std::string message;
  // The window covers buffer_start_record up to, but not including, buffer_start_record +
  // buffer_capacity. With 512-byte records and a window of 16 from record 0, offset 8191 is in
  // record 15 and stays, while offset 8192 is in record 16 and moves the window there.
  if (record < d.buffer_start_record || record >= d.buffer_start_record + d.buffer_capacity)
    message = move_window(units, unit, record);
  // Byte index into the window, worked out after the move because move_window changes
  // buffer_start_record.
  std::int64_t position = offset - d.buffer_start_record * size;
  std::size_t done = 0;
  for (;;) {
    auto n = std::min(window_bytes(d) - static_cast<std::size_t>(position), bytes.size() - done);
    std::memcpy(window(units, unit) + position, bytes.data() + done, n);
    done += n;
    // Counts from the window's start to the last record touched: with 512-byte records, 20 bytes
    // at position 500 end at byte 519, and 519 / 512 + 1 gives 2. The max keeps later records
    // counted when these bytes land in front of them.
    d.records_held = std::max(
        d.records_held, static_cast<int>((position + static_cast<std::int64_t>(n) - 1) / size + 1));
    if (done == bytes.size()) return message;
    // The window is full but bytes remain, so it moves on by its whole capacity and the copy
    // resumes at its first byte. Copying goes on even after a failed write; the first message is
    // the one returned.
    std::string moved = move_window(units, unit, d.buffer_start_record + d.buffer_capacity);
    if (message.empty()) message = moved;
    position = 0;
  }
}

// Puts bytes into the file at offset: the whole records among them straight
// from the caller's memory, only the partial ones at either end through the
// window.
std::string put_stream(ImageUnits& units, int unit, std::int64_t offset,
                       std::span<const std::uint8_t> bytes) {
  UnitDescriptor& d = units.unit[static_cast<std::size_t>(unit)];
  const auto size = static_cast<std::size_t>(d.record_size);
  // head is what completes the record that offset falls in. With 512-byte records, offset 1000 and
  // 2000 bytes: 1000 % 512 is 488, so head is 24, whole is 1976 / 512 * 512 = 1536 and the tail is
  // 440. The outer % turns 512 into 0 when offset already starts a record.
  const std::size_t head =
      std::min(bytes.size(), (size - static_cast<std::size_t>(offset) % size) % size);
  const std::size_t whole = (bytes.size() - head) / size * size;
  if (whole < kDirectWriteBytes) return put_bytes(units, unit, offset, bytes);
  std::string message = head > 0 ? put_bytes(units, unit, offset, bytes.first(head)) : "";
  const std::int64_t record = (offset + static_cast<std::int64_t>(head)) / d.record_size;
  const auto records = static_cast<std::int64_t>(whole / size);
  // Moved before the direct write: records still held may overlap the ones about to be written,
  // and a later flush would put the older bytes over them. The new start is the record after the
  // direct ones, just where the tail goes.
  std::string moved = move_window(units, unit, record + records);
  if (message.empty()) message = moved;
  std::string written = units.records.write(unit, bytes.subspan(head, whole), record, records);
  if (message.empty()) message = written;
  const std::size_t tail = bytes.size() - head - whole;
  if (tail == 0) return message;
  std::string put =
      put_bytes(units, unit, offset + static_cast<std::int64_t>(head + whole), bytes.last(tail));
  return message.empty() ? put : message;
}

}  // namespace

std::string flush_buffer(ImageUnits& units, int unit) {
  UnitDescriptor& d = units.unit[static_cast<std::size_t>(unit)];
  // Neither the window nor records_held changes here, so a second call writes the same records
  // again; clear_window is what empties them.
  if (d.records_held == 0) return {};
  auto bytes = std::span<const std::uint8_t>(window(units, unit), window_bytes(d));
  return units.records.write(unit, bytes, d.buffer_start_record, d.records_held);
}

bool copy_lines_from_file(ImageUnits& units, int unit, int from, std::int64_t offset) {
  if (!valid_unit(unit) || !valid_unit(from)) return false;
  const UnitDescriptor& d = units.unit[static_cast<std::size_t>(unit)];
  std::optional<std::int64_t> at = sample_offset(d, 1, 1);
  // These checks refuse before anything is written. The division keeps line_length * lines from
  // overflowing.
  if (d.mode != 'W' || d.gif || !at || *at < 0 || d.lines < 1 || d.line_length <= 0 ||
      d.line_length > INT64_MAX / d.lines)
    return false;
  const std::int64_t bytes = d.line_length * d.lines;
  // The copy may share the last record the window holds (the label's): the
  // window goes to the file first and is not written again once the copy is done.
  if (!flush_buffer(units, unit).empty() ||
      units.records.copy_between(from, offset, unit, *at, bytes) != bytes)
    return false;
  // The window restarts beyond the copied lines. With 512-byte records, 1000 bytes copied to
  // offset 512 end before byte 1512, in record 2, so the window starts at 1512 / 512 + 1 = 3.
  clear_window(units, unit, (*at + bytes) / d.record_size + 1);
  return true;
}

std::string output_not_made_message(std::string_view path, int error_number) {
  return names_gif(path) ? "Error in opening GIF file"
                         : open_error_message(path, resolve_path(path), error_number);
}

std::string open_image_for_writing(ImageUnits& units, Allocator& allocator, int unit,
                                   std::string_view path, ImageGeometry geometry,
                                   const PaletteColours& colour_map, int colours) {
  if (!valid_unit(unit)) return "Illegal unit number";
  UnitDescriptor& d = units.unit[static_cast<std::size_t>(unit)];
  // A unit already in use is closed first, and any message from that is dropped. This comes before
  // the geometry checks, so a refused geometry still leaves the earlier image closed.
  if (d.mode != ' ') static_cast<void>(close_image(units, unit));
  if (!readable_sample_bits(geometry.sample_bits, geometry.real_samples))
    return "Non valid bits per sample";
  if (geometry.lines < 1 || geometry.samples < 1) return "Line off image";
  // The fields are set before anything is opened, so both failing opens below put the whole
  // descriptor back to its defaults.
  d.lines = geometry.lines;
  d.samples = geometry.samples;
  d.sample_bits = geometry.sample_bits;
  d.unsigned_samples = geometry.unsigned_samples;
  d.real_samples = geometry.real_samples;
  d.line_length = sample_bytes(geometry.sample_bits, geometry.samples);
  d.mode = 'W';
  if (names_gif(path)) {
    // All units share one encoder, so opening a GIF ends the one it was writing. If that close
    // fails, its message is returned and the new GIF is not opened.
    std::string message = close_gif_encoder(units.gif_out);
    if (message.empty())
      message = open_gif_encoder(units.gif_out, path, geometry, colour_map, colours);
    if (!message.empty()) {
      d = UnitDescriptor{};
      return message;
    }
    // Marks which unit owns the encoder. A unit whose GIF was ended by a later one can still have
    // d.gif set, so the writers compare this as well.
    units.gif_out.unit = unit;
    d.gif = true;
    return {};
  }
  UnitOpenResult opened = units.records.open(unit, path, 'W');
  if (!opened.message.empty()) {
    d = UnitDescriptor{};
    return opened.message;
  }
  Block buffer = take_block_or_stop(allocator, kWriteBufferBytes, "IMAGEIO", __LINE__,
                                    "Not enough memory for ImageBuffer.\n");
  // clear_window wipes only the records held, so the whole block has to start clear for unfilled
  // parts of a record to reach the file as zeros.
  std::memset(buffer.data(), 0, buffer.size());
  units.buffer[static_cast<std::size_t>(unit)] = std::move(buffer);
  d.record_size = kDiskRecordBytes;
  d.buffer_capacity = static_cast<int>(kWriteBufferBytes) / kDiskRecordBytes;
  std::vector<std::uint8_t> label = build_label(d.lines, d.samples, d.sample_bits, d.line_length,
                                                d.unsigned_samples, d.real_samples);
  d.header_bytes = static_cast<std::int64_t>(label.size());
  // The label goes through the window, so it can stay in memory until the window moves or is
  // flushed.
  return put_bytes(units, unit, 0, label);
}

std::string write_samples(ImageUnits& units, int unit, std::int32_t line, std::int32_t first_sample,
                          std::int32_t count, std::span<const std::uint8_t> source) {
  if (!valid_unit(unit)) return "Illegal unit number";
  const UnitDescriptor& d = units.unit[static_cast<std::size_t>(unit)];
  if (count <= 0) return {};
  // Comes before the line and sample checks: for a GIF neither line nor first_sample is used,
  // lines go out in the order of the calls, and each sample takes one byte of source.
  if (d.gif && units.gif_out.unit == unit)
    return static_cast<std::size_t>(count) > source.size()
               ? "Line buffer too small"
               : put_gif_line(units.gif_out, source.first(static_cast<std::size_t>(count)));
  if (d.mode != 'W' || line < 1 || line > d.lines) return "Line off image";
  if (first_sample < 1) return "Sample off image";
  std::int64_t bytes = sample_bytes(d.sample_bits, count);
  if (static_cast<std::uint64_t>(bytes) > source.size()) return "Line buffer too small";
  std::optional<std::int64_t> offset = sample_offset(d, line, first_sample);
  if (!offset || *offset < 0) return "Error writing to file : " + units.records.name(unit);
  return put_bytes(units, unit, *offset, source.first(static_cast<std::size_t>(bytes)));
}

std::string write_lines(ImageUnits& units, int unit, std::int32_t line,
                        std::span<const std::uint8_t> lines) {
  if (!valid_unit(unit)) return "Illegal unit number";
  const UnitDescriptor& d = units.unit[static_cast<std::size_t>(unit)];
  const bool gif = d.gif && units.gif_out.unit == unit;
  if (d.mode != 'W' || line < 1) return "Line off image";
  const auto length = static_cast<std::size_t>(gif ? d.samples : d.line_length);
  if (length == 0 || lines.size() % length != 0 ||
      static_cast<std::int64_t>(lines.size() / length) > std::int64_t{d.lines} - line + 1)
    return "Line off image";
  if (gif) {
    // A failure ends the loop with the lines before it already handed to the encoder.
    for (std::size_t at = 0; at < lines.size(); at += length) {
      std::string message = put_gif_line(units.gif_out, lines.subspan(at, length));
      if (!message.empty()) return message;
    }
    return {};
  }
  std::optional<std::int64_t> offset = sample_offset(d, line, 1);
  if (!offset || *offset < 0) return "Error writing to file : " + units.records.name(unit);
  // One offset serves the whole run because the lines lie end to end in the file.
  return put_stream(units, unit, *offset, lines);
}

}  // namespace vx
