/*
 * Sends one BEL byte to the first standard stream that is a terminal, ignoring write failure.
 */
#include "platform/terminal_bell.h"

#include <unistd.h>

#include <initializer_list>

namespace vx {

void ring_terminal_bell() {
  for (int descriptor : {STDERR_FILENO, STDOUT_FILENO}) {
    if (::isatty(descriptor) == 0) continue;
    static_cast<void>(::write(descriptor, "\a", 1));
    return;
  }
}

}  // namespace vx
