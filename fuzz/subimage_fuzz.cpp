// Any bytes as a whole subimage run: what comes before the first NUL byte
// answers the questions after the two file names (the window, the factors,
// and the geometry of a file without a label), the rest is the input image.
// The run works in a scratch directory, emptied after each input; answers
// lose their path separators, so any name they give stays inside it.

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>

#include "fuzz_scratch.h"
#include "subimage/subimage.h"

namespace {

namespace fs = std::filesystem;

const fs::path& scratch() {
  static const vx::fuzz::Scratch made("vx_subimage_fuzz");
  return made.path();
}

void empty_scratch() {
  std::error_code ignored;
  for (const fs::directory_entry& entry : fs::directory_iterator(scratch(), ignored))
    fs::remove_all(entry.path(), ignored);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::uint8_t* end = data + size;
  const std::uint8_t* split = std::find(data, end, std::uint8_t{0});
  std::string answers(data, split);
  std::erase_if(answers, [](char c) { return c == '/' || c == '\\' || c == ':'; });
  const std::uint8_t* image = split == end ? data : split + 1;

  static_cast<void>(scratch());
  std::ofstream(scratch() / "IN.IMG", std::ios::binary)
      .write(reinterpret_cast<const char*>(image), end - image);
  std::istringstream in("IN.IMG\nOUT.IMG\n" + answers);
  std::ostringstream out;
  static_cast<void>(vx::run_subimage(in, out));
  empty_scratch();
  return 0;
}
