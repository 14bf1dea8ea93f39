#pragma once
// The Huffman code of first differences that compressed archive images use:
// each line is its first sample as a byte, then one code per later sample
// giving the difference from the sample before it, bits most significant
// first, a 1 to the left child and a 0 to the right.
//
// The code tree follows from the image's encoding histogram alone, so its tie
// rules decide every code and are kept exactly: see build_difference_code.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace vx {

// Frequencies of the codes: entry i counts the difference value i + 1, a
// sample being the previous one minus that value, modulo 256.
inline constexpr std::size_t kDifferenceCodes = 511;
using DifferenceHistogram = std::array<std::uint32_t, kDifferenceCodes>;

class DifferenceCode {
 public:
  // Bits looked up at once: up to kCodesPerEntry whole codes within them;
  // codes longer than this go on kStepBits bits a lookup.
  static constexpr int kTableBits = 11;
  static constexpr int kCodesPerEntry = 8;
  static constexpr int kStepBits = 4;

  // No code at all: every frequency is 0.
  [[nodiscard]] bool empty() const { return nodes_.empty(); }
  // Decodes one line record into out (every sample of the line: image, then
  // suffix). Gives how many samples came out; the rest of out is 0 when the
  // record runs out of bits first.
  std::size_t decode_line(std::span<const std::uint8_t> record, std::span<std::uint8_t> out) const;

 private:
  friend DifferenceCode build_difference_code(const DifferenceHistogram& histogram);
  class Decoder;

  // A tree node: inner nodes have two children, leaves a difference value.
  struct Node {
    std::int16_t left = -1;  // -1 at a leaf
    std::int16_t right = -1;
    std::uint8_t subtrahend = 0;  // at a leaf: value modulo 256
  };
  // What kTableBits bits starting with a code give: the whole codes within
  // them, or, when the first code is longer, the steps of the inner node
  // reached.
  struct Entry {
    std::uint8_t codes = 0;       // 0: the first code is longer
    std::uint8_t bits = 0;        // taken by those codes
    std::uint8_t first_bits = 0;  // of the first code alone
    std::uint8_t first_drop = 0;
    std::uint8_t last_drop = 0;
    std::int16_t node = -1;
  };

  // What kStepBits bits give from an inner node: the rest of a code, or,
  // when the code is longer still, the inner node reached (its block of
  // steps once the tables are built).
  struct Step {
    std::uint8_t bits = 0;  // 0: the code is longer
    std::uint8_t drop = 0;
    std::int16_t node = -1;
  };

  void build_tables();
  // What each value of width bits gives from node, into out's 2^width steps;
  // depth bits of the value, prefix, are already taken.
  void fill_steps(int node, int width, std::span<Step> out, int depth = 0,
                  std::uint32_t prefix = 0) const;
  // The table entry of bits, from the first code of each value of them.
  [[nodiscard]] Entry entry_for(std::uint32_t bits, std::span<const Step> first,
                                std::uint64_t& drops) const;
  // The decoding proper: how many samples came out.
  std::size_t decode_samples(std::span<const std::uint8_t> record,
                             std::span<std::uint8_t> out) const;

  std::vector<Node> nodes_;
  int root_ = -1;
  std::vector<Entry> table_;
  // Beside each entry: byte c is subtracted from the sample before the codes
  // to give code c's sample; bytes past the codes are 0. One word, so all are
  // written at once; apart from the entries, which alone set the pace.
  std::vector<std::uint64_t> drops_;
  // Blocks of 2^kStepBits steps, one for each inner node that codes longer
  // than the table pass through.
  std::vector<Step> steps_;
};

// The tree of the encoding histogram: leaves in value order, a stable
// insertion sort by ascending frequency, leaves of frequency 0 dropped; then
// the first two entries a and b are joined under a node whose right child is
// a and left child b, which takes b's place, and the list is sorted again, so
// a joined node goes ahead of entries of equal frequency.
[[nodiscard]] DifferenceCode build_difference_code(const DifferenceHistogram& histogram);

}  // namespace vx
