#pragma once
// What the window shows in text mode: 80 columns by 30 rows of text on a
// cleared screen, scrolling up as lines are added.

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/host.h"

namespace vx {

class TextConsole {
 public:
  static constexpr int kColumns = 80;
  static constexpr int kRows = 30;
  static constexpr int kCellSamples = 8;
  static constexpr int kCellLines = 16;  // the 8-line glyphs drawn twice as tall

  TextConsole();

  void clear();
  // Line end, carriage return, backspace and tab move the cursor; other
  // control characters are dropped.
  void write(std::string_view text);
  // The console drawn as a screen, with an underline where the cursor is.
  [[nodiscard]] Frame frame();

 private:
  void put(char c);
  void new_line();

  std::vector<char> cells_;
  int row_ = 0;
  int column_ = 0;
  std::vector<std::uint8_t> levels_;
  PaletteColours palette_{};
};

}  // namespace vx
