#pragma once
// The parts of DISPLAY that have a life of their own: the AUTOSET limits,
// the jump to a browse image's source, and drawing the fitted window.

#include <string>

#include "display/display_window.h"
#include "display/level_mapping.h"

namespace vx {

struct Program;

// Sets DN low and high from the stored or a sampled histogram of the 8-bit
// image and shows them. False after a read error (already shown).
bool autoset_dn_limits(Program& p, int percent);

// Writes the browse command file that opens the source image at the cursor
// and runs it.
void display_source(Program& p);

// Draws the window line by line; a key other than Ctrl-Q stops it after the
// current line. False after a read error (already shown).
bool draw_display_window(Program& p, const DisplayWindow& window, const LevelMapping& mapping, bool flip);

}  // namespace vx
