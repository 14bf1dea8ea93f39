#include "imagefile/gzip_output_count.h"

#include <algorithm>
#include <array>
#include <span>
#include <vector>

namespace vx {
namespace {

constexpr std::size_t kReadBytes = std::size_t{1} << 16;
// What a stream must have given before its rate of inflation tells.
constexpr std::uint64_t kTrialBytes = std::uint64_t{1} << 16;
constexpr std::size_t kLongestCode = 15;
constexpr std::size_t kLiteralSymbols = 288;  // of the fixed code, two of them unused
constexpr std::size_t kDistanceSymbols = 32;  // of the fixed code, two of them unused
constexpr std::size_t kLengthSymbols = 29;
constexpr std::size_t kUsedDistanceSymbols = 30;

constexpr std::array<std::uint16_t, kLengthSymbols> kLengthBase = {
    3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
    31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr std::array<std::uint8_t, kLengthSymbols> kLengthExtraBits = {
    0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr std::array<std::uint16_t, kUsedDistanceSymbols> kDistanceBase = {
    1,   2,   3,   4,   5,   7,    9,    13,   17,   25,   33,   49,   65,    97,    129,
    193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr std::array<std::uint8_t, kUsedDistanceSymbols> kDistanceExtraBits = {
    0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
    6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
// The order in which a dynamic block gives the lengths of its code-length code.
constexpr std::array<std::uint8_t, 19> kCodeLengthOrder = {16, 17, 18, 0, 8,  7, 9,  6, 10, 5,
                                                           11, 4,  12, 3, 13, 2, 14, 1, 15};

// Deflate's fields, least significant bit first, from a file read in pieces.
class BitInput {
 public:
  explicit BitInput(std::FILE* file) : file_(file), bytes_(kReadBytes) {}

  // The next `count` bits (at most 32); false when the file ends first.
  bool take(int count, std::uint32_t& value) {
    if (held_bits_ < count && !fill(count)) return false;
    value = static_cast<std::uint32_t>(held_ & ((std::uint64_t{1} << count) - 1));
    held_ >>= count;
    held_bits_ -= count;
    return true;
  }
  // The next bits, up to `count` (at most 57) of them, left in place;
  // returns how many there are.
  int peek(int count, std::uint64_t& bits) {
    if (held_bits_ < count) fill(count);
    bits = held_;
    return std::min(held_bits_, count);
  }
  // Takes bits that peek() gave.
  void drop(int count) {
    held_ >>= count;
    held_bits_ -= count;
  }
  // Drops what is left of the byte being read.
  void align() {
    int part = held_bits_ % 8;
    held_ >>= part;
    held_bits_ -= part;
  }
  // The bytes of the file whose bits have been taken, in part or whole.
  [[nodiscard]] std::uint64_t bytes_taken() const {
    return bytes_read_ - (end_ - next_) - static_cast<std::uint64_t>(held_bits_ / 8);
  }
  // Skips whole bytes; false when the file ends first. Only after align().
  bool skip(std::uint64_t count) {
    for (; count > 0 && held_bits_ >= 8; --count) {
      held_ >>= 8;
      held_bits_ -= 8;
    }
    while (count > 0) {
      if (next_ == end_ && !read()) return false;
      std::uint64_t part = std::min<std::uint64_t>(count, end_ - next_);
      next_ += part;
      count -= part;
    }
    return true;
  }

 private:
  bool read() {
    next_ = 0;
    end_ = std::fread(bytes_.data(), 1, bytes_.size(), file_);
    bytes_read_ += end_;
    return end_ > 0;
  }
  bool fill(int count) {
    while (held_bits_ <= 56) {
      if (next_ == end_ && !read()) break;
      held_ |= std::uint64_t{bytes_[next_++]} << held_bits_;
      held_bits_ += 8;
    }
    return held_bits_ >= count;
  }

  std::FILE* file_;
  std::vector<std::uint8_t> bytes_;
  std::size_t next_ = 0;
  std::size_t end_ = 0;
  std::uint64_t bytes_read_ = 0;
  std::uint64_t held_ = 0;
  int held_bits_ = 0;
};

// A canonical Huffman code: how many codes have each length, and the symbols
// in the order of their codes.
struct HuffmanCode {
  std::array<std::uint16_t, kLongestCode + 1> counts{};
  std::array<std::uint16_t, kLiteralSymbols> symbols{};
};

// Builds the code from the lengths of its symbols' codes (0: unused). As
// inflating does, it takes no over-subscribed code, and an incomplete one
// only when it has a single code of one bit (and `complete` is not asked
// for) or no code at all.
bool build(HuffmanCode& code, std::span<const std::uint8_t> lengths, bool complete) {
  code.counts.fill(0);
  for (std::uint8_t length : lengths) ++code.counts[length];
  int left = 1;
  std::size_t longest = 0;
  for (std::size_t bits = 1; bits <= kLongestCode; ++bits) {
    left = left * 2 - code.counts[bits];
    if (left < 0) return false;
    if (code.counts[bits] != 0) longest = bits;
  }
  if (longest > 0 && left > 0 && (complete || longest != 1)) return false;
  std::array<std::uint16_t, kLongestCode + 1> next{};
  for (std::size_t bits = 1; bits < kLongestCode; ++bits)
    next[bits + 1] = static_cast<std::uint16_t>(next[bits] + code.counts[bits]);
  for (std::size_t symbol = 0; symbol < lengths.size(); ++symbol)
    if (lengths[symbol] != 0)
      code.symbols[next[lengths[symbol]]++] = static_cast<std::uint16_t>(symbol);
  return true;
}

// The next symbol, or -1 when the bits match no code or the file ends.
int decode(BitInput& in, const HuffmanCode& code) {
  std::uint64_t ahead = 0;
  const int available = in.peek(static_cast<int>(kLongestCode), ahead);
  int value = 0;  // the bits read so far, first one highest
  int first = 0;  // the first code of the current length
  int index = 0;  // where the symbols of that length start
  for (int bits = 1; bits <= available; ++bits) {
    value |= static_cast<int>(ahead & 1);
    ahead >>= 1;
    int count = code.counts[static_cast<std::size_t>(bits)];
    if (value - first < count) {
      in.drop(bits);
      return code.symbols[static_cast<std::size_t>(index + value - first)];
    }
    index += count;
    first = (first + count) << 1;
    value <<= 1;
  }
  return -1;
}

struct FixedCodes {
  HuffmanCode literals;
  HuffmanCode distances;
  FixedCodes() {
    std::array<std::uint8_t, kLiteralSymbols> lengths{};
    std::fill(lengths.begin(), lengths.begin() + 144, 8);
    std::fill(lengths.begin() + 144, lengths.begin() + 256, 9);
    std::fill(lengths.begin() + 256, lengths.begin() + 280, 7);
    std::fill(lengths.begin() + 280, lengths.end(), 8);
    (void)build(literals, lengths, true);
    std::array<std::uint8_t, kDistanceSymbols> five{};
    five.fill(5);
    (void)build(distances, five, true);
  }
};

class OutputCounter {
 public:
  OutputCounter(std::FILE* file, std::uint64_t bound, std::uint64_t least_ratio)
      : in_(file), bound_(bound), least_ratio_(least_ratio) {}

  std::optional<std::uint64_t> run() {
    std::uint32_t signature = 0;
    if (!in_.take(8, signature) || signature != 0x1F || !header()) return std::nullopt;
    for (;;) {
      Step step = member();
      if (step == Step::kPassed) return total_;
      if (step == Step::kFailed || !trailer_matches()) return std::nullopt;
      // Another member follows, or the stream ends here (in padding or not).
      if (!in_.take(8, signature) || signature != 0x1F) return total_;
      if (!header()) return std::nullopt;
    }
  }

 private:
  enum class Step { kGoOn, kPassed, kFailed };

  Step add(std::uint64_t bytes) {
    total_ += bytes;
    return total_ > bound_ ? Step::kPassed : Step::kGoOn;
  }

  // The member header after its first byte.
  bool header() {
    std::uint32_t byte = 0;
    std::uint32_t flags = 0;
    std::uint32_t ignored = 0;
    if (!in_.take(8, byte) || byte != 0x8B || !in_.take(8, byte) || byte != 8) return false;
    if (!in_.take(8, flags) || (flags & 0xE0) != 0 || !in_.take(32, ignored) ||
        !in_.take(16, ignored))
      return false;
    std::uint32_t extra_bytes = 0;
    if ((flags & 0x04) != 0 && (!in_.take(16, extra_bytes) || !in_.skip(extra_bytes))) return false;
    for (std::uint32_t text_flag : {0x08u, 0x10u}) {
      if ((flags & text_flag) == 0) continue;
      do {
        if (!in_.take(8, byte)) return false;
      } while (byte != 0);
    }
    return (flags & 0x02) == 0 || in_.take(16, ignored);
  }

  Step member() {
    member_start_ = total_;
    std::uint32_t last = 0;
    std::uint32_t type = 0;
    HuffmanCode literals;
    HuffmanCode distances;
    static const FixedCodes fixed;
    do {
      if (ordinary() || !in_.take(1, last) || !in_.take(2, type)) return Step::kFailed;
      Step step = Step::kFailed;
      if (type == 0) step = stored_block();
      if (type == 1) step = coded_block(fixed.literals, fixed.distances);
      if (type == 2 && dynamic_codes(literals, distances)) step = coded_block(literals, distances);
      if (step != Step::kGoOn) return step;
    } while (last == 0);
    return Step::kGoOn;
  }

  // Whether the stream has shown itself to be ordinary data, that inflates
  // to less than the least ratio.
  [[nodiscard]] bool ordinary() const {
    std::uint64_t taken = in_.bytes_taken();
    return least_ratio_ != 0 && taken >= kTrialBytes && total_ / taken < least_ratio_;
  }

  bool trailer_matches() {
    std::uint32_t check = 0;
    std::uint32_t size = 0;
    in_.align();
    return in_.take(32, check) && in_.take(32, size) &&
           size == static_cast<std::uint32_t>(total_ - member_start_);
  }

  Step stored_block() {
    std::uint32_t length = 0;
    std::uint32_t complement = 0;
    in_.align();
    if (!in_.take(16, length) || !in_.take(16, complement) || (length ^ 0xFFFFu) != complement ||
        !in_.skip(length))
      return Step::kFailed;
    return add(length);
  }

  Step coded_block(const HuffmanCode& literals, const HuffmanCode& distances) {
    for (;;) {
      int symbol = decode(in_, literals);
      if (symbol < 0) return Step::kFailed;
      if (symbol == 256) return Step::kGoOn;
      if (symbol < 256) {
        if (add(1) == Step::kPassed) return Step::kPassed;
        continue;
      }
      auto length_symbol = static_cast<std::size_t>(symbol - 257);
      std::uint32_t extra = 0;
      if (length_symbol >= kLengthSymbols || !in_.take(kLengthExtraBits[length_symbol], extra))
        return Step::kFailed;
      std::uint32_t length = kLengthBase[length_symbol] + extra;
      int distance_symbol = decode(in_, distances);
      if (distance_symbol < 0 || distance_symbol >= static_cast<int>(kUsedDistanceSymbols))
        return Step::kFailed;
      auto d = static_cast<std::size_t>(distance_symbol);
      // A copy reaches back only into what this member has produced.
      if (!in_.take(kDistanceExtraBits[d], extra) ||
          kDistanceBase[d] + extra > total_ - member_start_)
        return Step::kFailed;
      if (add(length) == Step::kPassed) return Step::kPassed;
    }
  }

  bool dynamic_codes(HuffmanCode& literals, HuffmanCode& distances) {
    std::uint32_t literal_count = 0;
    std::uint32_t distance_count = 0;
    std::uint32_t code_length_count = 0;
    if (!in_.take(5, literal_count) || !in_.take(5, distance_count) ||
        !in_.take(4, code_length_count))
      return false;
    literal_count += 257;
    distance_count += 1;
    if (literal_count > 286 || distance_count > kUsedDistanceSymbols) return false;
    std::array<std::uint8_t, kCodeLengthOrder.size()> code_lengths{};
    for (std::uint32_t i = 0; i < code_length_count + 4; ++i) {
      std::uint32_t length = 0;
      if (!in_.take(3, length)) return false;
      code_lengths[kCodeLengthOrder[i]] = static_cast<std::uint8_t>(length);
    }
    HuffmanCode length_code;
    if (!build(length_code, code_lengths, true)) return false;
    std::array<std::uint8_t, 286 + kUsedDistanceSymbols> lengths{};
    const std::uint32_t wanted = literal_count + distance_count;
    for (std::uint32_t index = 0; index < wanted;) {
      int symbol = decode(in_, length_code);
      if (symbol < 0) return false;
      if (symbol < 16) {
        lengths[index++] = static_cast<std::uint8_t>(symbol);
        continue;
      }
      // 16 repeats the last length 3 to 6 times, 17 and 18 give runs of zeros.
      if (symbol == 16 && index == 0) return false;
      std::uint8_t repeated = symbol == 16 ? lengths[index - 1] : 0;
      const int extra_bits = symbol == 16 ? 2 : symbol == 17 ? 3 : 7;
      std::uint32_t times = 0;
      if (!in_.take(extra_bits, times)) return false;
      times += symbol == 18 ? 11 : 3;
      if (times > wanted - index) return false;
      std::fill_n(lengths.begin() + index, times, repeated);
      index += times;
    }
    if (lengths[256] == 0) return false;  // a block must be able to end
    auto all = std::span<const std::uint8_t>(lengths);
    return build(literals, all.first(literal_count), false) &&
           build(distances, all.subspan(literal_count, distance_count), false);
  }

  BitInput in_;
  std::uint64_t bound_;
  std::uint64_t least_ratio_;
  std::uint64_t total_ = 0;
  std::uint64_t member_start_ = 0;
};

}  // namespace

std::optional<std::uint64_t> count_gzip_output(std::FILE* compressed, std::uint64_t bound,
                                               std::uint64_t least_ratio) {
  if (::fseeko(compressed, 0, SEEK_SET) != 0) return std::nullopt;
  return OutputCounter(compressed, bound, least_ratio).run();
}

}  // namespace vx
