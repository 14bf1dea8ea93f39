/*
 * Joins the host's extended key codes into one value; key_waiting is asked first because reading
 * blocks.
 */
#include "platform/key_press.h"

#include "platform/host.h"

namespace vx {

KeyPress read_key_press(Host& host) {
  const int code = host.read_key();
  if (code == keys::kExtended) return {host.read_key(), true};
  return {code, false};
}

bool key_stops_command(Host& host) { return host.key_waiting() && read_key_press(host) != kCtrlQ; }

}  // namespace vx
