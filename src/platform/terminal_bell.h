#pragma once
// The console bell of character 7, rung on the terminal the program runs in.

namespace vx {

// Writes BEL to standard error, or else standard output, when it is a
// terminal; a transcript or log piped away stays as it was.
void ring_terminal_bell();

}  // namespace vx
