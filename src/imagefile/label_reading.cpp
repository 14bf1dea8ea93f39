/*
 * Bundles block normalising, parsing with default options and notices into one LabelReading; the
 * latter two callables hold the dialogue by reference, so it must outlive them.
 */
#include "imagefile/image_units.h"

namespace vx {

LabelReading label_reading_with(LabelDialogue& dialogue) {
  return {
      [](std::span<std::uint8_t> block) { normalise_label_block(block); },
      [&dialogue](std::vector<std::uint8_t>& block, ImageDescriptor& descriptor,
                  const LabelFileReader& read_file) {
        parse_label(block, descriptor, dialogue, read_file);
      },
      [&dialogue](std::string_view text) { dialogue.show_notice(text); },
  };
}

}  // namespace vx
