#pragma once
// The rubber-band box: the opposite corner of a rectangle moved like the
// interactive cursor, the outline redrawn after every move.

#include "display/cursor.h"

namespace vx {

class Device;
class Host;
class MessageOutput;

// Starts at `anchor` and ends on ".", Enter or Esc; returns the corner. The
// outline is drawn in the highest level over saved levels, which are put
// back, so the screen is left as it was.
[[nodiscard]] ScreenPoint drag_box(Device& device, Host& host, MessageOutput& messages,
                                   Cursor& cursor, bool mouse_present, ScreenPoint anchor);

}  // namespace vx
