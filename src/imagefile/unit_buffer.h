#pragma once
// The I/O buffer of an image unit: a window of records of its file.

#include <cstdint>
#include <optional>
#include <string>

#include "imagefile/image_units.h"

namespace vx {

[[nodiscard]] inline bool valid_unit(int unit) { return unit >= 0 && unit < kUnitCount; }

// Byte offset of a line's first sample from the start of the file, or nullopt
// when the label's numbers overflow.
[[nodiscard]] std::optional<std::int64_t> sample_offset(const UnitDescriptor& unit,
                                                        std::int32_t line,
                                                        std::int32_t first_sample);
// What a read does to stored samples to deliver them in the machine's order.
struct MachineOrderSteps {
  bool reverse_bytes = false;  // words stored in the other byte order
  bool flip_top_bits = false;  // offset words made unsigned
  [[nodiscard]] bool none() const { return !reverse_bytes && !flip_top_bits; }
};
[[nodiscard]] MachineOrderSteps machine_order_steps(const UnitDescriptor& unit);
// Reads capacity records from record on into the unit's buffer.
[[nodiscard]] std::string fill_buffer(ImageUnits& units, int unit, std::int64_t record);
// Bytes of the unit's file from offset into out; the count read, which falls
// short only when a read fails. Positioned reads only, so a unit's file may
// serve several threads at once.
[[nodiscard]] std::size_t read_file_run(ImageUnits& units, int unit, std::int64_t offset,
                                        std::span<std::uint8_t> out);
// How a file's bytes are read: through the unit's record buffer, or by
// positioned reads that leave it alone, so that any thread may make them.
enum class FileReads : std::int8_t { kThroughBuffer, kPositioned };
// The stored bytes of line from first_sample on, out long, by the layout
// given: decoded for a compressed image, else read from the unit's file.
[[nodiscard]] std::string read_line_bytes(ImageUnits& units, int unit, const UnitDescriptor& layout,
                                          std::int32_t line, std::int32_t first_sample,
                                          std::span<std::uint8_t> out, FileReads reads);
// Writes the records of an output unit's buffer that hold data.
[[nodiscard]] std::string flush_buffer(ImageUnits& units, int unit);
// Every line of an output unit, copied inside the kernel from the bytes of
// unit from's file at offset on, after what the unit's buffer holds. False
// when not all of them could be copied so: they are then to be written as
// usual, the unit's buffer as it was.
[[nodiscard]] bool copy_lines_from_file(ImageUnits& units, int unit, int from, std::int64_t offset);

}  // namespace vx
