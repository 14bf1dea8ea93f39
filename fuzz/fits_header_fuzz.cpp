// Any bytes as a FITS file: the primary header and, when it holds no
// picture, the walk over the extensions to the first IMAGE one.

#include <algorithm>
#include <cstring>

#include "fuzz_answers.h"
#include "imagefile/label_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Every input is a FITS header as far as the parser's choice of kind goes.
  static constexpr char kSimple[] = "SIMPLE  =                    T";
  std::vector<std::uint8_t> file(kSimple, kSimple + sizeof kSimple - 1);
  file.resize(80, ' ');
  file.insert(file.end(), data, data + size);
  std::vector<std::uint8_t> block(vx::kLabelBlockBytes, 0);
  std::copy_n(file.begin(), std::min(file.size(), block.size()), block.begin());
  vx::normalise_label_block(block);
  vx::LabelFileReader reader = [&file](std::int64_t offset,
                                       std::span<std::uint8_t> out) -> std::size_t {
    if (offset < 0 || static_cast<std::size_t>(offset) >= file.size()) return 0;
    std::size_t count = std::min(out.size(), file.size() - static_cast<std::size_t>(offset));
    std::memcpy(out.data(), file.data() + offset, count);
    return count;
  };
  vx::fuzz::EmptyAnswers dialogue;
  vx::ImageDescriptor descriptor;
  vx::parse_label(block, descriptor, dialogue, reader);
  return 0;
}
