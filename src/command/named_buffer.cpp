/*
 * Takes the line's own first word as the keyword, so in DISPLAY B the value of DISPLAY names the
 * buffer; a blank line names none.
 */
#include "command/named_buffer.h"

#include "command/keywords.h"

namespace vx {

std::optional<BufferIndex> named_buffer(std::string_view line) {
  std::size_t start = line.find_first_not_of(' ');
  if (start == std::string_view::npos) return std::nullopt;
  std::string_view command_word = line.substr(start, line.find_first_of(" =", start) - start);
  return BufferIndex::named(get_text(line, command_word, " ").value);
}

}  // namespace vx
