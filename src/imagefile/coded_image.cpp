#include "imagefile/coded_image.h"

#include <algorithm>
#include <array>

#include "imagefile/stored_histogram_file.h"
#include "imagefile/variable_records.h"

namespace vx {

namespace {

// A line record of 65535 bytes codes fewer samples than this.
constexpr std::int32_t kLineBytesMax = std::int32_t{1} << 20;

// The whole file in one read, or false when it is larger than a compressed
// image can be.
bool read_whole_file(const LabelFileReader& read_file, std::int64_t file_bytes,
                     std::vector<std::uint8_t>& file) {
  file.clear();
  if (file_bytes > static_cast<std::int64_t>(kCodedFileBytesMax)) return false;
  file.resize(static_cast<std::size_t>(std::max<std::int64_t>(file_bytes, 0)));
  file.resize(std::min(read_file(0, file), file.size()));
  return true;
}

std::string read_encoding_histogram(const VariableRecords& records, std::int64_t number,
                                    DifferenceHistogram& histogram) {
  std::optional<VariableRecord> first = records.numbered(number);
  if (!first) return "The compressed image has no encoding histogram.";
  std::array<std::uint8_t, 4 * kDifferenceCodes> bytes{};
  if (records.read_data(first->offset, bytes) < bytes.size())
    return "The encoding histogram of the compressed image is cut short.";
  decode_stored_counts(bytes, histogram);
  return {};
}

}  // namespace

std::string CodedImage::open(const LabelFileReader& read_file, std::int64_t file_bytes,
                             const CodedLayout& layout, std::int32_t lines) {
  *this = CodedImage{};
  if (layout.line_bytes < 1 || layout.line_bytes > kLineBytesMax)
    return "Line length in the label is not valid";
  if (!read_whole_file(read_file, file_bytes, file_)) {
    file_ = {};
    return "The compressed image is too large to be read.";
  }
  const VariableRecords records(file_);
  DifferenceHistogram histogram{};
  std::string message =
      read_encoding_histogram(records, layout.encoding_histogram_record, histogram);
  if (message.empty()) {
    code_ = build_difference_code(histogram);
    if (code_.empty()) message = "The encoding histogram of the compressed image is empty.";
  }
  std::optional<VariableRecord> record = records.numbered(layout.image_record);
  // Every line record takes two bytes at least.
  if (message.empty() && lines > 0 && (!record || std::size_t(lines) > file_.size() / 2))
    message = "Image data lies beyond the end of the file.";
  if (!message.empty()) {
    *this = CodedImage{};
    return message;
  }
  // A line whose record the file ends before, or just after its length
  // word, is not held; a record cut short is, as far as it goes.
  for (std::int32_t line = 0;
       record && (record->length > 0 || record->next == record->offset) && line < lines; ++line) {
    line_records_.push_back(static_cast<std::uint32_t>(record->offset - 2));
    record = records.at(record->next);
  }
  if (std::optional<VariableRecord> stored = records.numbered(layout.image_histogram_record))
    histogram_offset_ = static_cast<std::int64_t>(stored->offset);
  line_.assign(static_cast<std::size_t>(layout.line_bytes), 0);
  return {};
}

bool CodedImage::read(std::int32_t line, std::int64_t first, std::span<std::uint8_t> out) {
  std::fill(out.begin(), out.end(), std::uint8_t{0});
  if (line < 1 || static_cast<std::size_t>(line) > line_records_.size()) return false;
  if (first < 1) return true;
  const std::size_t n = std::min(out.size(), line_.size());
  // A run from the line's start decodes straight into place, only as far as
  // it goes: so lines read once each are neither copied nor decoded whole.
  if (decoded_line_ != line && first == 1) {
    code_.decode_line(record_of(line), out.first(n));
    return true;
  }
  if (decoded_line_ != line) {
    code_.decode_line(record_of(line), line_);
    decoded_line_ = line;
  }
  const auto from = static_cast<std::uint64_t>(first - 1);
  if (from >= line_.size()) return true;
  std::copy_n(line_.begin() + static_cast<std::ptrdiff_t>(from),
              std::min(out.size(), line_.size() - static_cast<std::size_t>(from)), out.begin());
  return true;
}

std::span<const std::uint8_t> CodedImage::record_of(std::int32_t line) const {
  const VariableRecords records(file_);
  return records.data(*records.at(line_records_[static_cast<std::size_t>(line) - 1]));
}

std::size_t CodedImage::read_record_data(std::int64_t offset, std::span<std::uint8_t> out) const {
  if (offset < 2 || static_cast<std::uint64_t>(offset) >= file_.size()) return 0;
  return VariableRecords(file_).read_data(static_cast<std::size_t>(offset), out);
}

}  // namespace vx
