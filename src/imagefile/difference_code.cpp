#include "imagefile/difference_code.h"

#include <algorithm>

namespace vx {

namespace {

constexpr std::size_t kLeaves = kDifferenceCodes + 1;  // the last one never occurs

struct Weighted {
  std::uint64_t frequency = 0;
  std::int16_t node = -1;
};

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
  // Stable: an entry moves ahead only past entries of greater frequency.
  std::stable_sort(list.begin(), list.end(),
                   [](const Weighted& x, const Weighted& y) { return x.frequency < y.frequency; });
  std::erase_if(list, [](const Weighted& w) { return w.frequency == 0; });
  if (list.empty()) return DifferenceCode{};
  // list[head] on are the entries left.
  std::size_t head = 0;
  while (list.size() - head > 1) {
    const Weighted a = list[head];
    const Weighted b = list[head + 1];
    DifferenceCode::Node joined;
    joined.left = b.node;
    joined.right = a.node;
    code.nodes_.push_back(joined);
    const Weighted node{a.frequency + b.frequency,
                        static_cast<std::int16_t>(code.nodes_.size() - 1)};
    ++head;
    // The rest is in order: sorting again moves only the entries of smaller
    // frequency ahead of the joined node, which took b's place.
    const auto rest = list.begin() + static_cast<std::ptrdiff_t>(head) + 1;
    const auto place = std::lower_bound(
        rest, list.end(), node.frequency,
        [](const Weighted& w, std::uint64_t frequency) { return w.frequency < frequency; });
    std::move(rest, place, rest - 1);
    *(place - 1) = node;
  }
  code.root_ = list[head].node;
  if (code.nodes_[static_cast<std::size_t>(code.root_)].left >= 0) {
    code.table_.resize(std::size_t{1} << DifferenceCode::kTableBits);
    for (std::size_t bits = 0; bits < code.table_.size(); ++bits)
      code.table_[bits] = code.entry_for(static_cast<std::uint32_t>(bits));
  }
  return code;
}

DifferenceCode::Entry DifferenceCode::entry_for(std::uint32_t bits) const {
  Entry entry;
  int node = root_;
  std::uint8_t drop = 0;
  for (int k = 1; k <= kTableBits && entry.codes < kCodesPerEntry; ++k) {
    const Node& at = nodes_[static_cast<std::size_t>(node)];
    node = (bits >> (kTableBits - k) & 1u) != 0 ? at.left : at.right;
    const Node& reached = nodes_[static_cast<std::size_t>(node)];
    if (reached.left >= 0) continue;
    drop = static_cast<std::uint8_t>(drop + reached.subtrahend);
    if (entry.codes == 0) entry.first_bits = static_cast<std::uint8_t>(k);
    entry.drop[entry.codes++] = drop;
    entry.bits = static_cast<std::uint8_t>(k);
    node = root_;
  }
  if (entry.codes == 0) {
    entry.bits = kTableBits;
    entry.node = static_cast<std::int16_t>(node);
  }
  return entry;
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
  // Lookups of the table's width that fit in the 56 bits of a refill, and
  // the samples they may give.
  constexpr int kPerRefill = 56 / kTableBits;
  constexpr std::size_t kMostPerRefill = kPerRefill * kCodesPerEntry;
  for (;;) {
    bits.refill();
    if (!bits.near_end() && out.size() - done >= kMostPerRefill) {
      int k = 0;
      for (; k < kPerRefill; ++k) {
        const Entry& e = table_[bits.peek(kTableBits)];
        if (e.codes == 0) break;
        bits.skip(e.bits);
        // All three are written; those past the entry's codes are written over.
        for (std::size_t c = 0; c < kCodesPerEntry; ++c)
          out[done + c] = static_cast<std::uint8_t>(sample - e.drop[c]);
        done += e.codes;
        sample = out[done - 1];
      }
      if (k == kPerRefill) continue;
      bits.refill();
    }
    if (done == out.size()) return done;
    // One code with every check: near the end of the record or the line, or
    // longer than the table.
    const Entry& e = table_[bits.peek(kTableBits)];
    if (e.codes > 0) {
      if (e.first_bits > bits.count()) return done;
      bits.skip(e.first_bits);
      out[done++] = sample = static_cast<std::uint8_t>(sample - e.drop[0]);
      continue;
    }
    if (kTableBits > bits.count()) return done;
    bits.skip(kTableBits);
    int node = e.node;
    while (nodes_[static_cast<std::size_t>(node)].left >= 0) {
      if (bits.count() == 0) bits.refill();
      if (bits.count() == 0) return done;
      const Node& n = nodes_[static_cast<std::size_t>(node)];
      node = bits.peek(1) != 0 ? n.left : n.right;
      bits.skip(1);
    }
    out[done++] = sample =
        static_cast<std::uint8_t>(sample - nodes_[static_cast<std::size_t>(node)].subtrahend);
  }
}

}  // namespace vx
