#pragma once
// The window front end: the emulated screen in a resizable window, keys and
// mouse from the window, the text console drawn in the window in text mode.

#include <memory>
#include <string>

#include "platform/host.h"

namespace vx {

// Opens the window; null, with the reason in failure, when there is no
// display to open it on.
[[nodiscard]] std::unique_ptr<Host> open_window_host(std::string& failure);

}  // namespace vx
