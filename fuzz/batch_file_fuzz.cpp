// Any bytes as a batch or a menu file: the first byte picks the display type
// and whether the file runs with BATCH or MENU; the bytes up to the first NUL
// are the file, those after it the keys the commands read. The run goes on
// while lines come from the file or a menu choice. Everything runs in a
// scratch directory: files that would start a shell or another program,
// change directory, or name a path outside the scratch directory are not run.

#include <stdlib.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "command/command_loop.h"
#include "command/command_table.h"
#include "fuzz_host.h"
#include "fuzz_scratch.h"
#include "platform/ascii_case.h"

namespace {

using vx::fuzz::FuzzHost;
using vx::fuzz::Runaway;

// The file reaches the command line in pieces that may start anywhere, so any
// of these anywhere keeps it from running.
bool safe_file(std::string_view bytes) {
  const std::string upper = vx::to_upper_ascii(bytes);
  for (std::string_view word : {"/", "\\", ":", "..", "CD", "SYS", ">", "DIR", "TYP"})
    if (upper.find(word) != std::string::npos) return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  static const vx::fuzz::Scratch scratch("vx_batch_file_fuzz");
  // Working files of fixed names (C:\BROWSE.CMD) stay in it too.
  static const bool drive_c = ::setenv("VXDRIVE_C", scratch.path().c_str(), 1) == 0;
  static_cast<void>(drive_c);
  std::filesystem::current_path(scratch.path());
  std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
  const std::string_view file = rest.substr(0, rest.find('\0'));
  if (!safe_file(file)) return 0;
  const bool menu = (data[0] & 0x80) != 0;
  const char* name = menu ? "RUN.MNU" : "RUN.CMD";
  std::ofstream(scratch.path() / name, std::ios::binary) << file;
  FuzzHost host;
  host.type(rest.substr(std::min(rest.size(), file.size() + 1)));
  vx::Program p{host};
  p.device.set_type((data[0] & 0x7F) % vx::kDisplayTypeCount);
  p.device.set_graphics_mode();
  p.messages.set_position(p.device.text_sizes().normal + 5, 1);
  try {
    vx::execute_command_line(p, std::string(menu ? "MENU " : "BATCH ") + name);
    // A file may run itself for ever, as a user may write it; some rounds show it runs.
    for (int cycle = 0; cycle < 300 && (p.batch.active() || p.menus.line_ready); ++cycle) {
      const int slot = vx::run_one_cycle(p);
      if (slot == vx::kExitSlot || slot == vx::kQuitSlot) break;
    }
  } catch (const vx::QuitRequest&) {
  } catch (const Runaway&) {
  }
  if (p.units.image_open) static_cast<void>(vx::close_image(p.units, 0));
  return 0;
}
