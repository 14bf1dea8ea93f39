// Palette file bytes of every kind, read for each colour count.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "palette/palette_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  for (int colours : {2, 16, 256}) {
    vx::PaletteColours palette{};
    static_cast<void>(vx::read_palette_bytes(bytes, colours, palette));
  }
  return 0;
}
