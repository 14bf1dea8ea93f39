#pragma once
// A compressed image on a unit: the file held in memory, the code built from
// its encoding histogram, and where each line's record starts. Lines are
// decoded when asked for; the last one decoded whole is kept for the next
// run of samples.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "imagefile/difference_code.h"
#include "imagefile/image_descriptor.h"
#include "imagefile/label_reader.h"

namespace vx {

// Compressed files larger than this are refused rather than held.
inline constexpr std::size_t kCodedFileBytesMax = std::size_t{32} << 20;

class CodedImage {
 public:
  // Reads the whole file, of file_bytes, and finds the parts the layout
  // points to; a message when the file cannot be decoded.
  [[nodiscard]] std::string open(const LabelFileReader& read_file, std::int64_t file_bytes,
                                 const CodedLayout& layout, std::int32_t lines);
  [[nodiscard]] bool held() const { return !file_.empty(); }

  // Decoded samples of a line from first on (both from 1); samples past the
  // line read as 0. False, all 0, when the file ends before the line.
  [[nodiscard]] bool read(std::int32_t line, std::int64_t first, std::span<std::uint8_t> out);
  // File offset of the stored image histogram's data; 0 when there is none.
  [[nodiscard]] std::int64_t histogram_offset() const { return histogram_offset_; }
  // Record data from the record whose data starts at offset on; how many bytes.
  [[nodiscard]] std::size_t read_record_data(std::int64_t offset,
                                             std::span<std::uint8_t> out) const;
  [[nodiscard]] std::span<const std::uint8_t> file() const { return file_; }

 private:
  // The coded bytes of a line the file holds.
  [[nodiscard]] std::span<const std::uint8_t> record_of(std::int32_t line) const;

  std::vector<std::uint8_t> file_;
  std::vector<std::uint32_t> line_records_;  // offset of each line's length word
  DifferenceCode code_;
  std::int64_t histogram_offset_ = 0;
  std::vector<std::uint8_t> line_;  // decoded
  std::int32_t decoded_line_ = 0;   // the line in line_, 0: none
};

}  // namespace vx
