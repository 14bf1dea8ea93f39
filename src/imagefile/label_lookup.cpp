/*
 * Looks up keys in a label's text and turns their values into integers, reals or strings. Each
 * typed reader goes through LabelText::lookup and hands back a value with a status; when the key
 * is absent or its value does not fit, the value is the caller's fallback. The search is for plain
 * text and stops at the first match, so callers must choose keys that do not begin an unrelated
 * longer one. A status above kLabelFound carries the record number after a quoted file name, plus
 * one. The text is a view of the caller's block, which must stay alive and which blank() edits in
 * place.
 */
#include "imagefile/label_lookup.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <limits>

#include "platform/ascii_case.h"

namespace vx {
namespace {

// Blanks of the lookup: every control byte and every byte from 0x80 on.
bool is_blank(char c) {
  // The cast matters where char is signed: bytes from 0x80 on would be negative there and fail the
  // second test.
  auto byte = static_cast<unsigned char>(c);
  return byte <= 0x20 || byte >= 0x80;
}

std::size_t skip_blanks(std::string_view text, std::size_t at) {
  while (at < text.size() && is_blank(text[at])) ++at;
  return at;
}

bool followed_by_bytes_unit(std::string_view text, std::size_t at) {
  return text.substr(skip_blanks(text, at)).starts_with("<BYTES>");
}

bool parse_long(std::string_view text, std::int64_t& out) {
  std::size_t at = 0;
  while (at < text.size() && static_cast<unsigned char>(text[at]) <= 0x20) ++at;
  bool negative = false;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) negative = text[at++] == '-';
  // Below this limit another digit cannot overflow. Later digits are read but dropped, so an
  // overlong number stays huge and parse_label_integer clamps it.
  constexpr std::int64_t kLimit = std::numeric_limits<std::int64_t>::max() / 10 - 1;
  std::int64_t value = 0;
  std::size_t digits = 0;
  for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at, ++digits) {
    if (value < kLimit) value = value * 10 + (text[at] - '0');
  }
  // Text after the digits is ignored, so 1025<BYTES> gives 1025. A sign alone fails and leaves out
  // untouched.
  if (digits == 0) return false;
  out = negative ? -value : value;
  return true;
}

std::string capped(std::string_view text) { return std::string(text.substr(0, kLabelValueMax)); }

// "NAME" or 'NAME', perhaps followed by ",n" or ":n" with the record (or,
// with <BYTES>, the byte) where the data starts.
void read_quoted_value(std::string_view text, std::size_t at, LabelValue& result) {
  char quote = text[at];
  // Without a closing quote the name runs to the end of the text, and the check on after then
  // returns.
  std::size_t close = std::min(text.find(quote, at + 1), text.size());
  result.value = capped(text.substr(at + 1, close - at - 1));
  result.quoted = true;
  // Some labels put a blank before the comma: ("NAME.IMG" , 3).
  std::size_t after = close + 1;
  while (after < text.size() && (text[after] == ' ' || text[after] == '\t')) ++after;
  if (after >= text.size() || (text[after] != ':' && text[after] != ',')) return;
  std::size_t digits = skip_blanks(text, after + 1);
  std::size_t end = digits;
  while (end < text.size() && !is_blank(text[end]) && text[end] != ')') ++end;
  std::string_view number = text.substr(digits, end - digits);
  std::int32_t record = 0;
  // The upper bound keeps record + 1 from overflowing. ("NAME.IMG",3) gives status 4.
  if (parse_label_integer(number, record) && record >= 1 &&
      record < std::numeric_limits<std::int32_t>::max()) {
    result.status = record + 1;
    result.in_bytes = number.ends_with("<BYTES>") || followed_by_bytes_unit(text, end);
  }
}

}  // namespace

bool parse_label_integer(std::string_view text, std::int32_t& out) {
  std::int64_t value = 0;
  if (!parse_long(text, value)) return false;
  value = std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                   std::numeric_limits<std::int32_t>::max());
  out = static_cast<std::int32_t>(value);
  return true;
}

LabelText::LabelText(std::span<std::uint8_t> block) : block_(block) {
  const char* chars = reinterpret_cast<const char*>(block.data());
  // The last byte of the block is left out of the text, which also ends at the first zero byte.
  std::size_t length = block.empty() ? 0 : block.size() - 1;
  text_ = std::string_view(chars, strnlen(chars, length));
}

void LabelText::blank(std::size_t first, std::size_t last) {
  // The range stops before last and is cut to the text. Overwriting with blanks keeps the length,
  // so other offsets stay valid.
  last = std::min(last, text_.size());
  if (first < last)
    std::fill(block_.begin() + static_cast<std::ptrdiff_t>(first),
              block_.begin() + static_cast<std::ptrdiff_t>(last), std::uint8_t{' '});
}

LabelValue LabelText::lookup(std::string_view key, std::size_t from) {
  LabelValue result;
  from = std::min(from, text_.size());
  std::size_t offset = key.empty() ? std::string_view::npos : text_.substr(from).find(key);
  if (offset == std::string_view::npos) return result;
  std::size_t at = from + offset;
  scan_ = at + 6;
  // The key must start a word: LINES found inside IMAGE_LINES is unusable rather than absent, and
  // no later match is tried.
  if (offset > 0 && !is_blank(text_[at - 1])) {
    result.status = kLabelUnusable;
    return result;
  }
  // The key may be only the start of a word: ^SPECT also finds ^SPECTRUM = 5, so the rest of the
  // word is skipped, then blanks, equals signs and opening brackets.
  result.status = kLabelFound;
  while (at < text_.size() && text_[at] != ' ' && text_[at] != '=') ++at;
  while (at < text_.size() && (is_blank(text_[at]) || text_[at] == '=' || text_[at] == '(')) ++at;
  // The text ended before any value.
  if (at >= text_.size()) {
    result.status = kLabelUnusable;
    return result;
  }
  if (text_[at] == '"' || text_[at] == '\'') {
    read_quoted_value(text_, at, result);
    return result;
  }
  std::size_t end = at;
  while (end < text_.size() && !is_blank(text_[end])) ++end;
  std::string_view value = text_.substr(at, end - at);
  result.value = capped(value);
  // The unit may touch the number or follow after blanks: 1025<BYTES> and 1025 <BYTES> both count
  // bytes.
  result.in_bytes = value.ends_with("<BYTES>") || followed_by_bytes_unit(text_, end);
  return result;
}

LabelField<std::int32_t> LabelText::integer(std::string_view key, std::int32_t fallback) {
  LabelValue found = lookup(key);
  LabelField<std::int32_t> field{fallback, found.status, found.in_bytes};
  // A quoted value is unusable as a number even if it holds digits, which is how callers notice a
  // file name and read the key again with string().
  if (found.status >= kLabelFound &&
      (found.quoted || !parse_label_integer(found.value, field.value))) {
    field.status = kLabelUnusable;
    field.value = fallback;
  }
  return field;
}

LabelField<std::int64_t> LabelText::long_integer(std::string_view key, std::int64_t fallback) {
  LabelValue found = lookup(key);
  LabelField<std::int64_t> field{fallback, found.status, found.in_bytes};
  if (found.status == kLabelFound && (found.quoted || !parse_long(found.value, field.value))) {
    field.status = kLabelUnusable;
    field.value = fallback;
  }
  return field;
}

LabelField<float> LabelText::real(std::string_view key, float fallback) {
  LabelValue found = lookup(key);
  LabelField<float> field{fallback, found.status, false};
  if (found.status != kLabelFound) return field;
  std::string_view value = found.value;
  // std::from_chars does not accept a leading plus sign.
  if (value.starts_with('+')) value.remove_prefix(1);
  auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), field.value);
  if (found.quoted || error != std::errc{} || end == value.data()) {
    field.status = kLabelUnusable;
    field.value = fallback;
  }
  return field;
}

LabelField<std::string> LabelText::string(std::string_view key, std::string_view fallback) {
  LabelValue found = lookup(key);
  LabelField<std::string> field{std::string(fallback), found.status, found.in_bytes};
  if (found.status >= kLabelFound) {
    // Found values come back in capitals, so callers compare against capitals; the fallback is
    // returned as given. The status keeps the record number of a quoted name.
    field.value = to_upper_ascii(found.value);
  }
  return field;
}

}  // namespace vx
