/*
 * Returns the second blank-separated word of a line when it is one capital letter, else 0: "X B"
 * gives 'B', while "X BC" and "X b" give 0.
 */
#include "display/buffer_letter.h"

namespace vx {

char buffer_letter(std::string_view line) {
  std::size_t word = line.find_first_not_of(' ');
  if (word == std::string_view::npos) return 0;
  std::size_t after = line.find(' ', word);
  if (after == std::string_view::npos) return 0;
  std::size_t start = line.find_first_not_of(' ', after);
  if (start == std::string_view::npos) return 0;
  std::size_t end = line.find(' ', start);
  std::string_view next = line.substr(start, end == std::string_view::npos ? end : end - start);
  return next.size() == 1 && next[0] >= 'A' && next[0] <= 'Z' ? next[0] : 0;
}

}  // namespace vx
