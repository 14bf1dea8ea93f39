/*
 * Builds the text label placed ahead of saved image data, sized in whole records of one image line
 * each. The record count is worked out first, since the file size, the image pointer and the final
 * padding all depend on it.
 */
#include "imagefile/label_writer.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <string>

namespace vx {

// For 800-byte lines, 2047 / 800 + 1 gives 3 records, or 2400 bytes. A length below 1 counts as 1,
// which also avoids dividing by zero.
std::int64_t label_records_for(std::int64_t line_length) {
  return 2047 / std::max<std::int64_t>(line_length, 1) + 1;
}

std::vector<std::uint8_t> build_label(std::int32_t lines, std::int32_t samples,
                                      std::int32_t sample_bits, std::int64_t line_length,
                                      bool unsigned_samples, bool real_samples) {
  line_length = std::max<std::int64_t>(line_length, 1);
  std::int64_t label_records = label_records_for(line_length);
  std::int64_t file_records = lines + label_records;
  char sfdu[40];
  // The size leaves out the 20 characters printed here, 12 fixed and 8 digits: 100 lines of 800
  // bytes make 103 records, so 82400 - 20 is written as 00082380.
  std::snprintf(sfdu, sizeof sfdu, "KWEN1I00KTL1%08lld",
                static_cast<long long>(line_length * file_records - 20));
  auto row = [](std::string_view key, auto value) {
    return std::string(key) + std::to_string(value);
  };
  // Samples are written in the machine's byte order.
  const bool little = std::endian::native == std::endian::little;
  const std::string sample_type =
      real_samples ? (little ? "  SAMPLE_TYPE                   = PC_REAL"
                             : "  SAMPLE_TYPE                   = IEEE_REAL")
                   : (little ? "  SAMPLE_TYPE                   = LSB_UNSIGNED_INTEGER"
                             : "  SAMPLE_TYPE                   = MSB_UNSIGNED_INTEGER");
  // Other depths get no SAMPLE_TYPE row, even when a flag is set; 8-bit unsigned samples are one
  // such case.
  const bool typed = (unsigned_samples && (sample_bits == 16 || sample_bits == 32)) ||
                     (real_samples && (sample_bits == 32 || sample_bits == 64));
  // Records count from 1, so the image pointer is one more than the number of label records.
  std::vector<std::string> rows = {
      std::string(sfdu) + "            = SFDU_LABEL",
      "RECORD_TYPE                     = FIXED_LENGTH",
      row("RECORD_BYTES                    = ", line_length),
      row("FILE_RECORDS                    = ", file_records),
      row("LABEL_RECORDS                   = ", label_records),
      row("^IMAGE                          = ", label_records + 1),
      "OBJECT                          = IMAGE",
      row("  LINES                         = ", lines),
      row("  LINE_SAMPLES                  = ", samples),
      row("  SAMPLE_BITS                   = ", sample_bits),
  };
  // The row has to go in before END_OBJECT is appended, so that it belongs to the IMAGE object.
  if (typed) rows.push_back(sample_type);
  rows.insert(rows.end(), {"END_OBJECT", "END"});
  std::vector<std::uint8_t> label;
  label.reserve(static_cast<std::size_t>(label_records * line_length));
  for (const std::string& text : rows) {
    label.insert(label.end(), text.begin(), text.end());
    label.push_back('\r');
    label.push_back('\n');
  }
  // Blanks after END fill the last record, so the image starts exactly at the record the pointer
  // names; the max keeps the resize from ever cutting text.
  label.resize(std::max(label.size(), static_cast<std::size_t>(label_records * line_length)), ' ');
  return label;
}

}  // namespace vx
