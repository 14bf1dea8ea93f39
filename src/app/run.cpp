#include "app/run.h"

#include <cstdio>
#include <memory>
#include <string>

#include "app/window_loader.h"
#include "command/command_loop.h"
#include "command/program.h"
#include "imagefile/png_writer.h"
#include "imagefile/replaced_file.h"
#include "platform/headless/headless_host.h"
#include "platform/interrupt.h"
#include "platform/signal_cleanup.h"
#include "support/stops.h"

namespace vx {

namespace {

std::unique_ptr<Host> choose_host(const Options& options) {
  if (!options.headless) {
    std::string failure;
    std::unique_ptr<Host> window = load_window_host(failure);
    if (window) return window;
    std::fprintf(stderr, "vantix: no window (%s), running headless\n", failure.c_str());
  }
  return std::make_unique<HeadlessHost>(!options.screenshot_path.empty());
}

// Written beside its name and put in place only when whole: a screenshot that
// fails leaves an earlier file of the name as it was, and no pipe is waited on.
std::string write_screenshot(const std::string& path, const Frame& frame) {
  ReplacedFile target(path);
  if (!target.made()) return "Cannot write " + path;
  std::string failure = write_png(target.temporary_path(), frame);
  return failure.empty() ? target.commit() : target.as_target(failure);
}

int run_with(Host& host, const Options& options) {
  // The program object is large; it lives on the heap for the run.
  auto program = std::make_unique<Program>(host);
  try {
    return run_program(*program, options.arguments, {options.strict});
  } catch (const FatalStop& stop) {
    // A second Ctrl-C while the fatal stop itself was cleaning up.
    std::printf("\n%s\n", stop.message.c_str());
    return 2;
  }
}

}  // namespace

int run_vantix(const Options& options) {
  install_interrupt_handler();
  remove_marked_files_on_signals(false);
  std::unique_ptr<Host> host = choose_host(options);
  int status = run_with(*host, options);
  if (!options.screenshot_path.empty()) {
    std::string failure = write_screenshot(options.screenshot_path, host->last_frame());
    if (!failure.empty()) {
      std::fprintf(stderr, "vantix: %s\n", failure.c_str());
      if (status == 0) status = kFailedRunStatus;
    }
  }
  std::fflush(stdout);
  std::fflush(stderr);
  return status;
}

}  // namespace vx
