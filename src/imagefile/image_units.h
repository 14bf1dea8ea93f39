#pragma once
// The three image units: 0 the current image, 1 and 2 for output.
//
// How callers use them (lines and samples count from 1; every call returns a
// message, empty on success):
//
//   OpenResult opened = open_image_for_reading(p.units, p.allocator, p.store, 0, path,
//                                              label_reading_with(dialogue));
//   const UnitDescriptor& image = p.units.unit[0];   // lines, samples, sample_bits
//
//   // A run of samples as stored, in the machine's byte order: count samples of
//   // image.sample_bits each (1- and 4-bit samples packed, high bits first).
//   std::vector<std::uint8_t> run(sample_bytes(image.sample_bits, count));
//   std::string message = read_samples(p.units, 0, line, first_sample, count, run);
//
//   // The 8-bit memory copy, when has_memory_copy(p.units): one byte a sample.
//   message = read_memory_samples(p.units, line, first_sample, count, run);
//
//   // Any integer sample size as numbers: 16- and 32-bit samples signed unless
//   // the label says they are unsigned (32-bit values above 2^31 - 1 are
//   // clamped); a blank sample (FITS BLANK) is the lowest int32.
//   std::vector<std::int32_t> values(count);
//   message = read_line_values(p.units, 0, line, first_sample, count, values);
//
//   message = close_image(p.units, 0);
//
// Output: open_image_for_writing, write_samples (a GIF unit takes one byte a
// pixel), close_image. A GIF's colour map and a label's palette are handed back
// in OpenResult / the descriptor for the palette code to load.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "imagefile/coded_image.h"
#include "imagefile/gif_writer.h"
#include "imagefile/image_descriptor.h"
#include "imagefile/label_reader.h"
#include "imagefile/line_filled_copy.h"
#include "imagefile/record_unit.h"
#include "imagefile/sample_conversion.h"
#include "imagefile/sample_layout.h"
#include "platform/host.h"
#include "support/allocator.h"
#include "support/memory_store.h"

struct GifFileType;

namespace vx {

inline constexpr std::size_t kReadBufferBytes = 30720;
inline constexpr std::size_t kWriteBufferBytes = std::size_t{1} << 20;

// An open unit reads by the layout of its image (image_start, when nonzero,
// replaces the header bytes) through a window of its file's records.
struct UnitDescriptor : SampleLayout {
  std::int64_t buffer_start_record = 0;
  int record_size = kDiskRecordBytes;
  int buffer_capacity = 0;  // records
  int records_held = 0;
  char mode = ' ';  // 'R', 'W', or ' ' while closed
  bool gif = false;
  bool coded = false;  // lines are decoded from the unit's CodedImage
};

struct GifDecoderCloser {
  void operator()(GifFileType* gif) const;
};

struct GifDecoder {
  std::unique_ptr<GifFileType, GifDecoderCloser> handle;
  int unit = -1;
  int line = 0;  // last line decoded
  bool interlaced = false;
  std::string path;  // as opened
  OwnedFile source;  // the GIF's bytes (uncompressed), read again from the start
  std::int64_t file_bytes = 0;
  std::vector<std::uint8_t> row;
};

struct GifEncoder {
  GifWriter writer;
  int unit = -1;
  std::string path;
};

struct GifColourMap {
  int entries = 0;           // colours the file gave
  PaletteColours colours{};  // entries beyond them are black
};

// How an open reads a label: label_reading_with() gives the label parser with
// the caller's dialogue; a test may put in a parse of its own.
struct LabelReading {
  std::function<void(std::span<std::uint8_t>)> normalise;
  std::function<void(std::vector<std::uint8_t>&, ImageDescriptor&, const LabelFileReader&)> parse;
  // A one-line notice on the top message line ("Loading GIF into memory...").
  std::function<void(std::string_view)> show_notice;
};
[[nodiscard]] LabelReading label_reading_with(LabelDialogue& dialogue);

struct ImageUnits {
  RecordUnits records;
  std::array<UnitDescriptor, kUnitCount> unit{};
  std::array<Block, kUnitCount> buffer{};
  std::array<CodedImage, kUnitCount> coded{};
  ImageDescriptor descriptor;  // of the last label read
  GifDecoder gif_in;
  GifEncoder gif_out;
  // Unit 0's 8-bit image, lines x samples bytes, when held.
  MemoryStore* store = nullptr;
  StoreBlock memory{};
  bool memory_switch = true;    // FILE clears it for NOM
  std::string label_file_path;  // the label's own file when the image is detached
  bool image_open = false;
  std::string current_file;
  std::vector<std::uint8_t> raw_line;  // stored samples of a line, kept from line to line
  // Serves and fills the memory copy's lines when it is not read whole at the
  // open; last, so that it is gone before the files it reads.
  std::unique_ptr<LineFilledCopy> memory_lines;
};

struct OpenResult {
  std::string message;
  int status = 0;  // 1 after an illegal unit or a GIF failure
  // No CD-ROM drive for a time code: print kNoCdromMessage and end the program.
  bool no_cdrom = false;
  // A compressed image: its notice was shown, the unit is closed again.
  bool compressed = false;
  std::optional<GifColourMap> gif_colours;
};

struct ImageGeometry {
  std::int32_t lines = 0;
  std::int32_t samples = 0;
  std::int32_t sample_bits = 0;
  bool unsigned_samples = false;  // 16- and 32-bit samples that never turn negative
  bool real_samples = false;      // 32- and 64-bit IEEE reals
};

[[nodiscard]] OpenResult open_image_for_reading(ImageUnits& units, Allocator& allocator,
                                                MemoryStore& store, int unit, std::string_view path,
                                                const LabelReading& reading);
// A path containing ".GIF" is written as a GIF with the colour map given
// (the palette in force) and its colour count.
[[nodiscard]] std::string open_image_for_writing(ImageUnits& units, Allocator& allocator, int unit,
                                                 std::string_view path, ImageGeometry geometry,
                                                 const PaletteColours& colour_map, int colours);
// What open_image_for_writing says of a path whose file cannot be made.
[[nodiscard]] std::string output_not_made_message(std::string_view path, int error_number);
[[nodiscard]] std::string read_samples(ImageUnits& units, int unit, std::int32_t line,
                                       std::int32_t first_sample, std::int32_t count,
                                       std::span<std::uint8_t> out);
[[nodiscard]] bool has_memory_copy(const ImageUnits& units);
// Gives the memory copy up; lines come from the unit's file from then on.
void drop_memory_copy(ImageUnits& units);
// Fills every line the memory copy still lacks, so that it holds the image
// whole and may be laid out anew; gives it up when a line cannot be had.
void complete_memory_copy(ImageUnits& units);
[[nodiscard]] std::string read_memory_samples(ImageUnits& units, std::int32_t line,
                                              std::int32_t first_sample, std::int32_t count,
                                              std::span<std::uint8_t> out, std::int32_t step = 1);
// With a step, samples first_sample, first_sample + step, ...: count of them
// (samples of 8 bits or more).
[[nodiscard]] std::string read_line_values(ImageUnits& units, int unit, std::int32_t line,
                                           std::int32_t first_sample, std::int32_t count,
                                           std::span<std::int32_t> out, std::int32_t step = 1);
// Any sample size as real numbers: real samples as they are (NaN stays NaN),
// integer samples as read_line_values gives them; a blank sample is NaN.
[[nodiscard]] std::string read_line_reals(ImageUnits& units, int unit, std::int32_t line,
                                          std::int32_t first_sample, std::int32_t count,
                                          std::span<double> out, std::int32_t step = 1);
// The smallest and largest finite value of the unit's real image (0 and 1
// when it has none); a message after a read error.
[[nodiscard]] std::string real_value_range(ImageUnits& units, int unit, double& low, double& high);
// The message a read of this run would end with because the file cannot hold
// it, found before anything is reserved for the run; empty when it may be read.
[[nodiscard]] std::string run_past_end_of_file(ImageUnits& units, int unit, std::int32_t line,
                                               std::int32_t first_sample, std::int32_t count);
[[nodiscard]] std::string write_samples(ImageUnits& units, int unit, std::int32_t line,
                                        std::int32_t first_sample, std::int32_t count,
                                        std::span<const std::uint8_t> source);
// Whole lines of an output unit from line on, line_length bytes each (one
// byte a pixel for a GIF): many lines in one write, straight to the file.
[[nodiscard]] std::string write_lines(ImageUnits& units, int unit, std::int32_t line,
                                      std::span<const std::uint8_t> lines);
[[nodiscard]] std::string close_image(ImageUnits& units, int unit);
// "Plane 1 of N shown" for a cube, empty for a single plane.
[[nodiscard]] std::string planes_notice(const ImageDescriptor& label);
// Bytes of the unit's file from a byte offset (past an attribute block); how
// many it got, fewer at the end of the file.
[[nodiscard]] std::size_t read_file_bytes(ImageUnits& units, int unit, std::int64_t offset,
                                          std::span<std::uint8_t> out);

}  // namespace vx
