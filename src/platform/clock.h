#pragma once
// The monotonic clock the front ends give the program.

#include <cstdint>

namespace vx {

[[nodiscard]] std::int64_t monotonic_clock_us();

}  // namespace vx
