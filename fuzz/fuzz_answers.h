#pragma once
// A label dialogue for the fuzz targets: every question gets an empty line.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "imagefile/label_reader.h"

namespace vx::fuzz {

class EmptyAnswers : public LabelDialogue {
 public:
  void show_lines(const std::vector<std::string>&) override {}
  void show_error(std::string_view) override {}
  std::string ask(std::string_view) override { return {}; }
};

// The fuzz input read as a file that holds exactly those bytes.
inline LabelFileReader reader_of(const std::uint8_t* data, std::size_t size) {
  return [data, size](std::int64_t offset, std::span<std::uint8_t> out) -> std::size_t {
    if (offset < 0 || static_cast<std::size_t>(offset) >= size) return 0;
    std::size_t count = std::min(out.size(), size - static_cast<std::size_t>(offset));
    std::memcpy(out.data(), data + offset, count);
    return count;
  };
}

// Normalises the first block of the input and parses it as a label.
inline ImageDescriptor parse_as_label(const std::uint8_t* data, std::size_t size,
                                      const LabelFileReader& reader) {
  std::vector<std::uint8_t> block(kLabelBlockBytes, 0);
  std::copy_n(data, std::min(size, block.size()), block.begin());
  normalise_label_block(block);
  EmptyAnswers dialogue;
  ImageDescriptor descriptor;
  parse_label(block, descriptor, dialogue, reader);
  return descriptor;
}

}  // namespace vx::fuzz
