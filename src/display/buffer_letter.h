#pragma once
// Commands that work on an image buffer name it by one letter after the command word.

#include <string_view>

namespace vx {

// The word after the command word when it is a single letter A to Z, else 0.
[[nodiscard]] char buffer_letter(std::string_view line);

}  // namespace vx
