#pragma once
// The file selection menu on the graphics screen, for FILE and the palette
// file menu.

#include <optional>
#include <string>

#include "command/program.h"

namespace vx {

enum class FileMenuMode { kImage, kPalette };

// The chosen file's full path, or empty when the user quits. Each mode keeps
// its own mask.
[[nodiscard]] std::optional<std::string> choose_file(Program& p, FileMenuMode mode);

}  // namespace vx
