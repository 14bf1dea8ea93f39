#pragma once
// The small screen commands: ERASE, STRETCH, CURSOR, REFRESH and OVERLAY.

namespace vx {

struct Program;

// ERASE [A-Z] [REFRESH]
void erase_command(Program& p);
// STRETCH [LOW|DNLOW n] [HIGH|DNHIGH n]
void stretch_command(Program& p);
// CURSOR [DSL n DSS n]
void cursor_command(Program& p);
// REFRESH
void refresh_command(Program& p);
// OVERLAY [MAXLAT n] [MAXLON n] [LEGEND] [DN n]
void overlay_command(Program& p);

}  // namespace vx
