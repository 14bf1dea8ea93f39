#pragma once
// SET: DN limits, refresh buffer, batch flags, file names and the display type.

#include "command/program.h"

namespace vx {

// SET [LO|DNL n] [HI|DNH n] [REFRESH ON|OFF] [PROMPT ON|OFF] [DELAY ON|OFF] [NS n]
//     [SWAP] [UNSWAP] [BROWSE f] [SELECT f] [PALETTE dir] [BUFFERS dir] [DISPLAY type]
void set_command(Program& p);

// The refresh buffer for the current screen, in memory or else in its file;
// the refresh line count keeps what it holds.
void allocate_refresh_on_demand(Program& p);

}  // namespace vx
