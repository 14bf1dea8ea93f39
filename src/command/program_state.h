#pragma once
// File names, directories and flags that tie the commands together.

#include <string>
#include <vector>

#include "platform/working_file.h"

namespace vx {

struct ProgramState {
  std::string browse_file = "C:\\BROWSE.CMD";
  WorkingFile browse_working_file;
  std::string select_file_name = "C:\\VANTIX.SEL";
  std::string palette_directory = ".\\PALETTES\\";
  std::string buffer_directory = "C:\\";
  std::string refresh_file = "C:\\REFRESH.TMP";
  std::string swap_file = "C:\\VANTSWAP.FIL";

  std::string startup_directory;
  bool mouse_present = false;
  int refresh_line_count = 0;

  // Up and Down at the command prompt walk these.
  std::vector<std::string> command_history;
};

}  // namespace vx
