// Any bytes as the start of an image file: normalise the first block and
// parse it, answering every question with an empty line.

#include <algorithm>
#include <cstring>

#include "fuzz_answers.h"
#include "imagefile/label_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  vx::LabelFileReader reader = vx::fuzz::reader_of(data, size);
  (void)vx::fuzz::parse_as_label(data, size, reader);
  return 0;
}
