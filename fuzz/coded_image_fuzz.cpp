// Any bytes as a compressed archive image: parse the label, and when it is a
// decodable one open it from memory and decode every line; otherwise take the
// first bytes as an encoding histogram and the rest as line records.

#include <algorithm>
#include <cstring>

#include "fuzz_answers.h"
#include "imagefile/coded_image.h"
#include "imagefile/stored_histogram_file.h"
#include "imagefile/variable_records.h"

namespace {

constexpr std::int32_t kLinesRead = 2048;
constexpr std::size_t kLineBytes = 1024;

void decode_as_records(std::span<const std::uint8_t> bytes) {
  vx::DifferenceHistogram histogram{};
  const std::size_t head = std::min(bytes.size(), 4 * vx::kDifferenceCodes);
  vx::decode_stored_counts(bytes.first(head), histogram);
  const vx::DifferenceCode code = vx::build_difference_code(histogram);
  const vx::VariableRecords records(bytes.subspan(head));
  std::vector<std::uint8_t> line(kLineBytes);
  for (auto record = records.at(0); record; record = records.at(record->next))
    code.decode_line(records.data(*record), line);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  vx::LabelFileReader reader = vx::fuzz::reader_of(data, size);
  vx::ImageDescriptor descriptor = vx::fuzz::parse_as_label(data, size, reader);
  if (!descriptor.coded.present) {
    decode_as_records({data, size});
    return 0;
  }
  vx::CodedImage image;
  if (!image.open(reader, static_cast<std::int64_t>(size), descriptor.coded, descriptor.lines)
           .empty())
    return 0;
  std::vector<std::uint8_t> line(kLineBytes);
  for (std::int32_t n = 1; n <= std::min(descriptor.lines, kLinesRead); ++n) image.read(n, 1, line);
  vx::StoredHistogramBytes stored{};
  static_cast<void>(image.read_record_data(image.histogram_offset(), stored));
  return 0;
}
