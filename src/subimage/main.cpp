#include <csignal>
#include <iostream>

#include "platform/signal_cleanup.h"
#include "subimage/subimage.h"

int main() {
  // Ctrl-C too: a run cut short leaves no part of its output behind.
  vx::remove_marked_files_on({SIGINT, SIGTERM, SIGHUP});
  return vx::run_subimage(std::cin, std::cout);
}
