/*
 * Asks for the layout of an image whose label is unusable, and derives the line length from the
 * answers.
 */
#include "imagefile/label_steps.h"

namespace vx {
namespace {

// Keeps the field as it was when the answer does not convert.
void ask_into(LabelDialogue& dialogue, std::string_view prompt, std::int32_t& field) {
  std::int32_t value = 0;
  if (parse_label_integer(dialogue.ask(prompt), value)) field = value;
}

}  // namespace

void ask_manual_geometry(ImageDescriptor& descriptor, LabelDialogue& dialogue) {
  // Set before the questions, because an answer that does not convert leaves 8 standing; lines and
  // samples likewise keep the caller's values.
  descriptor.sample_bits = 8;
  std::int32_t header_bytes = 0;
  dialogue.show_lines({"Image file does not have a proper label."});
  ask_into(dialogue, "Input number of lines : ", descriptor.lines);
  ask_into(dialogue, "Input number of samples : ", descriptor.samples);
  ask_into(dialogue, "Input bits per pixel : ", descriptor.sample_bits);
  ask_into(dialogue, "Input number of header bytes : ", header_bytes);
  dialogue.finish();
  descriptor.header_bytes = header_bytes;
  // Needs both answers, so it comes after the dialogue.
  descriptor.line_length = packed_line_bytes(descriptor.sample_bits, descriptor.samples);
  descriptor.prefix_bytes = 0;
}

}  // namespace vx
