// Any bytes as the start of an image file: normalise the first block and
// parse it, answering every question with an empty line.

#include <algorithm>
#include <cstring>

#include "fuzz_answers.h"
#include "imagefile/label_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::uint8_t> block(vx::kLabelBlockBytes, 0);
  std::copy_n(data, std::min(size, block.size()), block.begin());
  vx::normalise_label_block(block);
  vx::LabelFileReader reader = [data, size](std::int64_t offset,
                                            std::span<std::uint8_t> out) -> std::size_t {
    if (offset < 0 || static_cast<std::size_t>(offset) >= size) return 0;
    std::size_t count = std::min(out.size(), size - static_cast<std::size_t>(offset));
    std::memcpy(out.data(), data + offset, count);
    return count;
  };
  vx::fuzz::EmptyAnswers dialogue;
  vx::ImageDescriptor descriptor;
  vx::parse_label(block, descriptor, dialogue, reader);
  return 0;
}
