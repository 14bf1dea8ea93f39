#pragma once
// File names, directories and flags that tie the commands together.

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace vx {

struct FileCloser {
  void operator()(std::FILE* file) const {
    if (file != nullptr) std::fclose(file);
  }
};
using OwnedFile = std::unique_ptr<std::FILE, FileCloser>;

struct ProgramState {
  std::string browse_file = "C:\\BROWSE.CMD";
  std::string select_file_name = "C:\\VANTIX.SEL";
  std::string palette_directory = ".\\PALETTES\\";
  std::string buffer_directory = "C:\\";
  std::string refresh_file = "C:\\REFRESH.TMP";
  std::string menu_file = "MENU.MNU";
  std::string swap_file = "C:\\VANTSWAP.FIL";
  bool prompt = true;
  bool delay = false;

  // Batch files: the innermost level is the back of the stack.
  std::vector<OwnedFile> batch_stack;
  bool batch_abort_request = false;
  // Names of images chosen while a batch level runs (SELECT lines open it).
  OwnedFile select_file;
  [[nodiscard]] bool batch_active() const { return !batch_stack.empty(); }
  [[nodiscard]] int batch_depth() const { return static_cast<int>(batch_stack.size()) - 1; }

  bool line_ready = false;
  OwnedFile log;
  [[nodiscard]] bool log_on() const { return log != nullptr; }

  std::string startup_directory;
  bool mouse_present = false;
  int refresh_line_count = 0;

  // Masks of the file selection menu: images (FILE) and palettes.
  std::string image_mask = "*.*";
  std::string palette_mask = "*.*";

  // Up and Down at the command prompt walk these.
  std::vector<std::string> command_history;
};

}  // namespace vx
