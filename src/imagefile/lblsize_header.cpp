#include "imagefile/label_steps.h"

namespace vx {

// LBLSIZE=2048 FORMAT='BYTE' TYPE='IMAGE' RECSIZE=800 NL=800 NS=800 NBB=0 NLB=0 INTFMT='LOW'
void read_lblsize_header(LabelText& label, ImageDescriptor& descriptor) {
  descriptor.header_bytes = label.integer("LBLSIZE", 0).value;
  descriptor.lines = label.integer("NL", 1).value;
  descriptor.samples = label.integer("NS", 1).value;
  LabelField<std::string> format = label.string("FORMAT", "BYTE");
  std::string_view kind = format.value;
  descriptor.sample_bits = kind.starts_with('H') ? 16 : kind.starts_with("FULL") ? 32 : 8;
  // Binary prefix bytes lead every line; binary header lines lead the image.
  std::int32_t prefix_bytes = label.integer("NBB", 0).value;
  std::int32_t header_lines = label.integer("NLB", 0).value;
  std::int64_t packed =
      packed_line_bytes(descriptor.sample_bits, descriptor.samples) + prefix_bytes;
  descriptor.line_length = label.integer("RECSIZE", clamp_count(packed)).value;
  descriptor.prefix_bytes = prefix_bytes;
  descriptor.header_bytes = saturating_sum(
      descriptor.header_bytes, saturating_product(header_lines, descriptor.line_length));
  LabelField<std::string> integer_format = label.string("INTFMT", "");
  if (integer_format.value == "HIGH") descriptor.most_significant_first = true;
  if (integer_format.value == "LOW") descriptor.most_significant_first = false;
}

}  // namespace vx
