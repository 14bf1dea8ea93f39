#pragma once
// The browse command file: FILE, SET, DISPLAY, TEXT and PAUSE lines that put
// each picture in its own cell of a grid, screen after screen. BROWSE writes
// it and hands it to BATCH.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vx {

// The longest line the batch reader hands to the command loop; a longer one
// would be cut and run as something else.
inline constexpr std::size_t kBrowseLineMax = 126;

struct BrowseSettings {
  int cell_size = 0;
  int subsample = 1;
  bool labels = true;
  std::optional<int> pause_seconds;  // present: pause between screens (0: until a key)
  std::optional<int> auto_percent;   // present: every DISPLAY stretches itself
  bool dn_given = false;
  std::int64_t dn_low = 0;
  std::int64_t dn_high = 255;
};

struct BrowseScreen {
  int lines = 0;
  int samples = 0;
  int normal_text = 0;
};

class BrowseFile {
 public:
  BrowseFile(const BrowseSettings& settings, const BrowseScreen& screen);

  [[nodiscard]] int columns() const { return columns_; }
  [[nodiscard]] int cells_per_screen() const { return columns_ * rows_; }
  [[nodiscard]] int count() const { return count_; }
  [[nodiscard]] const std::string& text() const { return text_; }

  void add_select_line();
  void add_directory_line(std::string_view directory);
  // The picture of directory\name; false (nothing written) when the name
  // cannot be carried safely by the lines.
  [[nodiscard]] bool add_file(std::string_view directory, std::string_view name);
  void add_buffer(char letter);

 private:
  struct Cell {
    int line = 1;
    int sample = 1;
  };
  Cell next_cell() const;
  void add_screen_break(bool buffers);
  [[nodiscard]] std::string set_line() const;
  [[nodiscard]] std::string label_line(Cell cell, std::string_view label) const;
  void add(std::string_view line);

  BrowseSettings settings_;
  BrowseScreen screen_;
  int columns_ = 1;
  int rows_ = 1;
  int count_ = 0;
  std::string text_;
};

// The name as the "file" line writes it, quoted when it holds blanks or
// other bytes the keyword reader would split at; empty when no line can
// carry it (quotes, backslashes in a Linux name, control bytes).
[[nodiscard]] std::string file_line_name(std::string_view directory, std::string_view name);

}  // namespace vx
