#pragma once
// Lines and numbers of palette files, read the way the formatted-input
// conversion reads them.

#include <array>
#include <cstdint>
#include <cstdio>
#include <span>
#include <string>
#include <string_view>

namespace vx {

// Lines from bytes in memory or from an open file. A line ends at LF (a CR
// before it is dropped) and is cut at a NUL byte; only its first 131
// characters are kept, the rest is passed over.
class LineSource {
 public:
  explicit LineSource(std::string_view bytes) : bytes_(bytes) {}
  explicit LineSource(std::FILE* file) : file_(file) {}

  // False at end of input with nothing read.
  bool next_line(std::string& line);
  // Fills `out` from byte `offset` of the input; false when it holds fewer bytes.
  [[nodiscard]] bool read_at(std::int64_t offset, std::span<std::uint8_t> out);

 private:
  int next_byte();

  std::string_view bytes_;
  std::size_t position_ = 0;
  std::FILE* file_ = nullptr;
};

inline constexpr std::size_t kPaletteLineMax = 131;

struct RowNumbers {
  int count = 0;  // numbers converted before the first mismatch (-1: nothing but blanks)
  std::array<long long, 4> values{};
};

// Up to four integers separated by blanks (separator ' ') or by commas with
// optional blanks before each number (separator ',').
[[nodiscard]] RowNumbers scan_row(std::string_view line, char separator);

}  // namespace vx
