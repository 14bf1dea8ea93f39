#pragma once
// The file selection menu: a numbered, paged list of the current directory
// (directories first, then the files that match the mask, each sorted by
// name) from which the user picks a file, walks into directories, or changes
// the mask or the drive. It reaches the screen only through FileMenuScreen.

#include <optional>
#include <string>
#include <string_view>

#include "support/allocator.h"

namespace vx {

class FileMenuScreen {
 public:
  virtual ~FileMenuScreen() = default;
  // Text rows the screen holds; a page lists (rows - 5) * 3 entries.
  [[nodiscard]] virtual int text_rows() = 0;
  // Clears the screen and puts the text at the first row.
  virtual void clear() = 0;
  virtual void write_line(std::string_view text) = 0;
  // Writes the prompt and reads a typed line after it.
  [[nodiscard]] virtual std::string ask(std::string_view prompt) = 0;
  // One line on the top message line.
  virtual void show_error(std::string_view text) = 0;
  virtual void wait_key() = 0;
  // A line of one blank before the options line (every display type but the first).
  [[nodiscard]] virtual bool spacer_line() = 0;
};

inline constexpr int kFileMenuEntriesMax = 510;

// The chosen file's full path, or empty when the user quits. The mask may be
// changed by the user and is kept for the next showing.
[[nodiscard]] std::optional<std::string> select_file(FileMenuScreen& screen, Allocator& allocator,
                                                     std::string& mask);

// Makes the drive and directory part of a DOS path current ("C:\DATA\*.IMG"
// goes to C:\DATA). False when the directory cannot be entered.
[[nodiscard]] bool change_to_path(std::string_view dos_path);

}  // namespace vx
