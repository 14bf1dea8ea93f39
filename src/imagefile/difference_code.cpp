#include "imagefile/difference_code.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace vx {

namespace {

constexpr std::size_t kLeaves = kDifferenceCodes + 1;  // the last one never occurs

struct Weighted {
  std::uint64_t frequency = 0;
  std::int16_t node = -1;
};

// The entries left while the tree is built, in the order the repeated stable
// sorts keep them, without moving the list on each join: leaves and joined
// nodes each by frequency, and a joined node ahead of every entry of its
// frequency (so of the joined nodes of a frequency the newest comes first).
class JoinList {
 public:
  explicit JoinList(std::vector<Weighted> sorted_leaves) : leaves_(std::move(sorted_leaves)) {
    joined_.reserve(leaves_.size());
  }
  [[nodiscard]] std::size_t size() const {
    return leaves_.size() - next_leaf_ + joined_.size() - next_joined_;
  }
  // The first entry, taken out.
  Weighted take() {
    const bool joined = next_joined_ < joined_.size() &&
                        (next_leaf_ == leaves_.size() ||
                         joined_[next_joined_].frequency <= leaves_[next_leaf_].frequency);
    return joined ? joined_[next_joined_++] : leaves_[next_leaf_++];
  }
  // A joined node is never lighter than one joined before it, so it goes in
  // just ahead of the last joined nodes of its frequency, if any.
  void put(const Weighted& node) {
    const auto place = std::lower_bound(
        joined_.begin() + static_cast<std::ptrdiff_t>(next_joined_), joined_.end(), node.frequency,
        [](const Weighted& w, std::uint64_t frequency) { return w.frequency < frequency; });
    joined_.insert(place, node);
  }

 private:
  std::vector<Weighted> leaves_;
  std::size_t next_leaf_ = 0;
  std::vector<Weighted> joined_;
  std::size_t next_joined_ = 0;
};

// The bits of a record, most significant first, held left-aligned in a
// 64-bit word. Bits below the count are either 0 or the data that follows.
class BitReader {
 public:
  explicit BitReader(std::span<const std::uint8_t> bytes)
      : next_(bytes.data()), end_(bytes.data() + bytes.size()) {}

  // Tops the word up to at least 56 bits while the record has them.
  void refill() {
    if (word_ahead()) {
      held_ |= big_endian_word(next_) >> count_;
      next_ += (63 - count_) >> 3;
      count_ |= 56;
      return;
    }
    while (count_ <= 56 && next_ < end_) {
      held_ |= std::uint64_t{*next_++} << (56 - count_);
      count_ += 8;
    }
  }
  // Whether a whole word of the record is still to be read.
  [[nodiscard]] bool word_ahead() const { return end_ - next_ >= 8; }
  [[nodiscard]] int count() const { return count_; }
  [[nodiscard]] std::uint32_t peek(int bits) const {
    return static_cast<std::uint32_t>(held_ >> (64 - bits));
  }
  void skip(int bits) {
    held_ <<= bits;
    count_ -= bits;
  }

 private:
  static std::uint64_t big_endian_word(const std::uint8_t* bytes) {
    std::uint64_t word = 0;
    std::memcpy(&word, bytes, sizeof word);
    if constexpr (std::endian::native == std::endian::little) word = __builtin_bswap64(word);
    return word;
  }

  const std::uint8_t* next_;
  const std::uint8_t* end_;
  std::uint64_t held_ = 0;
  int count_ = 0;
};

// Eight samples in one register, each worked modulo 256 on its own.
using EightSamples = std::uint8_t __attribute__((vector_size(8)));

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
  JoinList left(std::move(list));
  while (left.size() > 1) {
    const Weighted a = left.take();
    const Weighted b = left.take();
    DifferenceCode::Node joined;
    joined.left = b.node;
    joined.right = a.node;
    code.nodes_.push_back(joined);
    left.put({a.frequency + b.frequency, static_cast<std::int16_t>(code.nodes_.size() - 1)});
  }
  code.root_ = left.take().node;
  if (code.nodes_[static_cast<std::size_t>(code.root_)].left >= 0) code.build_tables();
  return code;
}

void DifferenceCode::build_tables() {
  std::vector<Step> first(std::size_t{1} << kTableBits);
  fill_steps(root_, kTableBits, first);
  // Blocks of steps only for the inner nodes longer codes pass through, in
  // the order they are met; a step's node becomes the block of that node.
  std::vector<std::int16_t> block_of(nodes_.size(), -1);
  std::vector<std::int16_t> block_nodes;
  auto to_block = [&](std::span<Step> steps) {
    for (Step& step : steps) {
      if (step.bits > 0) continue;
      std::int16_t& block = block_of[static_cast<std::size_t>(step.node)];
      if (block < 0) {
        block = static_cast<std::int16_t>(block_nodes.size());
        block_nodes.push_back(step.node);
      }
      step.node = block;
    }
  };
  to_block(first);
  table_.resize(first.size());
  drops_.resize(first.size());
  for (std::size_t bits = 0; bits < table_.size(); ++bits)
    table_[bits] = entry_for(static_cast<std::uint32_t>(bits), first, drops_[bits]);
  constexpr std::size_t kSteps = std::size_t{1} << kStepBits;
  for (std::size_t block = 0; block < block_nodes.size(); ++block) {
    steps_.resize((block + 1) * kSteps);
    std::span<Step> steps = std::span(steps_).subspan(block * kSteps, kSteps);
    fill_steps(block_nodes[block], kStepBits, steps);
    to_block(steps);
  }
}

void DifferenceCode::fill_steps(int node, int width, std::span<Step> out, int depth,
                                std::uint32_t prefix) const {
  const Node& at = nodes_[static_cast<std::size_t>(node)];
  if (at.left < 0) {
    const auto spread = static_cast<std::uint32_t>(width - depth);
    std::fill_n(out.begin() + (prefix << spread), std::size_t{1} << spread,
                Step{static_cast<std::uint8_t>(depth), at.subtrahend, -1});
  } else if (depth == width) {
    out[prefix] = Step{0, 0, static_cast<std::int16_t>(node)};
  } else {
    fill_steps(at.left, width, out, depth + 1, prefix << 1 | 1u);
    fill_steps(at.right, width, out, depth + 1, prefix << 1);
  }
}

DifferenceCode::Entry DifferenceCode::entry_for(std::uint32_t bits, std::span<const Step> first,
                                                std::uint64_t& word) const {
  constexpr std::uint32_t kMask = (1u << kTableBits) - 1;
  Entry entry;
  const Step& head = first[bits];
  if (head.bits == 0) {
    entry.bits = kTableBits;
    entry.node = head.node;
    return entry;
  }
  std::array<std::uint8_t, kCodesPerEntry> drops{};
  std::uint8_t drop = 0;
  while (entry.codes < kCodesPerEntry) {
    // The bits past the table's width read as 0, so a code is whole only
    // when it ends within them.
    const Step& next = first[bits << entry.bits & kMask];
    if (next.bits == 0 || entry.bits + next.bits > kTableBits) break;
    entry.bits = static_cast<std::uint8_t>(entry.bits + next.bits);
    drop = static_cast<std::uint8_t>(drop + next.drop);
    drops[entry.codes++] = drop;
  }
  std::memcpy(&word, drops.data(), sizeof word);
  entry.first_bits = head.bits;
  entry.first_drop = head.drop;
  entry.last_drop = drop;
  return entry;
}

// One line's decoding: the bits, the samples so far and the last of them.
class DifferenceCode::Decoder {
 public:
  Decoder(const DifferenceCode& code, std::span<const std::uint8_t> bits,
          std::span<std::uint8_t> out)
      : code_(code),
        table_(code.table_.data()),
        drops_(code.drops_.data()),
        bits_(bits),
        out_(out),
        sample_(out[0]) {}

  // Decodes samples 2 on; how many samples the line has then.
  std::size_t run() {
    while (done_ < out_.size()) {
      bits_.refill();
      if (bits_.word_ahead() && out_.size() - done_ >= kMostPerRefill && table_run()) continue;
      if (!checked_step()) break;
    }
    return done_;
  }

 private:
  // Lookups of the table's width that fit in the 56 bits of a refill, and
  // the samples they may write.
  static constexpr int kPerRefill = 56 / kTableBits;
  static constexpr std::size_t kMostPerRefill = std::size_t{kPerRefill} * kCodesPerEntry;

  std::uint32_t index() const { return bits_.peek(kTableBits); }

  // kPerRefill lookups with no checks; false at a code longer than the table.
  bool table_run() {
    for (int k = 0; k < kPerRefill; ++k) {
      const std::uint32_t at = index();
      const Entry& e = table_[at];
      if (e.codes == 0) return false;
      bits_.skip(e.bits);
      put_all(e, drops_[at]);
    }
    return true;
  }

  // Every code of the entry at once: all kCodesPerEntry bytes are written and
  // those past its codes are written over later.
  void put_all(const Entry& e, std::uint64_t drops) {
    EightSamples lanes{};
    std::memcpy(&lanes, &drops, sizeof lanes);
    const EightSamples samples = sample_ - lanes;
    std::memcpy(out_.data() + done_, &samples, sizeof samples);
    done_ += e.codes;
    sample_ = static_cast<std::uint8_t>(sample_ - e.last_drop);
  }

  void put(std::uint8_t drop) {
    out_[done_++] = sample_ = static_cast<std::uint8_t>(sample_ - drop);
  }

  // One lookup with every check, near the end of the record or the line;
  // false when the record runs out of bits.
  bool checked_step() {
    const std::uint32_t at = index();
    const Entry& e = table_[at];
    if (e.codes == 0) return long_code(e.node);
    if (e.bits <= bits_.count() && out_.size() - done_ >= kCodesPerEntry) {
      bits_.skip(e.bits);
      put_all(e, drops_[at]);
      return true;
    }
    if (e.first_bits > bits_.count()) return false;
    bits_.skip(e.first_bits);
    put(e.first_drop);
    return true;
  }

  // A code longer than the table, from the block of steps of the inner node
  // its first bits reach.
  bool long_code(int block) {
    if (kTableBits > bits_.count()) return false;
    bits_.skip(kTableBits);
    for (;;) {
      if (bits_.count() < kStepBits) bits_.refill();
      const Step& s =
          code_.steps_[static_cast<std::size_t>(block) << kStepBits | bits_.peek(kStepBits)];
      if (s.bits > 0) {
        if (s.bits > bits_.count()) return false;
        bits_.skip(s.bits);
        put(s.drop);
        return true;
      }
      if (kStepBits > bits_.count()) return false;
      bits_.skip(kStepBits);
      block = s.node;
    }
  }

  const DifferenceCode& code_;
  // Held here: the samples written might alias the code's vectors.
  const Entry* table_;
  const std::uint64_t* drops_;
  BitReader bits_;
  std::span<std::uint8_t> out_;
  std::uint8_t sample_;
  std::size_t done_ = 1;
};

std::size_t DifferenceCode::decode_line(std::span<const std::uint8_t> record,
                                        std::span<std::uint8_t> out) const {
  const std::size_t done = decode_samples(record, out);
  std::fill(out.begin() + static_cast<std::ptrdiff_t>(done), out.end(), std::uint8_t{0});
  return done;
}

std::size_t DifferenceCode::decode_samples(std::span<const std::uint8_t> record,
                                           std::span<std::uint8_t> out) const {
  if (out.empty() || record.empty() || empty()) return 0;
  out[0] = record[0];
  const Node& root = nodes_[static_cast<std::size_t>(root_)];
  if (root.left >= 0) return Decoder(*this, record.subspan(1), out).run();
  // One code in use, of no bits: every difference is the same.
  for (std::size_t done = 1; done < out.size(); ++done)
    out[done] = static_cast<std::uint8_t>(out[done - 1] - root.subtrahend);
  return out.size();
}

}  // namespace vx
