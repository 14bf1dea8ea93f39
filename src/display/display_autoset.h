#pragma once
// DISPLAY AUTOSET: DN limits from the stored or a sampled histogram.

namespace vx {

struct Program;

// Sets DN low and high from the stored or a sampled histogram of the 8-bit
// image and shows them. False after a read error (already shown).
bool autoset_dn_limits(Program& p, int percent);

}  // namespace vx
