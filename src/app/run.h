#pragma once
// One run of the program with the front end the options ask for.

#include "app/options.h"

namespace vx {

// Answers the exit status.
[[nodiscard]] int run_vantix(const Options& options);

}  // namespace vx
