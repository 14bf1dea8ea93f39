#pragma once
// Keywords and values of a command line: KEY=VAL, KEY VAL, KEY = VAL, KEY "A B".
// A keyword is found by its first letters at the start of a word; only its
// first occurrence in the line counts.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/ascii_case.h"

namespace vx {

enum class KeywordStatus : std::int16_t { kAbsent = -1, kNoValue = 0, kValue = 1 };

struct KeywordScan {
  KeywordStatus status = KeywordStatus::kAbsent;
  std::string value;  // meaningful for kValue only
};

template <typename T>
struct Keyword {
  T value{};
  KeywordStatus status = KeywordStatus::kAbsent;
  [[nodiscard]] bool has_value() const { return status == KeywordStatus::kValue; }
  [[nodiscard]] bool present() const { return status != KeywordStatus::kAbsent; }
};

[[nodiscard]] KeywordScan scan_keyword(std::string_view line, std::string_view key);
[[nodiscard]] Keyword<std::int16_t> get_integer(std::string_view line, std::string_view key,
                                                std::int16_t fallback);
[[nodiscard]] Keyword<std::int32_t> get_long(std::string_view line, std::string_view key,
                                             std::int32_t fallback);
// A decimal integer of 64 bits, for DN limits: those of unsigned 32-bit
// images go past the long getter's range.
[[nodiscard]] Keyword<std::int64_t> get_wide_integer(std::string_view line, std::string_view key,
                                                     std::int64_t fallback);
[[nodiscard]] Keyword<float> get_real(std::string_view line, std::string_view key, float fallback);
[[nodiscard]] Keyword<std::string> get_text(std::string_view line, std::string_view key,
                                            std::string_view fallback);
// The text getter on the upper-cased line, with the value taken from the same
// place of the line as typed: file names keep their case.
[[nodiscard]] Keyword<std::string> get_typed_text(std::string_view line, std::string_view typed,
                                                  std::string_view key, std::string_view fallback);
// True when the key stands at the start of a word (its value is not examined).
[[nodiscard]] bool keyword_present(std::string_view line, std::string_view key);
// Position of the key's first occurrence when it is at a word start, else npos.
[[nodiscard]] std::size_t keyword_position(std::string_view line, std::string_view key);
// 1-based number of the list word the line's first word begins with, 0 for none.
[[nodiscard]] int match_word(std::string_view line, std::span<const std::string_view> words);
// The same against a text of words separated by blanks.
[[nodiscard]] int match_word(std::string_view line, std::string_view word_list);

}  // namespace vx
