#include <algorithm>
#include <cstring>

#include "imagefile/label_steps.h"
#include "platform/ascii_case.h"

namespace vx {
namespace {

constexpr std::int64_t kCardBytes = 80;
constexpr std::int64_t kFitsBlockBytes = 2880;

// END in the keyword field, the rest of the field blank: a card named
// ENDTIME or END_DATE does not end the header.
bool is_end_card(const std::uint8_t* card) {
  if (!starts_with_ignoring_case({reinterpret_cast<const char*>(card), 3}, "END")) return false;
  constexpr int kKeywordField = 8;
  for (int i = 3; i < kKeywordField; ++i)
    if (card[i] != ' ' && card[i] != 0) return false;
  return true;
}

// Cards up to and including the END card, rounded up to whole 2880-byte
// blocks. A file with no END card is all header: its size, rounded up.
std::int64_t fits_header_bytes(const LabelFileReader& read_file,
                               std::span<const std::uint8_t> block) {
  std::vector<std::uint8_t> chunk(static_cast<std::size_t>(kFitsBlockBytes * 16));
  std::int64_t offset = 0;
  for (;;) {
    std::size_t got = 0;
    if (read_file) {
      got = std::min(read_file(offset, chunk), chunk.size());
    } else if (offset < static_cast<std::int64_t>(block.size())) {
      got = std::min(chunk.size(), block.size() - static_cast<std::size_t>(offset));
      std::memcpy(chunk.data(), block.data() + offset, got);
    }
    std::size_t whole_cards = got / kCardBytes * kCardBytes;
    for (std::size_t at = 0; at < whole_cards; at += kCardBytes) {
      if (is_end_card(&chunk[at])) offset += static_cast<std::int64_t>(at) + kCardBytes;
      if (is_end_card(&chunk[at]))
        return (offset + kFitsBlockBytes - 1) / kFitsBlockBytes * kFitsBlockBytes;
    }
    offset += static_cast<std::int64_t>(got);
    if (got < chunk.size())
      return (offset + kFitsBlockBytes - 1) / kFitsBlockBytes * kFitsBlockBytes;
  }
}

}  // namespace

void read_fits_header(LabelText& label, ImageDescriptor& descriptor, LabelDialogue& dialogue,
                      const LabelFileReader& read_file) {
  descriptor.most_significant_first = true;
  std::int32_t axes = label.integer("NAXIS", 0).value;
  if (axes == 1 || axes == 2) {
    descriptor.samples = label.integer("NAXIS1", 1).value;
    descriptor.lines = axes == 2 ? label.integer("NAXIS2", 1).value : 1;
    descriptor.sample_bits = label.integer("BITPIX", 16).value;
  } else {
    descriptor.lines = 0;
    descriptor.samples = 0;
    descriptor.sample_bits = 16;
    dialogue.show_error("No lines in image, or too many axes.");
  }
  descriptor.line_length = packed_line_bytes(descriptor.sample_bits, descriptor.samples);
  descriptor.prefix_bytes = 0;
  descriptor.header_bytes = fits_header_bytes(read_file, label.block());
  // Unsigned 16- and 32-bit data is stored as signed values offset by 2^15 or 2^31.
  const float unsigned_zero = descriptor.sample_bits == 16   ? 32768.0f
                              : descriptor.sample_bits == 32 ? 2147483648.0f
                                                             : 0.0f;
  if (unsigned_zero != 0.0f && label.real("BSCALE", 1.0f).value == 1.0f &&
      label.real("BZERO", 0.0f).value == unsigned_zero) {
    descriptor.unsigned_samples = true;
    descriptor.fits_zero_offset = true;
  }
}

}  // namespace vx
