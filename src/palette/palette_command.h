#pragma once
// PALETTE, and the palette loads that other commands ask for.

#include <cstdint>
#include <string>

#include "command/program.h"
#include "imagefile/image_units.h"

namespace vx {

// PALETTE [SAVe [file]] [LOAd [file|mask]] [EDIt|DID n] [DISplay] [ERAse]
//         [CYCle m [FASt] [TIMe s]] [PS n]
void palette_command(Program& p);

// Loads a palette file (a DOS path) into the palette table and the display;
// shows the message and returns false when it cannot.
bool load_palette_file_or_report(Program& p, const std::string& dos_path);
// The palette object at a byte offset inside an image file (a Linux path).
bool load_embedded_palette_or_report(Program& p, const std::string& image_path,
                                     std::int64_t offset);

// After an image opened: loads the GIF's colour map, else the palette its
// label gives (the object at the palette offset, which is then cleared, or
// the palette file named).
void load_image_palette(Program& p, const OpenResult& opened);

}  // namespace vx
