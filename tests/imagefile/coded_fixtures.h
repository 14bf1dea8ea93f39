#pragma once
// Compressed archive images made by the tests: an encoder of Huffman-coded
// first differences written from the format's rules on its own (the tree by
// repeated stable sorts), and the file around its line records.

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "imagefile/label_fixtures.h"

namespace vx::testing {

using DecodedLines = std::vector<std::vector<std::uint8_t>>;
inline constexpr std::size_t kCodeValues = 511;

// Index of the code for a step from previous to next: the value v = index + 1
// satisfies next = previous - v modulo 256, and index 255 is no change.
inline std::size_t code_index(std::uint8_t previous, std::uint8_t next) {
  return static_cast<std::size_t>(int{previous} - int{next} + 255);
}

inline std::array<std::uint32_t, kCodeValues> difference_counts(const DecodedLines& lines) {
  std::array<std::uint32_t, kCodeValues> counts{};
  for (const auto& line : lines)
    for (std::size_t i = 1; i < line.size(); ++i) ++counts[code_index(line[i - 1], line[i])];
  return counts;
}

// Each code as a string of '1' (left) and '0' (right); empty when unused, or
// when a single code is in use (it takes no bits).
inline std::vector<std::string> difference_codes(const std::array<std::uint32_t, kCodeValues>& f) {
  struct Node {
    std::uint64_t frequency;
    std::vector<std::size_t> leaves;  // below this node
  };
  std::vector<std::string> codes(kCodeValues + 1);
  std::vector<Node> list;
  for (std::size_t i = 0; i <= kCodeValues; ++i) list.push_back({i < kCodeValues ? f[i] : 0, {i}});
  auto by_frequency = [](const Node& a, const Node& b) { return a.frequency < b.frequency; };
  std::stable_sort(list.begin(), list.end(), by_frequency);
  std::erase_if(list, [](const Node& n) { return n.frequency == 0; });
  while (list.size() > 1) {
    Node a = list[0];
    Node b = list[1];
    for (std::size_t leaf : b.leaves) codes[leaf].insert(0, 1, '1');
    for (std::size_t leaf : a.leaves) codes[leaf].insert(0, 1, '0');
    Node joined{a.frequency + b.frequency, b.leaves};
    joined.leaves.insert(joined.leaves.end(), a.leaves.begin(), a.leaves.end());
    list.erase(list.begin(), list.begin() + 2);
    list.insert(list.begin(), joined);
    std::stable_sort(list.begin(), list.end(), by_frequency);
  }
  return codes;
}

inline std::string encode_line(const std::vector<std::uint8_t>& line,
                               const std::vector<std::string>& codes) {
  if (line.empty()) return {};
  std::string bits;
  for (std::size_t i = 1; i < line.size(); ++i) bits += codes[code_index(line[i - 1], line[i])];
  std::string record(1, static_cast<char>(line[0]));
  for (std::size_t at = 0; at < bits.size(); at += 8) {
    unsigned byte = 0;
    for (std::size_t k = 0; k < 8; ++k)
      byte = byte << 1 | (at + k < bits.size() && bits[at + k] == '1' ? 1u : 0u);
    record += static_cast<char>(byte);
  }
  return record;
}

inline std::string little_endian_words(const std::vector<std::uint32_t>& words) {
  std::string bytes;
  for (std::uint32_t w : words)
    for (int k = 0; k < 4; ++k) bytes += static_cast<char>(w >> (8 * k) & 0xFF);
  return bytes;
}

// Everything a compressed file holds; tests change parts to damage it.
struct CodedFileParts {
  std::int32_t samples = 0;
  std::int32_t suffix_bytes = 0;
  std::string lines_value;  // as the label gives LINES
  std::string encoding_histogram;
  std::string image_histogram;
  std::vector<std::string> line_records;
  [[nodiscard]] std::int32_t record_bytes() const { return samples + suffix_bytes; }
};

// lines hold samples + suffix_bytes decoded bytes each.
inline CodedFileParts coded_parts(const DecodedLines& lines, std::int32_t suffix_bytes = 0) {
  CodedFileParts parts;
  parts.samples = static_cast<std::int32_t>(lines.front().size()) - suffix_bytes;
  parts.suffix_bytes = suffix_bytes;
  parts.lines_value = std::to_string(lines.size());
  std::array<std::uint32_t, kCodeValues> counts = difference_counts(lines);
  parts.encoding_histogram = little_endian_words({counts.begin(), counts.end()});
  std::vector<std::uint32_t> levels(256);
  for (const auto& line : lines)
    for (std::int32_t i = 0; i < parts.samples; ++i) ++levels[line[static_cast<std::size_t>(i)]];
  parts.image_histogram = little_endian_words(levels);
  std::vector<std::string> codes = difference_codes(counts);
  for (const auto& line : lines) parts.line_records.push_back(encode_line(line, codes));
  return parts;
}

// Bytes cut into records of at most size bytes.
inline std::vector<std::string> split_records(const std::string& bytes, std::size_t size) {
  std::vector<std::string> records;
  for (std::size_t at = 0; at < bytes.size(); at += size) records.push_back(bytes.substr(at, size));
  return records;
}

// The label, the image histogram, the encoding histogram, an engineering
// record, then the lines, as the archive volumes lay them out.
inline std::vector<std::uint8_t> coded_file(const CodedFileParts& parts) {
  const auto size = static_cast<std::size_t>(std::max(parts.record_bytes(), 1));
  std::vector<std::string> image_histogram = split_records(parts.image_histogram, size);
  std::vector<std::string> encoding_histogram = split_records(parts.encoding_histogram, size);
  constexpr std::size_t kLabelRecords = 17;
  const std::size_t histogram_record = kLabelRecords + 1;
  const std::size_t encoding_record = histogram_record + image_histogram.size();
  const std::size_t engineering_record = encoding_record + encoding_histogram.size();
  const std::size_t image_record = engineering_record + 1;
  std::vector<std::string> records{
      "NJPL1I00PDS100000000 = SFDU_LABEL",
      "RECORD_TYPE = VARIABLE_LENGTH",
      "RECORD_BYTES = " + std::to_string(parts.record_bytes()),
      "FILE_RECORDS = " + std::to_string(image_record - 1 + parts.line_records.size()),
      "LABEL_RECORDS = " + std::to_string(kLabelRecords),
      "^IMAGE_HISTOGRAM = " + std::to_string(histogram_record),
      "^ENCODING_HISTOGRAM = " + std::to_string(encoding_record),
      "^ENGINEERING_TABLE = " + std::to_string(engineering_record),
      "^IMAGE = " + std::to_string(image_record),
      "OBJECT = IMAGE",
      " ENCODING_TYPE = HUFFMAN_FIRST_DIFFERENCE",
      " LINES = " + parts.lines_value,
      " LINE_SAMPLES = " + std::to_string(parts.samples),
      " LINE_SUFFIX_BYTES = " + std::to_string(parts.suffix_bytes),
      " SAMPLE_BITS = 8",
      "END_OBJECT",
      "END"};
  records.insert(records.end(), image_histogram.begin(), image_histogram.end());
  records.insert(records.end(), encoding_histogram.begin(), encoding_histogram.end());
  records.emplace_back("ENGINEERING TABLE RECORD");
  records.insert(records.end(), parts.line_records.begin(), parts.line_records.end());
  return bytes_of(variable_records(records));
}

}  // namespace vx::testing
