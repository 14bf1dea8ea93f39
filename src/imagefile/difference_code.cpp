#include "imagefile/difference_code.h"

#include <algorithm>

namespace vx {

namespace {

constexpr std::size_t kLeaves = kDifferenceCodes + 1;  // the last one never occurs

struct Weighted {
  std::uint64_t frequency = 0;
  std::int16_t node = -1;
};

// An entry moves ahead only past entries strictly greater than it.
void stable_insertion_sort(std::vector<Weighted>& list) {
  for (std::size_t i = 1; i < list.size(); ++i) {
    Weighted item = list[i];
    std::size_t j = i;
    for (; j > 0 && list[j - 1].frequency > item.frequency; --j) list[j] = list[j - 1];
    list[j] = item;
  }
}

// The bits of a record, most significant first, held left-aligned in a
// 64-bit word. Bits below the count are either 0 or the data that follows.
class BitReader {
 public:
  explicit BitReader(std::span<const std::uint8_t> bytes)
      : next_(bytes.data()), end_(bytes.data() + bytes.size()) {}

  // Tops the word up to at least 56 bits while the record has them.
  void refill() {
    if (end_ - next_ >= 8) {
      std::uint64_t word = 0;
      for (int k = 0; k < 8; ++k) word = word << 8 | next_[k];
      held_ |= word >> count_;
      next_ += (63 - count_) >> 3;
      count_ |= 56;
      return;
    }
    while (count_ <= 56 && next_ < end_) {
      held_ |= std::uint64_t{*next_++} << (56 - count_);
      count_ += 8;
    }
  }
  [[nodiscard]] bool near_end() const { return end_ - next_ < 8; }
  [[nodiscard]] int count() const { return count_; }
  [[nodiscard]] std::uint32_t peek(int bits) const {
    return static_cast<std::uint32_t>(held_ >> (64 - bits));
  }
  void skip(int bits) {
    held_ <<= bits;
    count_ -= bits;
  }

 private:
  const std::uint8_t* next_;
  const std::uint8_t* end_;
  std::uint64_t held_ = 0;
  int count_ = 0;
};

}  // namespace

DifferenceCode build_difference_code(const DifferenceHistogram& histogram) {
  DifferenceCode code;
  std::vector<Weighted> list;
  for (std::size_t i = 0; i < kLeaves; ++i) {
    DifferenceCode::Node leaf;
    leaf.subtrahend = static_cast<std::uint8_t>((i + 1) % 256);
    code.nodes_.push_back(leaf);
    list.push_back({i < histogram.size() ? histogram[i] : 0, static_cast<std::int16_t>(i)});
  }
  stable_insertion_sort(list);
  std::erase_if(list, [](const Weighted& w) { return w.frequency == 0; });
  if (list.empty()) return DifferenceCode{};
  while (list.size() > 1) {
    const Weighted a = list[0];
    const Weighted b = list[1];
    DifferenceCode::Node joined;
    joined.left = b.node;
    joined.right = a.node;
    code.nodes_.push_back(joined);
    list[1] = {a.frequency + b.frequency, static_cast<std::int16_t>(code.nodes_.size() - 1)};
    list.erase(list.begin());
    stable_insertion_sort(list);
  }
  code.root_ = list.front().node;
  code.table_.assign(std::size_t{1} << DifferenceCode::kTableBits, {});
  code.fill_table(code.root_, 0, 0);
  return code;
}

void DifferenceCode::fill_table(int node, std::uint32_t prefix, int depth) {
  const Node& n = nodes_[static_cast<std::size_t>(node)];
  if (n.left < 0 || depth == kTableBits) {
    const int free_bits = kTableBits - depth;
    Entry entry{static_cast<std::uint8_t>(depth), n.subtrahend,
                static_cast<std::int16_t>(n.left < 0 ? -1 : node)};
    std::fill_n(table_.begin() + (std::ptrdiff_t{prefix} << free_bits),
                std::ptrdiff_t{1} << free_bits, entry);
    return;
  }
  fill_table(n.left, prefix << 1 | 1u, depth + 1);
  fill_table(n.right, prefix << 1, depth + 1);
}

std::size_t DifferenceCode::decode_line(std::span<const std::uint8_t> record,
                                        std::span<std::uint8_t> out) const {
  const std::size_t done = decode_samples(record, out);
  std::fill(out.begin() + static_cast<std::ptrdiff_t>(done), out.end(), std::uint8_t{0});
  return done;
}

std::size_t DifferenceCode::decode_samples(std::span<const std::uint8_t> record,
                                           std::span<std::uint8_t> out) const {
  if (out.empty() || record.empty() || empty()) return 0;
  std::uint8_t sample = out[0] = record[0];
  std::size_t done = 1;
  const Node& root = nodes_[static_cast<std::size_t>(root_)];
  if (root.left < 0) {
    // One code in use, of no bits: every difference is the same.
    for (; done < out.size(); ++done)
      out[done] = sample = static_cast<std::uint8_t>(sample - root.subtrahend);
    return done;
  }
  BitReader bits(record.subspan(1));
  // Five codes of the table's width fit in the 56 bits of a refill.
  constexpr int kPerRefill = 56 / kTableBits;
  for (;;) {
    bits.refill();
    if (!bits.near_end() && out.size() - done >= kPerRefill) {
      int k = 0;
      for (; k < kPerRefill; ++k) {
        const Entry& e = table_[bits.peek(kTableBits)];
        if (e.node >= 0) break;
        bits.skip(e.bits);
        out[done++] = sample = static_cast<std::uint8_t>(sample - e.subtrahend);
      }
      if (k == kPerRefill) continue;
      bits.refill();
    }
    if (done == out.size()) return done;
    // One code with every check: near the end of the record or the line, or
    // longer than the table.
    const Entry& e = table_[bits.peek(kTableBits)];
    if (e.bits > bits.count()) return done;
    bits.skip(e.bits);
    int node = e.node;
    while (node >= 0 && nodes_[static_cast<std::size_t>(node)].left >= 0) {
      if (bits.count() == 0) bits.refill();
      if (bits.count() == 0) return done;
      const Node& n = nodes_[static_cast<std::size_t>(node)];
      node = bits.peek(1) != 0 ? n.left : n.right;
      bits.skip(1);
    }
    const std::uint8_t subtrahend =
        node >= 0 ? nodes_[static_cast<std::size_t>(node)].subtrahend : e.subtrahend;
    out[done++] = sample = static_cast<std::uint8_t>(sample - subtrahend);
    if (done == out.size()) return done;
  }
}

}  // namespace vx
