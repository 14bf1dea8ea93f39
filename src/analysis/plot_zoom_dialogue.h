#pragma once
// The zoom dialogue of PLOT: two ends marked under the plot with the cursor,
// the part between them drawn alone, and the question whether to zoom again.

#include <functional>

#include "analysis/plot_frame.h"

namespace vx {

struct Program;

// redraw(x1, x2) draws the zoomed plot of the marked samples on the erased
// screen, false when the marks hold nothing (the dialogue ends then). Each new
// zoom starts again from the whole plot.
void run_zoom_dialogue(Program& p, const PlotFrame& frame,
                       const std::function<bool(int, int)>& redraw);

}  // namespace vx
