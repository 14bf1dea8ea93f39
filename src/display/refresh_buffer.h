#pragma once
// A screen-sized copy of the levels, so the picture can be rebuilt.

namespace vx {

struct RefreshBuffer {};

}  // namespace vx
