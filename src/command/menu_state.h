#pragma once
// What the menus own: the MENU file and the masks of the file selection menu.

#include <string>

namespace vx {

struct MenuState {
  std::string menu_file = "MENU.MNU";
  // A menu choice left its line in the command line; it runs next.
  bool line_ready = false;
  // Masks of the file selection menu: images (FILE) and palettes.
  std::string image_mask = "*.*";
  std::string palette_mask = "*.*";
};

}  // namespace vx
