#pragma once
// Runs of an image's bytes as its file stores them, for copies that need no
// conversion: many lines in one read, straight from the file.
//
//   if (reads_as_stored(units, 0)) {
//     StoredRun run = read_stored_run(units, 0, line, first_sample, bytes, room);
//     // run.bytes: the run, somewhere in the first kPageBytes of room
//   }

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "imagefile/image_units.h"

namespace vx {

inline constexpr std::size_t kPageBytes = 4096;
// Room a run needs beyond its bytes: a page to move into, a record at either end.
inline constexpr std::size_t kStoredRunSlack = kPageBytes + 2 * kDiskRecordBytes;

// Whether a unit open for reading delivers its samples exactly as a disk file
// stores them: whole bytes a sample in the machine's order, no offset words,
// and no GIF decoder, compressed lines, memory copy or CD-ROM in between.
[[nodiscard]] bool reads_as_stored(const ImageUnits& units, int unit);

struct StoredRun {
  std::string message;            // empty on success
  std::span<std::uint8_t> bytes;  // within the room given
};

// The bytes of the unit's file from the first byte of the line's sample
// first_sample on, over line ends and prefixes alike, in one read. Room holds
// at least bytes + kStoredRunSlack; the run lands at its place within a page,
// as in the file, where the copy from the file's pages runs at full speed. As
// line reads have it, bytes past the end of the file within its last record
// read as zeros, and a run that reaches further ends with a message.
[[nodiscard]] StoredRun read_stored_run(ImageUnits& units, int unit, std::int32_t line,
                                        std::int32_t first_sample, std::size_t bytes,
                                        std::span<std::uint8_t> room);

// Every line of output unit out_unit, copied straight from unit's file inside
// the kernel (copy_file_range): the bytes from the line's sample first_sample
// on, back to back, as read_stored_run reads them, for a window whose stored
// lines lie back to back in the file. False when they could not all be
// copied so (no ordinary files on disk, a file shorter than the lines): they
// are then to be written as usual.
[[nodiscard]] bool copy_stored_lines(ImageUnits& units, int unit, std::int32_t line,
                                     std::int32_t first_sample, int out_unit);

}  // namespace vx
