#pragma once
// SET: DN limits, refresh buffer, batch flags, file names and the display type.

#include <cstdint>
#include <string_view>

#include "command/keywords.h"
#include "command/program.h"

namespace vx {

// SET [LO|DNL n] [HI|DNH n] [REFRESH ON|OFF] [PROMPT ON|OFF] [DELAY ON|OFF] [NS n]
//     [SWAP] [UNSWAP] [BROWSE f] [SELECT f] [PALETTE dir] [BUFFERS dir] [DISPLAY type]
void set_command(Program& p);

// A DN limit from the first key found (LO, HI), else from the second (DNL,
// DNH), held to the range limits may take; the current value otherwise.
[[nodiscard]] Keyword<std::int64_t> get_dn_limit(std::string_view line, const char* key,
                                                 const char* other, std::int64_t current);

// The refresh buffer for the current screen, in memory or else in its file;
// the refresh line count keeps what it holds.
void allocate_refresh_on_demand(Program& p);

}  // namespace vx
