// Any bytes as a whole subimage run: what comes before the first NUL byte
// answers the questions after the two file names (the window, the factors,
// and the geometry of a file without a label), the rest is the input image.
// The output is written beside it and removed afterwards.

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <sstream>
#include <string>

#include "subimage/subimage.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::uint8_t* end = data + size;
  const std::uint8_t* split = std::find(data, end, std::uint8_t{0});
  std::string answers(data, split);
  const std::uint8_t* image = split == end ? data : split + 1;

  const std::string stem = "/tmp/vx_subimage_fuzz_" + std::to_string(::getpid());
  const std::string input = stem + ".IMG";
  const std::string output = stem + "_OUT.IMG";
  if (std::FILE* file = std::fopen(input.c_str(), "wb")) {
    std::fwrite(image, 1, static_cast<std::size_t>(end - image), file);
    std::fclose(file);
  }
  std::istringstream in(input + "\n" + output + "\n" + answers);
  std::ostringstream out;
  static_cast<void>(vx::run_subimage(in, out));
  std::remove(input.c_str());
  std::remove(output.c_str());
  return 0;
}
