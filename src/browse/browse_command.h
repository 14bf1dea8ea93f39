#pragma once
// BROWSE: many images at once, as a batch file of one cell per picture.

namespace vx {

struct Program;

// BROWSE [mask] [SIZE n] [SUB n] [AUTOSET [n]] [NOLABEL] [DNLOW n] [DNHIGH n]
//        [PAUSE [n]] [ALL] [SELECT] [FILE list] [BUFFERS]
void browse_command(Program& p);

}  // namespace vx
