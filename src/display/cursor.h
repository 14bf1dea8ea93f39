#pragma once
// The interactive cursor: a 9 x 9 cross moved by keys or mouse.

namespace vx {

struct Cursor {};

}  // namespace vx
