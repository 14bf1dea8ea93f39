#include "platform/interrupt.h"

#include <cerrno>
#include <csignal>
#include <ctime>

#include "support/stops.h"

namespace vx {

namespace {

// The one flag a signal handler may touch.
volatile std::sig_atomic_t interrupt_flag = 0;

void on_interrupt(int) { interrupt_flag = 1; }

}  // namespace

void install_interrupt_handler() {
  struct sigaction action {};
  action.sa_handler = on_interrupt;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;
  sigaction(SIGINT, &action, nullptr);
}

void request_interrupt() { interrupt_flag = 1; }

void stop_if_interrupted() {
  if (interrupt_flag == 0) return;
  // Cleared first: the fatal stop itself still shows the screen.
  interrupt_flag = 0;
  throw FatalStop{"User Aborted"};
}

void sleep_ms(int delay_ms) {
  if (delay_ms <= 0) {
    stop_if_interrupted();
    return;
  }
  timespec remaining{delay_ms / 1000, static_cast<long>(delay_ms % 1000) * 1'000'000L};
  while (nanosleep(&remaining, &remaining) != 0 && errno == EINTR) stop_if_interrupted();
  stop_if_interrupted();
}

}  // namespace vx
