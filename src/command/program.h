#pragma once
// The one program object: every record the commands share. Each command
// handler takes it and reads its keywords from command_line.

#include <string>

#include "command/batch_state.h"
#include "command/menu_state.h"
#include "command/program_state.h"
#include "display/cursor.h"
#include "display/device.h"
#include "display/display_state.h"
#include "display/message_output.h"
#include "display/refresh_buffer.h"
#include "imagefile/image_units.h"
#include "palette/palettes.h"
#include "platform/ascii_case.h"
#include "platform/host.h"
#include "processing/image_buffers.h"
#include "support/allocator.h"
#include "support/memory_store.h"

namespace vx {

// Longest command line kept; longer typed lines are cut here.
inline constexpr std::size_t kCommandLineMax = 126;

struct Program {
  explicit Program(Host& host_in) : host(host_in), device(&host_in), messages(device, host_in) {}
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  Host& host;
  Allocator allocator;
  MemoryStore store;
  Device device;
  MessageOutput messages;
  ProgramState state;
  BatchState batch;
  MenuState menus;
  Palettes palettes;
  DisplayState view;
  Cursor cursor;
  RefreshBuffer refresh{&store};
  ImageUnits units;
  ImageBuffers buffers{&store};
  std::string command_line;  // upper-cased before dispatch
  std::string typed_line;    // the same line as typed: file names, and what the log keeps

  // The line as typed and its upper-cased twin, together: a handler that puts
  // another line in place of the typed one (a menu choice, the file menu's
  // load, ...) has it logged as it stands, with the case of its file names.
  void replace_command_line(std::string typed) {
    command_line = to_upper_ascii(typed);
    typed_line = std::move(typed);
  }

  // Shows the screen as it stands now (throttled by the front end).
  void present(bool force = false) { host.present(device.frame(), force); }
};

using CommandHandler = void (*)(Program&);

}  // namespace vx
