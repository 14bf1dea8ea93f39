#pragma once
// Drawing the fitted DISPLAY window on the screen and in the refresh buffer.

#include "display/display_window.h"
#include "display/level_mapping.h"
#include "processing/image_source.h"

namespace vx {

struct Program;

// Draws the window line by line; a key other than Ctrl-Q stops it after the
// current line. False after a read error (already shown).
bool draw_display_window(Program& p, ImageSource& source, const DisplayWindow& window,
                         const LevelMapping& mapping, bool flip);

}  // namespace vx
