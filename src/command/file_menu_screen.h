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
// FILE without a name or with a mask: a mask's drive and directory are made
// current and its last part becomes the image mask, which is restored when
// the user leaves without a choice. Messages are shown here.
[[nodiscard]] std::optional<std::string> choose_image_file(Program& p,
                                                           const std::string& mask_or_empty);

}  // namespace vx
