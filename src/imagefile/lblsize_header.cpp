#include "imagefile/label_steps.h"

namespace vx {

namespace {

// HALF and WORD are 16-bit integers, FULL and LONG 32-bit, REAL and DOUB
// 32- and 64-bit reals; complex samples cannot be shown.
std::int32_t lblsize_sample_bits(std::string_view format) {
  if (format.starts_with('H') || format.starts_with("WORD")) return 16;
  if (format.starts_with("FULL") || format.starts_with("LONG")) return 32;
  if (format.starts_with("REAL")) return 32;
  if (format.starts_with("DOUB")) return 64;
  if (format.starts_with("COMP")) return 0;
  return 8;
}

// REALFMT IEEE is most significant byte first, RIEEE least; without it the
// reals follow the integer order. VAX reals and compressed images are refused.
void read_real_format_and_compression(LabelText& label, ImageDescriptor& descriptor) {
  const LabelField<std::string> compression = label.string("COMPRESS", "NONE");
  if (compression.value != "NONE")
    descriptor.refusal = "VICAR compression " + compression.value + " is not supported";
  if (!descriptor.real_samples) return;
  const LabelField<std::string> real_format = label.string("REALFMT", "");
  if (real_format.value == "IEEE") descriptor.most_significant_first = true;
  if (real_format.value == "RIEEE") descriptor.most_significant_first = false;
  if (real_format.value == "VAX" && descriptor.refusal.empty())
    descriptor.refusal = "VAX floating point samples are not supported";
}

}  // namespace

// LBLSIZE=2048 FORMAT='BYTE' TYPE='IMAGE' RECSIZE=800 NL=800 NS=800 NBB=0 NLB=0 INTFMT='LOW'
void read_lblsize_header(LabelText& label, ImageDescriptor& descriptor) {
  descriptor.header_bytes = label.integer("LBLSIZE", 0).value;
  descriptor.lines = label.integer("NL", 1).value;
  descriptor.samples = label.integer("NS", 1).value;
  LabelField<std::string> format = label.string("FORMAT", "BYTE");
  descriptor.sample_bits = lblsize_sample_bits(format.value);
  descriptor.real_samples = format.value.starts_with("REAL") || format.value.starts_with("DOUB");
  // Binary prefix bytes lead every line; binary header lines lead the image.
  std::int32_t prefix_bytes = label.integer("NBB", 0).value;
  std::int32_t header_lines = label.integer("NLB", 0).value;
  std::int64_t packed =
      packed_line_bytes(descriptor.sample_bits, descriptor.samples) + prefix_bytes;
  descriptor.line_length = label.integer("RECSIZE", clamp_count(packed)).value;
  descriptor.prefix_bytes = prefix_bytes;
  descriptor.header_bytes = saturating_sum(
      descriptor.header_bytes, saturating_product(header_lines, descriptor.line_length));
  // Bands interleaved by line: each image line is followed by its other
  // bands' records, and the first band is the one shown.
  std::int32_t bands = label.integer("NB=", 1).value;
  if (label.string("ORG", "BSQ").value == "BIL" && bands > 1)
    descriptor.line_length = saturating_product(descriptor.line_length, bands);
  LabelField<std::string> integer_format = label.string("INTFMT", "");
  if (integer_format.value == "HIGH") descriptor.most_significant_first = true;
  if (integer_format.value == "LOW") descriptor.most_significant_first = false;
  read_real_format_and_compression(label, descriptor);
}

}  // namespace vx
