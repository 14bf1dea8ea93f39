#pragma once
// The steps of a label parse, shared by the files that hold them.

#include <cstdint>
#include <string>
#include <vector>

#include "imagefile/image_descriptor.h"
#include "imagefile/label_lookup.h"
#include "imagefile/label_reader.h"

namespace vx {

// Longest keyword label read on to its END line.
inline constexpr std::size_t kLabelReadOnMax = std::size_t{1} << 20;

// A keyword label whose END line is not in the block: reads the file again
// from its start, in growing pieces, until the END line is in; the block then
// ends right after that line. Other blocks are left alone.
void read_label_to_end(std::vector<std::uint8_t>& block, const LabelFileReader& read_file);

// The selected image object: its name (empty when none was counted).
[[nodiscard]] std::string select_image_object(LabelText& label, ImageDescriptor& descriptor,
                                              LabelDialogue& dialogue);
// Pointer and file type from the object (or generic) key; then the label kind.
void read_keyword_or_other_label(LabelText& label, const std::string& object_name,
                                 ImageDescriptor& descriptor, LabelDialogue& dialogue,
                                 const LabelFileReader& read_file, const LabelOptions& options);
void read_keyword_label(LabelText& label, std::int64_t pointer_record, bool pointer_in_bytes,
                        ImageDescriptor& descriptor, const LabelOptions& options);
// Compressed images in records of variable length: whether this program
// decodes the label's encoding, the notice shown when it does not, and where
// the parts of a decodable one lie (image_record counts records from 1).
[[nodiscard]] bool decodable_encoding(LabelText& label);
[[nodiscard]] std::vector<std::string> undecodable_image_notice(LabelText& label);
void read_coded_layout(LabelText& label, std::int64_t image_record, std::int32_t record_bytes,
                       ImageDescriptor& descriptor);
void read_lblsize_header(LabelText& label, ImageDescriptor& descriptor);
void read_fits_header(LabelText& label, ImageDescriptor& descriptor, LabelDialogue& dialogue,
                      const LabelFileReader& read_file);
void ask_manual_geometry(ImageDescriptor& descriptor, LabelDialogue& dialogue);

// Bytes of a line of packed samples: (bits x samples - 1) / 8 + 1.
[[nodiscard]] std::int64_t packed_line_bytes(std::int32_t sample_bits, std::int32_t samples);
// Products and sums of label values, held at the 64-bit limits instead of wrapping.
[[nodiscard]] std::int64_t saturating_product(std::int64_t a, std::int64_t b);
[[nodiscard]] std::int64_t saturating_sum(std::int64_t a, std::int64_t b);
// A count held at the 32-bit limits.
[[nodiscard]] std::int32_t clamp_count(std::int64_t value);

}  // namespace vx
