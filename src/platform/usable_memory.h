#pragma once
// How much memory this process can have: the machine's, or less when the
// control group it runs in is limited (as containers are).

#include <cstdint>

namespace vx {

[[nodiscard]] std::uint64_t usable_memory_bytes();

}  // namespace vx
