#pragma once
// What the numbered, paged menus share: the page of entries shown and the
// number a typed answer starts with.

#include <algorithm>
#include <charconv>
#include <string_view>

namespace vx {

// Entries first to last (counted from 1) of count, per_page at a time.
struct MenuPage {
  int first = 1;
  int last = 0;

  static MenuPage opening(int per_page, int count) { return {1, std::min(per_page, count)}; }
  void next(int per_page, int count) {
    first = std::min(first + per_page, count);
    last = std::min(first + per_page - 1, count);
  }
  void previous(int per_page, int count) {
    first = std::max(first - per_page, 1);
    last = std::min(first + per_page - 1, count);
  }
};

// The leading decimal digits of the answer; 0, which no menu offers, when it
// does not start with a digit or the number does not fit.
[[nodiscard]] inline int leading_number(std::string_view answer) {
  int value = 0;
  auto [end, error] = std::from_chars(answer.data(), answer.data() + answer.size(), value);
  return error == std::errc{} ? value : 0;
}

}  // namespace vx
