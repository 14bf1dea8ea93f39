#pragma once
// The commands that change the picture on the screen.

namespace vx {

struct Program;

// ENHANCE MEAn n | EDGe n | MEDian | CONvolution n | SMEar | TORvek | UNSharp |
//         LOG n | POWer x | STAir n | SORt  [SCReen]
void enhance_command(Program& p);
// NEGATIVE
void negative_command(Program& p);
// BRIGHTEN [n] [SCReen]
void brighten_command(Program& p);
// DARKEN [n] [SCReen]
void darken_command(Program& p);
// MASK LO n | HI n [WITh n] [SCReen]
void mask_command(Program& p);
// WINDOW [L1 n S1 n] [L2 n S2 n] | CANcel
void window_command(Program& p);
// ROTATE angle [SCReen] [CLIp] [NOFill]
void rotate_command(Program& p);
// SLANT [LEFt] [SCReen]
void slant_command(Program& p);
// COPY buffer [FILe] | COPY source [TO] buffer [FILe]
void copy_command(Program& p);
// MERGE buffer | MERGE source1 [scale1] WITh source2 [scale2] [TO buffer] [FILe]
void merge_command(Program& p);

}  // namespace vx
