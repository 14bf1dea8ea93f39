#pragma once
// Three numbered units read and written in fixed-size records: a disk file in
// 128-byte records, or a stretch of a CD-ROM addressed by a time code
// ("CD:MM:SS:FF") in 2048-byte blocks, read from the device or disc image file
// named by VXCDROM. The caller never learns which kind a unit is beyond its
// record size.

#include <array>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "platform/owned_file.h"

namespace vx {

inline constexpr int kUnitCount = 3;
inline constexpr int kDiskRecordBytes = 128;
inline constexpr int kCdromBlockBytes = 2048;
// An attribute block ahead of the label moves every disk read this far on.
inline constexpr std::int64_t kAttributeBlockBytes = 2048;
// A write of at least this many bytes goes straight to the file.
inline constexpr std::size_t kDirectWriteBytes = std::size_t{1} << 16;
inline constexpr char kNoCdromMessage[] = "MSCDEX not installed.\n";

struct UnitOpenResult {
  std::string message;  // empty on success
  int record_size = 0;
  // No CD-ROM drive behind a time code: the program prints kNoCdromMessage and ends.
  bool no_cdrom = false;
};

struct RecordReadResult {
  std::string message;
  std::int64_t records = 0;
};

// The sector a time code names (the 150-sector lead-in taken off); false when
// a field does not convert or lies out of range.
[[nodiscard]] bool cdrom_sector(std::string_view name, std::int64_t& sector);
[[nodiscard]] bool is_cdrom_name(std::string_view path);
// "Error opening file : NAME (reason)", the reason in the system's words;
// error_number is the failed open's, or 0 for a file refused before opening.
[[nodiscard]] std::string open_error_message(std::string_view name, const std::string& linux_path,
                                             int error_number);

class RecordUnits {
 public:
  // Mode 'W' (either case) creates or truncates; anything else reads.
  [[nodiscard]] UnitOpenResult open(int unit, std::string_view path, char mode);
  // Reads count records from first into buffer (at most what it holds). Bytes
  // past the end of the file read as zeros.
  [[nodiscard]] RecordReadResult read(int unit, std::span<std::uint8_t> buffer, std::int64_t first,
                                      std::int64_t count);
  [[nodiscard]] std::string write(int unit, std::span<const std::uint8_t> buffer,
                                  std::int64_t first, std::int64_t count);
  [[nodiscard]] std::string close(int unit);
  // Copies bytes of unit from's data, from byte from_offset on, into the file
  // of output unit to at byte to_offset, inside the kernel, after what the
  // stream holds; the output then ends with a whole record. The count copied:
  // all of them, or fewer when either is no ordinary file on disk, the kernel
  // cannot copy between them or the input ends first.
  [[nodiscard]] std::int64_t copy_between(int from, std::int64_t from_offset, int to,
                                          std::int64_t to_offset, std::int64_t bytes);

  // Bytes of data from the unit's first record to its end (after the attribute
  // block, quick-look padding taken out); -1 when it cannot be told.
  [[nodiscard]] std::int64_t data_bytes(int unit);
  [[nodiscard]] int record_size(int unit) const;
  [[nodiscard]] const std::string& name(int unit) const;
  // The descriptor of a disk unit's file (-1 for a CD-ROM unit or none), and
  // whether that file is the one on disk under the unit's name rather than a
  // copy of it (an inflated gzip stream) that no one else can change.
  [[nodiscard]] int descriptor(int unit) const;
  [[nodiscard]] bool reads_named_file(int unit) const;

  // A file that starts with an attribute block is read from 2048 bytes on.
  void set_attribute_block(int unit, bool present);
  [[nodiscard]] bool attribute_block(int unit) const;

 private:
  struct Unit {
    bool cdrom = false;
    std::string name;
    std::unique_ptr<char[]> stream_buffer;  // outlives the file that uses it
    OwnedFile file;
    std::int64_t start_block = 0;
    bool attribute_block = false;
    bool named_file = false;
    // Where an output stream stands after the last write; -1 when unknown.
    std::int64_t write_position = -1;
    // Quick-look blocking, tested once per attribute-block setting: -1 untested.
    std::array<int, 2> quick_look{-1, -1};
  };

  [[nodiscard]] UnitOpenResult open_cdrom(Unit& slot, std::string_view path, char mode);
  [[nodiscard]] RecordReadResult read_disk(Unit& slot, std::span<std::uint8_t> bytes,
                                           std::int64_t first);
  [[nodiscard]] RecordReadResult read_cdrom(Unit& slot, std::span<std::uint8_t> bytes,
                                            std::int64_t first);
  [[nodiscard]] bool quick_look(Unit& slot);
  [[nodiscard]] static std::int64_t base_offset(const Unit& slot) {
    return slot.attribute_block ? kAttributeBlockBytes : 0;
  }

  std::array<Unit, kUnitCount> units_{};
  bool cdrom_checked_ = false;
  std::string cdrom_device_;
};

}  // namespace vx
