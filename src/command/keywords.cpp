/*
 * Finds keywords and their values in a command line and matches command words against lists. The
 * typed getters go through scan_keyword, which locates the key with keyword_position and cuts out
 * the text after it; they then convert that text and report through KeywordStatus whether the key
 * was missing, had no usable value or had one. Searching is case-sensitive, so the line has to be
 * in the same case as the keys, while match_word ignores case.
 */
#include "command/keywords.h"

#include <cstdlib>
#include <vector>

namespace vx {

namespace {

constexpr std::size_t kNumericValueMax = 79;
constexpr std::size_t kTextValueMax = 255;

// Blanks for keyword scanning: every byte whose signed value is at most 32.
bool is_blank(char c) { return static_cast<signed char>(c) <= 32; }

// The conversion finds no input at all in an empty value (as against input
// that does not fit): the keyword keeps its value status and the default.
bool nothing_to_convert(std::string_view text) {
  for (char c : text)
    if (c != ' ' && c != '\t' && c != '\n' && c != '\r' && c != '\v' && c != '\f') return false;
  return true;
}

// Converts as the formatted-input conversion does: blanks, sign, digits, stop
// at the first character that does not fit. Out-of-range values wrap as the
// conversion into a narrower integer would.
bool convert_long(std::string_view text, long long& out) {
  // strtoll needs a terminated string, which a view does not promise, hence the copy.
  std::string buffer(text.substr(0, kNumericValueMax));
  const char* start = buffer.c_str();
  char* end = nullptr;
  long long value = std::strtoll(start, &end, 10);
  if (end == start) return false;
  out = value;
  return true;
}

}  // namespace

std::size_t keyword_position(std::string_view line, std::string_view key) {
  if (key.empty()) return std::string_view::npos;
  std::size_t at = line.find(key);
  if (at == std::string_view::npos) return at;
  // Only the first match is tested, and it must start the line or follow a blank. What comes after
  // the key is left open, so SUB also finds SUBSAMPLE.
  if (at > 0 && !is_blank(line[at - 1])) return std::string_view::npos;
  return at;
}

bool keyword_present(std::string_view line, std::string_view key) {
  return keyword_position(line, key) != std::string_view::npos;
}

KeywordScan scan_keyword(std::string_view line, std::string_view key) {
  std::size_t at = keyword_position(line, key);
  if (at == std::string_view::npos) return {};
  // Cannot wrap below zero: a non-empty key was found, so the line has at least one character.
  const std::size_t last = line.size() - 1;
  std::size_t pos = at;
  while (line[pos] != ' ' && line[pos] != '=' && pos != last) ++pos;
  // The key's word, or an '=' directly after it, ends the line, as in "SL" or "SL=".
  if (pos == last) return {KeywordStatus::kNoValue, {}};
  while ((is_blank(line[pos]) || line[pos] == '=') && pos < last) ++pos;
  std::string_view rest = line.substr(pos);
  std::string_view value;
  if (rest.front() == '"') {
    rest.remove_prefix(1);
    // Without a closing quote find gives npos and the value runs to the end of the line.
    value = rest.substr(0, rest.find('"'));
  } else {
    std::size_t end = 0;
    while (end < rest.size() && !is_blank(rest[end])) ++end;
    value = rest.substr(0, end);
  }
  return {KeywordStatus::kValue, std::string(value.substr(0, kTextValueMax))};
}

template <typename T>
static Keyword<T> get_number(std::string_view line, std::string_view key, T fallback) {
  KeywordScan scan = scan_keyword(line, key);
  if (scan.status != KeywordStatus::kValue) return {fallback, scan.status};
  // An empty value such as "" yields the fallback but still counts as given.
  if (nothing_to_convert(scan.value)) return {fallback, KeywordStatus::kValue};
  long long value = 0;
  if (!convert_long(scan.value, value)) return {fallback, KeywordStatus::kNoValue};
  // Narrowing keeps the low bits: 70000 read as a 16-bit integer becomes 4464.
  return {static_cast<T>(value), KeywordStatus::kValue};
}

Keyword<std::int16_t> get_integer(std::string_view line, std::string_view key,
                                  std::int16_t fallback) {
  return get_number<std::int16_t>(line, key, fallback);
}

Keyword<std::int32_t> get_long(std::string_view line, std::string_view key, std::int32_t fallback) {
  return get_number<std::int32_t>(line, key, fallback);
}

Keyword<std::int64_t> get_wide_integer(std::string_view line, std::string_view key,
                                       std::int64_t fallback) {
  return get_number<std::int64_t>(line, key, fallback);
}

Keyword<float> get_real(std::string_view line, std::string_view key, float fallback) {
  KeywordScan scan = scan_keyword(line, key);
  if (scan.status != KeywordStatus::kValue) return {fallback, scan.status};
  if (nothing_to_convert(scan.value)) return {fallback, KeywordStatus::kValue};
  std::string buffer = scan.value.substr(0, kNumericValueMax);
  char* end = nullptr;
  float value = std::strtof(buffer.c_str(), &end);
  if (end == buffer.c_str()) return {fallback, KeywordStatus::kNoValue};
  return {value, KeywordStatus::kValue};
}

Keyword<std::string> get_text(std::string_view line, std::string_view key,
                              std::string_view fallback) {
  KeywordScan scan = scan_keyword(line, key);
  if (scan.status != KeywordStatus::kValue) return {std::string(fallback), scan.status};
  return {std::move(scan.value), KeywordStatus::kValue};
}

// Returns the value in the case the user typed, although the key is searched in the upper-case
// line. This works only while both lines agree letter for letter apart from case, so that
// positions match; otherwise the upper-case value is returned. For key PAL, "FILE PAL=ABC.PAL" and
// "file pal=Abc.pal" are joined after position 8 into "FILE PAL=Abc.pal", which gives "Abc.pal".
Keyword<std::string> get_typed_text(std::string_view line, std::string_view typed,
                                    std::string_view key, std::string_view fallback) {
  Keyword<std::string> found = get_text(line, key, fallback);
  if (!found.has_value() || to_upper_ascii(typed) != line) return found;
  std::size_t after = keyword_position(line, key) + key.size();
  std::string spliced = std::string(line.substr(0, after)) + std::string(typed.substr(after));
  return get_text(spliced, key, fallback);
}

int match_word(std::string_view line, std::span<const std::string_view> words) {
  std::size_t start = line.find_first_not_of(' ');
  if (start == std::string_view::npos) return 0;
  // When no blank follows, the huge count from npos is clipped by substr to the rest of the line.
  std::string_view first = line.substr(start, line.find(' ', start) - start);
  auto upper = [](char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; };
  // Goes from the last word to the first, so a later entry wins: with the words S and SYS,
  // "system" returns 2. Results count from 1, leaving 0 for no match, and an empty word in the
  // list would match anything.
  for (std::size_t i = words.size(); i-- > 0;) {
    std::string_view word = words[i];
    if (first.size() < word.size()) continue;
    bool same = true;
    for (std::size_t k = 0; k < word.size() && same; ++k) same = upper(first[k]) == upper(word[k]);
    if (same) return static_cast<int>(i + 1);
  }
  return 0;
}

int match_word(std::string_view line, std::string_view word_list) {
  std::vector<std::string_view> words;
  for (std::size_t pos = 0; pos < word_list.size();) {
    std::size_t start = word_list.find_first_not_of(' ', pos);
    if (start == std::string_view::npos) break;
    std::size_t end = word_list.find(' ', start);
    if (end == std::string_view::npos) end = word_list.size();
    // The views point into word_list, which outlives their use in the call below.
    words.push_back(word_list.substr(start, end - start));
    pos = end;
  }
  return match_word(line, words);
}

}  // namespace vx
