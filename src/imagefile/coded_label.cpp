/*
 * Takes from a label what a compressed image needs: whether its encoding is the one that can be
 * decoded, the notice to give when it is not, and the record numbers and line length that
 * CodedImage::open works from.
 */
#include <string>
#include <vector>

#include "imagefile/label_steps.h"

namespace vx {

namespace {

constexpr std::string_view kDifferenceEncoding = "HUFFMAN_FIRST_DIFFERENCE";

}  // namespace

std::vector<std::string> undecodable_image_notice(LabelText& label) {
  LabelField<std::string> encoding = label.string("ENCODING_TYPE", "");
  std::string reason = encoding.found() && !encoding.value.empty()
                           ? "Its encoding, " + encoding.value + ", is not supported."
                           : "The label does not name its encoding, so it cannot be read.";
  return {"This is a compressed image.", " ", reason};
}

bool decodable_encoding(LabelText& label) {
  // The whole value must match, so a label without the field counts as not decodable.
  return label.string("ENCODING_TYPE", "").value == kDifferenceEncoding;
}

void read_coded_layout(LabelText& label, std::int64_t image_record, std::int32_t record_bytes,
                       ImageDescriptor& descriptor) {
  CodedLayout& coded = descriptor.coded;
  coded.image_record = image_record;
  coded.encoding_histogram_record = label.long_integer("^ENCODING_HISTOGRAM", 0).value;
  coded.image_histogram_record = label.long_integer("^IMAGE_HISTOGRAM", 0).value;
  // CodedImage::open refuses a length below 1 or above its own limit, so none is checked here.
  coded.line_bytes = record_bytes;
  // Its offset is found among the records when the image is opened.
  descriptor.histogram_offset = 0;
}

}  // namespace vx
