/*
 * Runs a label parse from start to finish and holds the overflow-proof arithmetic its steps share.
 * parse_label resets the descriptor, completes the block, turns away encodings that cannot be
 * decoded, then selects an object and hands over to the reader for the label's kind.
 */
#include <algorithm>
#include <limits>

#include "imagefile/label_reader.h"
#include "imagefile/label_steps.h"

namespace vx {

// Rounds up to whole bytes, multiplying in 64 bits: 12 bits x 5 samples is 60 bits, and 59 / 8 + 1
// gives 8. Zero samples give 1, as -1 / 8 truncates to 0.
std::int64_t packed_line_bytes(std::int32_t sample_bits, std::int32_t samples) {
  return (std::int64_t{sample_bits} * samples - 1) / 8 + 1;
}

std::int64_t saturating_product(std::int64_t a, std::int64_t b) {
  std::int64_t result = 0;
  if (!__builtin_mul_overflow(a, b, &result)) return result;
  // An overflowing product has no zero factor, so the signs alone tell which limit applies.
  return (a < 0) != (b < 0) ? std::numeric_limits<std::int64_t>::min()
                            : std::numeric_limits<std::int64_t>::max();
}

std::int64_t saturating_sum(std::int64_t a, std::int64_t b) {
  std::int64_t result = 0;
  if (!__builtin_add_overflow(a, b, &result)) return result;
  // A sum overflows only when both signs agree, so testing one is enough.
  return a < 0 ? std::numeric_limits<std::int64_t>::min()
               : std::numeric_limits<std::int64_t>::max();
}

std::int32_t clamp_count(std::int64_t value) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(
      value, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

void parse_label(std::vector<std::uint8_t>& block, ImageDescriptor& descriptor,
                 LabelDialogue& dialogue, const LabelFileReader& read_file,
                 const LabelOptions& options) {
  // Later steps set some of these only when the label calls for it, such as refusal, so values
  // from an earlier parse would linger.
  descriptor.source_file.clear();
  descriptor.compressed = false;
  descriptor.coded = {};
  descriptor.suffix_bytes = 0;
  descriptor.unsigned_samples = false;
  descriptor.fits_zero_offset = false;
  descriptor.real_samples = false;
  descriptor.blank_value.reset();
  descriptor.physical_scaling = false;
  descriptor.planes = 1;
  descriptor.refusal.clear();
  descriptor.histogram_offset = 0;
  descriptor.palette_offset = 0;
  // This must come before LabelText is built, because it may replace the vector's storage, which
  // the label views.
  read_label_to_end(block, read_file);
  LabelText label(block);

  if (label.string("RECORD_TYPE", "FIXED_LENGTH").value.starts_with("VARIABLE_LENGTH")) {
    if (!decodable_encoding(label)) {
      dialogue.show_lines(undecodable_image_notice(label));
      descriptor.compressed = true;
      descriptor.line_length = 0;
      descriptor.sample_bits = 8;
      return;
    }
    descriptor.coded.present = true;
  }
  descriptor.detached_image_file.clear();
  descriptor.palette_file.clear();
  descriptor.image_start = 0;
  descriptor.object_key.assign(1, '^');
  std::string object_name = select_image_object(label, descriptor, dialogue);
  read_keyword_or_other_label(label, object_name, descriptor, dialogue, read_file, options);
}

}  // namespace vx
