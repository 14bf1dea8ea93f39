/*
 * Changes the directory, and lists a directory, types a file or starts a shell with the picture
 * put aside. system_command() leaves the picture, closes the open image, does the work in text
 * mode, then restores graphics, reopens the image and redraws, in that order. A failed shell start
 * comes back as an errno and is put into words at the end. A file that DIR or TYPE can't find is
 * reported on the console only, and the command still ends as successful.
 */
#include "command/dos_commands.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "command/command_loop.h"
#include "command/command_table.h"
#include "command/keywords.h"
#include "command/text_lines.h"
#include "command/text_mode.h"
#include "platform/child_process.h"
#include "platform/paths.h"

namespace vx {

namespace fs = std::filesystem;

namespace {

// These repeat the slots of the DIR and TYP rows in the command table and must change with them.
// run_in_text_mode() takes any other slot as a request for a shell.
constexpr int kDirSlot = 18;
constexpr int kTypeSlot = 19;
constexpr int kChildPollMs = 20;

// The word after the command word, as typed (file names keep their case).
std::string first_argument(const std::string& typed) {
  std::size_t start = typed.find_first_not_of(' ');
  if (start == std::string::npos) return {};
  std::size_t word_end = typed.find(' ', start);
  if (word_end == std::string::npos) return {};
  std::size_t arg = typed.find_first_not_of(' ', word_end);
  if (arg == std::string::npos) return {};
  // Without a later blank, find() gives npos; the count is then larger than what remains, and
  // substr() stops at the end. "TYPE a.lbl b" gives "a.lbl".
  return typed.substr(arg, typed.find(' ', arg) - arg);
}

struct Listing {
  fs::path directory;
  std::string mask = "*.*";
};

// "C:\DATA\*.IMG", "*.LBL", "SUBDIR" or nothing: where to look and for what.
Listing listing_for(const std::string& argument) {
  if (argument.empty()) return {".", "*.*"};
  std::error_code error;
  // The whole argument is tried as a directory first, so "SUBDIR" lists what is in it and is not
  // taken as a mask.
  fs::path whole = resolve_path(argument);
  if (fs::is_directory(whole, error)) return {whole, "*.*"};
  // The separator stays with the directory part: "C:\DATA\*.IMG" is cut at index 7 into "C:\DATA\"
  // and "*.IMG". Keeping it also leaves the colon on a bare drive, as in "C:*.IMG".
  std::size_t cut = argument.find_last_of("\\/:");
  if (cut == std::string::npos) return {".", argument};
  std::string directory = argument.substr(0, cut + 1);
  return {resolve_path(directory), argument.substr(cut + 1)};
}

void list_directory(Program& p, const std::string& argument) {
  Listing listing = listing_for(argument);
  struct Row {
    std::string name;
    bool directory = false;
    std::uintmax_t bytes = 0;
  };
  std::vector<Row> rows;
  std::error_code error;
  // The error_code forms don't throw: a directory that can't be read gives no rows and ends as
  // "File not found", and a failure midway lists what was read so far.
  for (fs::directory_iterator it(listing.directory, error), end; !error && it != end;
       it.increment(error)) {
    std::string name = it->path().filename().string();
    if (!mask_matches(listing.mask, name)) continue;
    std::error_code kind_error;
    bool directory = it->is_directory(kind_error);
    std::uintmax_t bytes = directory ? 0 : it->file_size(kind_error);
    // An entry whose size can't be read stays in the listing with 0 bytes.
    rows.push_back({name, directory, kind_error ? 0 : bytes});
  }
  // Compares bytes, so upper case names come before lower case ones, unlike the listing of a
  // browse.
  std::sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.name < b.name; });
  p.host.console_write("\n Directory of " + fs::absolute(listing.directory, error).string() +
                       "\n\n");
  if (rows.empty()) {
    p.host.console_write("File not found\n");
    return;
  }
  for (const Row& row : rows) {
    std::string size = row.directory ? "<DIR>" : std::to_string(row.bytes);
    std::string name = printable(row.name);
    // Pads the name to 24 columns: 5 characters get 19 blanks. A name of 24 or more still gets
    // one, so that it never runs into the size.
    p.host.console_write(name + std::string(name.size() < 24 ? 24 - name.size() : 1, ' ') + size +
                         "\n");
  }
  p.host.console_write("        " + std::to_string(rows.size()) + " File(s)\n");
}

void type_file(Program& p, const std::string& argument) {
  OwnedFile file = open_text(argument, "r");
  // An empty argument is refused whatever open_text() made of it.
  if (argument.empty() || !file) {
    p.host.console_write("File not found - " + argument + "\n");
    return;
  }
  while (auto line = read_text_line(file.get(), 4096, false))
    p.host.console_write(without_carriage_return(line->text) + (line->line_end ? "\n" : ""));
}

// The operating system's answer to a failed start, in the program's words.
const char* start_error_text(int error_number) {
  // Sees only nonzero values, since system_command() tests for 0 first.
  switch (error_number) {
    case EINVAL:
      return "Bad function.";
    case ENOENT:
    case ENOTDIR:
      return "Program file not found.";
    case EACCES:
    case EPERM:
      return "Access to program file denied.";
    case ENOMEM:
      return "Insufficient memory to run program.";
    case E2BIG:
      return "Bad environment.";
    case ENOEXEC:
      return "Bad format.";
    default:
      return "Unexpected error code.";
  }
}

// Runs the command's work in text mode; gives the errno of a failed start, else 0.
int run_in_text_mode(Program& p, int slot) {
  if (slot == kDirSlot || slot == kTypeSlot) {
    std::string argument = first_argument(p.typed_line);
    if (slot == kDirSlot) list_directory(p, argument);
    if (slot == kTypeSlot) type_file(p, argument);
    p.host.console_write("Type any key to continue:");
    p.messages.wait_for_page_key();
    p.host.console_write("\n");
    return 0;
  }
  // SYSTEM and > start an interactive shell; words after them are ignored.
  p.host.console_write("Type 'exit' to return to VANTIX.\n");
  return run_shell(user_shell(), [&p] { p.host.wait_ms(kChildPollMs); });
}

struct ClosedImage {
  bool reopen = false;
  std::string name;
  bool in_memory = false;
};

// The image is closed while the program is away and opened again afterwards,
// from memory-sized or not as it was.
ClosedImage close_image_for_escape(Program& p) {
  if (!p.units.image_open) return {};
  // Name and memory state are copied before the close, while the units still describe the open
  // image.
  ClosedImage closed{true, p.units.current_file, has_memory_copy(p.units)};
  // A true result means that close_image() returned an error text, now shown; the image is then
  // not opened again.
  if (report_if_not_empty(p, close_image(p.units, 0))) closed.reopen = false;
  p.units.image_open = false;
  return closed;
}

void reopen_image(Program& p, const ClosedImage& image) {
  if (!image.reopen) return;
  bool blank = image.name.find(' ') != std::string::npos;
  std::string name = blank ? "\"" + image.name + "\"" : image.name;
  // Runs a FILE command, which replaces the program's command line; code that needs the original
  // must read it before this call. An image my pic.img without a memory copy gives: FIL "my
  // pic.img" NOM
  execute_command_line(p, "FIL " + name + (image.in_memory ? "" : " NOM"));
}

}  // namespace

// CD [path]
void cd_command(Program& p) {
  Keyword<std::string> path = get_typed_text(p.command_line, p.typed_line, "CD", ".");
  (void)change_directory(path.value);
}

// DIR [mask] | TYPE file | SYSTEM | > [command]
void system_command(Program& p) {
  // Read before anything else, because reopen_image() puts a FILE command in the command line.
  const int slot = command_slot(p.command_line);
  KeptPicture picture = leave_picture(p);
  ClosedImage image = close_image_for_escape(p);
  // The value is used as a bare prefix, so it has to end in a separator: "/tmp/" gives
  // "/tmp/VANTSWAP.FIL". When unset, swap_file keeps its value.
  if (const char* browse = std::getenv("VXBROWSE"))
    p.state.swap_file = std::string(browse) + "VANTSWAP.FIL";
  int error_number = run_in_text_mode(p, slot);
  restore_graphics(p, picture);
  reopen_image(p, image);
  redraw_picture(p, picture);
  if (error_number == 0) {
    p.messages.print_notice("Successful, executed program returned.");
  } else {
    p.messages.print_on(MessageLine::kTop, "DOS EXEC call failed.  Error is: ");
    p.messages.print_on(MessageLine::kSecondToLast, start_error_text(error_number));
  }
}

}  // namespace vx
