#pragma once
// Ctrl-C ends the run through the fatal stop "User Aborted". The signal handler
// only sets a flag; the hosts look at it wherever the program waits, reads or
// shows the screen, and throw there.

namespace vx {

// SIGINT without SA_RESTART, so a blocking read returns and the flag is seen.
void install_interrupt_handler();
// Ctrl-C typed in the window counts as the terminal's.
void request_interrupt();
// Throws FatalStop{"User Aborted"} once for each Ctrl-C.
void stop_if_interrupted();
// Sleeps the whole delay unless Ctrl-C comes first (then throws as above).
void sleep_ms(int delay_ms);

}  // namespace vx
