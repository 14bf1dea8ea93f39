#pragma once
// Lines of the program's own text files (batch, menu and label files): bounded
// reads, and the keyword label that such a file may start with.

#include <cstddef>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "platform/owned_file.h"

namespace vx {

// Opens a file named by a DOS path (reading takes ordinary files only, writing
// never waits on a pipe); null on failure.
[[nodiscard]] OwnedFile open_text(std::string_view dos_name, const char* mode);

struct TextLine {
  std::string text;       // without the line feed; control bytes are blanks
  bool line_end = false;  // the line feed was read
};

// Reads up to max_chars characters of the next line. With discard_rest the
// remainder of a longer line is skipped, else it becomes the next read.
// Empty at the end of the file.
[[nodiscard]] std::optional<TextLine> read_text_line(std::FILE* file, std::size_t max_chars,
                                                     bool discard_rest);
// The line opens a keyword label (its SFDU authority identifier).
[[nodiscard]] bool starts_keyword_label(std::string_view text);
// The label's END line: "END" alone (at most 5 characters with its line end)
// or followed by a blank; "END_OBJECT" is not one.
[[nodiscard]] bool is_label_end_line(const TextLine& line);
// Reads lines through the END line of a label (or to the end of the file).
void skip_keyword_label(std::FILE* file, std::size_t max_chars);
// The text with control bytes as blanks, fit for the console.
[[nodiscard]] std::string printable(std::string_view text);
// The text without a trailing carriage return.
[[nodiscard]] std::string without_carriage_return(std::string text);

}  // namespace vx
