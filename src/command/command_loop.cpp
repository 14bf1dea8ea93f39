#include "command/command_loop.h"

#include <cstdio>

#include "command/batch_commands.h"
#include "command/command_table.h"
#include "command/keywords.h"
#include "command/shutdown.h"
#include "command/startup.h"
#include "display/display_gesture.h"
#include "display/text_drawing.h"
#include "platform/paths.h"
#include "support/stops.h"

namespace vx {

namespace {

constexpr int kInvalidPauseMs = 250;

// Lines that begin with these did their work in batch pre-processing.
bool batch_only_line(const std::string& line) {
  return line.starts_with("PAU") || line.starts_with("SEL");
}

std::string read_graphics_command(Program& p) {
  p.batch.abort_request = false;
  p.messages.print_on(MessageLine::kBottom, "Command: ");
  // The wheel and a drag over the picture are typed as the DISPLAY they mean.
  const GestureLines display_lines = [&p](const PointerGesture& gesture) {
    if (!p.units.image_open) return std::string();
    return display_line_for(gesture, p.view, p.device.lines(), p.device.samples());
  };
  std::string line =
      p.messages.read_line(kCommandLineMax, &p.state.command_history, &display_lines);
  int width = measure_string("Command: " + line + " ", p.device.text_sizes().normal);
  erase_text_area(p.device, p.device.lines() - 5, 1, p.device.text_sizes().normal, width, 0);
  if (!line.empty()) p.state.command_history.push_back(line);
  return line;
}

std::string read_console_command(Program& p) {
  p.batch.abort_request = false;
  p.host.console_write("Command: ");
  std::string line = p.host.read_console_line();
  if (line.size() > kCommandLineMax) line.resize(kCommandLineMax);
  return line;
}

void unrecognised(Program& p) {
  const std::string& line = p.command_line;
  if (line.size() == 2 && line[1] == ':') {
    select_drive(line[0]);
    return;
  }
  if (batch_only_line(line)) return;
  p.messages.print_on(MessageLine::kBottom, "INVALID! ");
  p.messages.note_error("INVALID! " + line);
  p.host.bell();
  // Long enough to be read before the next prompt takes the line.
  p.present(true);
  p.host.wait_ms(kInvalidPauseMs);
}

// The line keeps the case it was typed in: a replayed log opens the same
// files, and commands and keywords match in any case.
void log_line(Program& p) {
  if (!p.batch.log_on()) return;
  std::FILE* log = p.batch.log.get();
  if (std::fputs(p.typed_line.c_str(), log) >= 0 && std::fputc('\n', log) != EOF &&
      std::fflush(log) == 0)
    return;
  // A full disk: the log ends with what it holds, and the user hears of it.
  p.batch.log.reset();
  p.messages.print_on(MessageLine::kTop, "Error writing to file : " + p.batch.log_name);
}

}  // namespace

void execute_command_line(Program& p, const std::string& line) {
  p.replace_command_line(line.substr(0, kCommandLineMax));
  int slot = command_slot(p.command_line);
  if (slot == 0) {
    unrecognised(p);
  } else {
    command_table()[static_cast<std::size_t>(slot - 1)].handler(p);
  }
  p.host.name_open_file(p.units.image_open ? p.units.current_file : std::string());
}

int run_one_cycle(Program& p) {
  bool comment = false;
  std::string line;
  if (p.menus.line_ready) {
    p.menus.line_ready = false;
    line = p.typed_line;
  } else if (p.batch.active()) {
    BatchLine next = read_batch_line(p);
    comment = next.comment;
    line = next.text;
  } else if (p.device.graphics_active()) {
    line = read_graphics_command(p);
  } else {
    line = read_console_command(p);
  }
  if (comment) return 0;
  execute_command_line(p, line);
  log_line(p);
  p.present();
  return command_slot(p.command_line);
}

bool report_if_not_empty(Program& p, const std::string& text) {
  if (text.empty()) return false;
  p.messages.print_on(MessageLine::kTop, text);
  return true;
}

int run_program(Program& p, const std::vector<std::string>& arguments, RunRules rules) {
  bool startup_failed = false;
  bool stopped_at_error = false;
  bool started = false;
  try {
    try {
      start_up(p, arguments);
      started = true;
      startup_failed = p.messages.errors_shown() > 0;
      stopped_at_error = startup_failed && rules.stop_at_first_error;
      while (!stopped_at_error) {
        const int errors_before = p.messages.errors_shown();
        int slot = run_one_cycle(p);
        stopped_at_error = rules.stop_at_first_error && p.messages.errors_shown() > errors_before;
        if (slot == kExitSlot || slot == kQuitSlot) break;
      }
    } catch (const QuitRequest&) {
      // The input ended inside the start-up command (a label question left
      // unanswered): what it was to open was not opened.
      if (!started) startup_failed = !arguments.empty();
      // A command that ends the run at an error (no CD-ROM drive) stops it as a failure.
      stopped_at_error = rules.stop_at_first_error && p.messages.errors_shown() > 0;
      p.command_line = "QUIT";
    }
    if (stopped_at_error) {
      std::fprintf(stderr, "vantix: %s\n", p.messages.last_error().c_str());
      p.command_line = "QUIT";
    }
    int status = shut_down(p);
    return startup_failed || stopped_at_error ? kFailedRunStatus : status;
  } catch (const FatalStop& stop) {
    return fatal_stop(p, stop.message);
  } catch (const MemoryTagError& error) {
    return memory_tag_error(p, error.report);
  }
}

}  // namespace vx
