/*
 * Moves stored image bytes without converting them. reads_as_stored decides whether a unit
 * qualifies, read_stored_run brings a run into the caller's buffer, and copy_stored_lines passes
 * the job on to copy_lines_from_file. read_stored_run does not repeat the format test, so callers
 * ask reads_as_stored first.
 */
#include "imagefile/stored_run.h"

#include <optional>

#include "imagefile/unit_buffer.h"

namespace vx {

bool reads_as_stored(const ImageUnits& units, int unit) {
  if (!valid_unit(unit)) return false;
  const UnitDescriptor& d = units.unit[static_cast<std::size_t>(unit)];
  return d.mode == 'R' && !d.gif && !d.coded && d.record_size == kDiskRecordBytes &&
         !(unit == 0 && has_memory_copy(units)) &&
         readable_sample_bits(d.sample_bits, d.real_samples) && d.sample_bits >= 8 &&
         machine_order_steps(d).none();
}

StoredRun read_stored_run(ImageUnits& units, int unit, std::int32_t line, std::int32_t first_sample,
                          std::size_t bytes, std::span<std::uint8_t> room) {
  if (!valid_unit(unit)) return {"Illegal unit number", {}};
  const UnitDescriptor& d = units.unit[static_cast<std::size_t>(unit)];
  if (d.mode != 'R' || line < 1 || line > d.lines) return {"Line off image", {}};
  if (first_sample < 1) return {"Sample off image", {}};
  // The slack is compared before it is subtracted, because an unsigned difference would wrap to a
  // huge size for a small room.
  if (room.size() < kStoredRunSlack || bytes > room.size() - kStoredRunSlack)
    return {"Line buffer too small", {}};
  const std::string& name = units.records.name(unit);
  std::optional<std::int64_t> offset = sample_offset(d, line, first_sample);
  if (!offset || *offset < 0) return {"Error reading from file : " + name, {}};
  // Whole records are read, the first at its place within a page.
  const auto size = static_cast<std::size_t>(d.record_size);
  const std::int64_t first = *offset / d.record_size;
  // The run may start inside a record; skipped counts the bytes before it, which are read too and
  // dropped from the returned span.
  const std::size_t skipped = static_cast<std::size_t>(*offset) % size;
  const std::size_t records = (skipped + bytes + size - 1) / size;
  const std::int64_t position =
      first * d.record_size + (units.records.attribute_block(unit) ? kAttributeBlockBytes : 0);
  const auto at_page = static_cast<std::size_t>(position % std::int64_t{kPageBytes});
  const auto room_page = reinterpret_cast<std::uintptr_t>(room.data()) % kPageBytes;
  // Shifts the start so that memory and file agree on the place within a page. With at_page 512
  // and room_page 4000 the shift is (512 + 4096 - 4000) % 4096 = 608, and 4000 + 608 is again 512
  // past a page boundary. The shift stays below one page, which the slack covers.
  std::span<std::uint8_t> read =
      room.subspan((at_page + kPageBytes - room_page) % kPageBytes, records * size);
  RecordReadResult got = units.records.read(unit, read, first, static_cast<std::int64_t>(records));
  if (!got.message.empty()) return {got.message, {}};
  // The records held end with the file's last byte: a run reaching past them
  // reaches past the end of the file.
  if (static_cast<std::size_t>(got.records) < records)
    return {"Seek beyond end of file : " + name, {}};
  return {{}, read.subspan(skipped, bytes)};
}

// Each refusal is a plain false, before any copying starts, so the caller can fall back to writing
// the lines as usual.
bool copy_stored_lines(ImageUnits& units, int unit, std::int32_t line, std::int32_t first_sample,
                       int out_unit) {
  if (!reads_as_stored(units, unit)) return false;
  const UnitDescriptor& d = units.unit[static_cast<std::size_t>(unit)];
  if (line < 1 || line > d.lines || first_sample < 1) return false;
  std::optional<std::int64_t> offset = sample_offset(d, line, first_sample);
  return offset && *offset >= 0 && copy_lines_from_file(units, out_unit, unit, *offset);
}

}  // namespace vx
