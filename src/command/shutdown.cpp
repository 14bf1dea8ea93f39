/*
 * Ends a run in one of three ways. The orderly and the fatal end both release the shared
 * resources, show the last screen and then print what is left to say; the memory tag error
 * releases nothing and only restores text mode before its report. The status is 0 for an orderly
 * end, 1 for blocks still held or a tag error, and 2 for a fatal stop.
 */
#include "command/shutdown.h"

#include <cstdio>

#include "command/command_loop.h"
#include "command/keywords.h"
#include "platform/paths.h"

namespace vx {

namespace {

// What both ends of a run give back, in the order the shutdown names them.
void release_resources(Program& p) {
  report_if_not_empty(p, close_image(p.units, 0));
  p.units.image_open = false;
  if (p.batch.log_on()) {
    std::fflush(p.batch.log.get());
    p.batch.log.reset();
  }
  p.batch.stack.clear();
  p.batch.select_file.reset();
  p.refresh.close_file();
  p.refresh.release();
  p.buffers.free_all();
  // The name is empty until startup has stored it, so an earlier stop changes no directory.
  if (!p.state.startup_directory.empty()) change_directory(p.state.startup_directory);
}

void print_memory_list(const Program& p) {
  std::fputs("*** Memory list not empty ***\n", stdout);
  std::fputs(p.allocator.list().c_str(), stdout);
}

}  // namespace

int shut_down(Program& p) {
  bool keep_picture = keyword_present(p.command_line, "NOC");
  release_resources(p);
  p.present(true);
  if (!keep_picture) p.device.return_to_text_mode();
  p.host.end_output_line();
  std::fflush(stdout);
  // Counted after the release, so what remains is memory that no owner gave back.
  if (p.allocator.total_held() > 0) {
    print_memory_list(p);
    std::fflush(stdout);
    return 1;
  }
  return 0;
}

int fatal_stop(Program& p, const std::string& message) {
  release_resources(p);
  p.present(true);
  p.device.return_to_text_mode();
  p.host.end_output_line();
  if (p.allocator.total_held() > 0) print_memory_list(p);
  std::printf("\n%s\n", message.c_str());
  std::fflush(stdout);
  return 2;
}

int memory_tag_error(Program& p, const std::string& report) {
  p.device.return_to_text_mode();
  std::fputs(report.c_str(), stderr);
  return 1;
}

}  // namespace vx
