/*
 * Supplies lines and numbers from palette input, whether it lies in memory or in an open file.
 * next_line moves through the input in order, while read_at goes to an absolute offset; on a file
 * that also moves the place where the next line starts, in memory it does not. scan_row sees one
 * line only and stops at the first thing that does not fit.
 */
#include "palette/text_rows.h"

#include <limits>

namespace vx {

namespace {

bool is_space(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Numbers beyond this are out of every range a row allows; they stay here.
constexpr long long kNumberCeiling = 1'000'000'000;

}  // namespace

int LineSource::next_byte() {
  if (file_ != nullptr) return std::fgetc(file_);
  if (position_ >= bytes_.size()) return EOF;
  // Without the unsigned cast a byte of 0xFF could be taken for EOF.
  return static_cast<unsigned char>(bytes_[position_++]);
}

bool LineSource::next_line(std::string& line) {
  line.clear();
  bool cut = false;
  bool any = false;
  for (int c = next_byte(); c != EOF; c = next_byte()) {
    any = true;
    if (c == '\n') break;
    // Reading goes on to the line end even after a cut, so that the next call starts on a fresh
    // line.
    if (c == '\0') cut = true;
    if (!cut && line.size() < kPaletteLineMax + 1) line.push_back(static_cast<char>(c));
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();  // CR LF line end
  if (line.size() > kPaletteLineMax) line.resize(kPaletteLineMax);
  // A blank line gives true with `line` empty, which sets it apart from the end of input.
  return any;
}

bool LineSource::read_at(std::int64_t offset, std::span<std::uint8_t> out) {
  if (offset < 0) return false;
  if (file_ != nullptr) {
    if (offset > std::numeric_limits<long>::max()) return false;
    if (std::fseek(file_, static_cast<long>(offset), SEEK_SET) != 0) return false;
    return std::fread(out.data(), 1, out.size(), file_) == out.size();
  }
  const auto start = static_cast<std::uint64_t>(offset);
  // The first test keeps the subtraction from wrapping round, and subtracting avoids a sum that
  // could overflow.
  if (start > bytes_.size() || bytes_.size() - start < out.size()) return false;
  for (std::size_t i = 0; i < out.size(); ++i)
    out[i] = static_cast<std::uint8_t>(bytes_[static_cast<std::size_t>(start) + i]);
  return true;
}

RowNumbers scan_row(std::string_view line, char separator) {
  RowNumbers numbers;
  std::size_t pos = 0;
  auto skip_spaces = [&] {
    while (pos < line.size() && is_space(line[pos])) ++pos;
  };
  for (int k = 0; k < 4; ++k) {
    if (k > 0 && separator != ' ') {
      if (pos >= line.size() || line[pos] != separator) break;
      ++pos;
    }
    skip_spaces();
    if (pos >= line.size()) {
      if (k == 0) numbers.count = -1;
      break;
    }
    bool negative = false;
    if (line[pos] == '+' || line[pos] == '-') negative = line[pos++] == '-';
    if (pos >= line.size() || !is_digit(line[pos])) break;
    long long value = 0;
    for (; pos < line.size() && is_digit(line[pos]); ++pos)
      if (value < kNumberCeiling) value = value * 10 + (line[pos] - '0');
    numbers.values[static_cast<std::size_t>(k)] = negative ? -value : value;
    numbers.count = k + 1;
  }
  return numbers;
}

}  // namespace vx
