#pragma once
// The window front end, loaded from the module beside the program (or, once
// installed, from lib/vantix beside its bin directory).

#include <memory>
#include <string>

#include "platform/host.h"

namespace vx {

// The module's file name.
inline constexpr char kWindowModuleName[] = "vantix_window.so";

// Opens the window; null, with the reason in failure, when the module cannot
// be loaded or there is no display to open the window on.
[[nodiscard]] std::unique_ptr<Host> load_window_host(std::string& failure);

}  // namespace vx
