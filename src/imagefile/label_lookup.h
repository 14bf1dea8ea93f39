#pragma once
// Keyword lookup in a normalised label: the first occurrence of a key and the
// value after it, and typed getters that fall back to a default.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace vx {

// Lookup status: -1 the key occurs nowhere; 0 found but unusable (tail of a
// longer word, nothing after it, or a value that does not convert); 1 found;
// n + 1 a quoted value followed by ", n" or ": n".
inline constexpr int kLabelAbsent = -1;
inline constexpr int kLabelUnusable = 0;
inline constexpr int kLabelFound = 1;

struct LabelValue {
  int status = kLabelAbsent;
  std::string value;
  bool quoted = false;
  // The number (or the record number after a quoted name) is followed by
  // <BYTES>: it counts bytes from 1, not records.
  bool in_bytes = false;
};

template <typename T>
struct LabelField {
  T value{};
  int status = kLabelAbsent;
  bool in_bytes = false;
  [[nodiscard]] bool found() const { return status >= kLabelFound; }
};

// Longest value text kept.
inline constexpr std::size_t kLabelValueMax = 255;

class LabelText {
 public:
  // The last byte of the block ends the text (as does any NUL before it).
  explicit LabelText(std::span<std::uint8_t> block);

  // Looks for the key from byte `from` on and advances the scan position by
  // the key's offset there plus 6.
  [[nodiscard]] LabelValue lookup(std::string_view key, std::size_t from = 0);

  [[nodiscard]] LabelField<std::int32_t> integer(std::string_view key, std::int32_t fallback);
  // Long and real convert only a plain value (status 1).
  [[nodiscard]] LabelField<std::int64_t> long_integer(std::string_view key, std::int64_t fallback);
  [[nodiscard]] LabelField<float> real(std::string_view key, float fallback);
  // The value upper-cased, or the fallback unchanged when not found.
  [[nodiscard]] LabelField<std::string> string(std::string_view key, std::string_view fallback);

  [[nodiscard]] std::size_t scan_position() const { return scan_; }
  void reset_scan() { scan_ = 0; }
  [[nodiscard]] std::size_t size() const { return text_.size(); }
  [[nodiscard]] std::string_view text() const { return text_; }
  [[nodiscard]] std::span<const std::uint8_t> block() const { return block_; }
  // Overwrites [first, last) with blanks.
  void blank(std::size_t first, std::size_t last);

 private:
  std::span<std::uint8_t> block_;
  std::string_view text_;
  std::size_t scan_ = 0;
};

// Decimal integer at the start of the text (blanks and a sign allowed, the
// rest ignored), saturated to 32 bits; false when there are no digits.
[[nodiscard]] bool parse_label_integer(std::string_view text, std::int32_t& out);

}  // namespace vx
