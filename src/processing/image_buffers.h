#pragma once
// The image buffers A to Z.

namespace vx {

struct ImageBuffers {};

}  // namespace vx
