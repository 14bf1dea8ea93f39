/*
 * Runs square-window filters over an area in place while holding only K of its rows. filter_area
 * builds a Ring, which loads rows, passes the window to filter_row and writes each result back
 * before it reads the next row. The mean, edge, Laplacian and unsharp cases share sum_filter,
 * which slides a running sum along the row; the median sorts columns instead. Writing in place
 * works because the rows still needed stay unfiltered in the ring.
 */
#include "processing/neighbourhood_filter.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "processing/cyclic_shift.h"

namespace vx {

namespace {

using Row = const std::uint8_t*;

// Sums of each sample's column over the window rows.
void column_sums(std::span<const Row> window, std::size_t samples, std::uint16_t* sums) {
  // 16 bits are enough: seven rows of 255 add up to 1785.
  std::fill(sums, sums + samples, std::uint16_t{0});
  for (Row row : window)
    for (std::size_t x = 0; x < samples; ++x)
      sums[x] = static_cast<std::uint16_t>(sums[x] + row[x]);
}

// out[x] = formula(centre, window sum) for every computed sample.
template <typename Formula>
void sum_filter(std::span<const Row> window, std::span<std::uint8_t> out, Formula formula) {
  const std::size_t k = window.size();
  const std::size_t h = k / 2;
  const std::size_t samples = out.size();
  // A row narrower than the window has no computed sample, so `out` keeps what the caller put
  // there.
  if (samples < k) return;
  std::vector<std::uint16_t> sums(samples);
  column_sums(window, samples, sums.data());
  Row centre = window[h];
  int sum = 0;
  for (std::size_t x = 0; x < k; ++x) sum += sums[x];
  // Each step adds the column entering on the right and drops the one leaving on the left, so the
  // cost per sample does not grow with K. With K = 3 and 10 samples, x runs from 1 to 8.
  for (std::size_t x = h;; ++x) {
    out[x] = formula(centre[x], sum);
    if (x + h + 1 >= samples) break;
    sum += sums[x + h + 1] - sums[x - h];
  }
}

std::uint8_t narrow(int v) { return static_cast<std::uint8_t>(v); }

struct Sorted3 {
  std::uint8_t low, mid, high;
};

Sorted3 sort3(std::uint8_t a, std::uint8_t b, std::uint8_t c) {
  const std::uint8_t lo = std::min(a, b), hi = std::max(a, b);
  // For 7, 3, 5: lo is 3 and hi is 7, so mid is max(3, min(7, 5)) = 5.
  return {std::min(lo, c), std::max(lo, std::min(hi, c)), std::max(hi, c)};
}

std::uint8_t median3(std::uint8_t a, std::uint8_t b, std::uint8_t c) { return sort3(a, b, c).mid; }

// The median of nine: with every column sorted, it is the median of the
// largest low, the median middle and the smallest high.
void median_filter(std::span<const Row> window, std::span<std::uint8_t> out) {
  const std::size_t samples = out.size();
  if (samples < 3) return;
  std::vector<Sorted3> columns(samples);
  for (std::size_t x = 0; x < samples; ++x)
    columns[x] = sort3(window[0][x], window[1][x], window[2][x]);
  for (std::size_t x = 1; x + 1 < samples; ++x) {
    const Sorted3& a = columns[x - 1];
    const Sorted3& b = columns[x];
    const Sorted3& c = columns[x + 1];
    // Columns 1 2 9, 3 4 5 and 6 7 8 give 6, 4 and 5 here, whose median is 5, as for all nine.
    out[x] = median3(std::max({a.low, b.low, c.low}), median3(a.mid, b.mid, c.mid),
                     std::min({a.high, b.high, c.high}));
  }
}

// On a flat patch of level c the window sum is 9c, so a gain of 10 gives c back and a gain of 9
// gives 0.
template <int Gain, bool Bright>
void edge_filter(std::span<const Row> window, std::span<std::uint8_t> out, int colours) {
  const int top = colours - 1;
  sum_filter(window, out, [=](std::uint8_t c, int s9) {
    const int v = Gain * c - s9;
    if (Bright) {
      // Taken as an unsigned 16-bit number, a negative result is large.
      const auto u = static_cast<std::uint16_t>(v);
      // A result of -1 has become 65535 and so ends at the top level, like one that is too large.
      return u >= colours ? narrow(top) : narrow(u);
    }
    return v < 0 || v >= colours ? c : narrow(v);
  });
}

}  // namespace

int kernel_size(Neighbourhood filter) {
  switch (filter) {
    case Neighbourhood::kMean5:
    case Neighbourhood::kUnsharp:
      return 5;
    case Neighbourhood::kMean7:
      return 7;
    default:
      return 3;
  }
}

void filter_row(Neighbourhood filter, std::span<const std::uint8_t* const> window,
                std::span<std::uint8_t> out, int colours) {
  const int top = colours - 1;
  auto mean = [](int area) {
    // Adding half the area rounds to nearest: a sum of 40 over 9 gives 4, a sum of 41 gives 5.
    return [area](std::uint8_t, int sum) { return narrow((sum + area / 2) / area); };
  };
  switch (filter) {
    case Neighbourhood::kMean3:
      return sum_filter(window, out, mean(9));
    case Neighbourhood::kMean5:
      return sum_filter(window, out, mean(25));
    case Neighbourhood::kMean7:
      return sum_filter(window, out, mean(49));
    case Neighbourhood::kEdge:
      return edge_filter<10, false>(window, out, colours);
    case Neighbourhood::kEdgeBright:
      return edge_filter<10, true>(window, out, colours);
    case Neighbourhood::kEdgeNine:
      return edge_filter<9, false>(window, out, colours);
    case Neighbourhood::kEdgeNineBright:
      return edge_filter<9, true>(window, out, colours);
    case Neighbourhood::kLaplacian:
      return sum_filter(window, out, [top](std::uint8_t c, int s9) {
        return narrow(std::clamp(9 * c - s9, 0, top));
      });
    case Neighbourhood::kLaplacianWrapped:
      return sum_filter(window, out,
                        [](std::uint8_t c, int s9) { return narrow((9 * c - s9) & 0xFF); });
    case Neighbourhood::kMedian:
      return median_filter(window, out);
    case Neighbourhood::kUnsharp:
      // Adding 12 rounds the mean of 25. A centre of 100 with a sum of 2000 has mean 80 and gives
      // 300 - 160 = 140.
      return sum_filter(window, out, [top](std::uint8_t c, int s25) {
        return narrow(std::clamp(3 * c - 2 * ((s25 + 12) / 25), 0, top));
      });
  }
}

namespace {

// Row r lives in slot r % K; the extra slot K holds the output row and doubles as scratch space
// while a slanted row is loaded. rows_ is sized from k_ and width_, so it must stay declared after
// them.
class Ring {
 public:
  Ring(AreaLines& area, const FilterRun& run)
      : area_(area),
        run_(run),
        k_(kernel_size(run.filter)),
        width_(static_cast<std::size_t>(run.samples)),
        rows_(static_cast<std::size_t>(k_ + 1) * width_) {}

  bool run() {
    // Fills the whole window without checking, so the area needs at least K rows; filter_area sees
    // to that.
    for (int t = 0; t < k_; ++t) load(t, t);
    const int h = k_ / 2;
    for (int k = h; k < run_.rows - h; ++k) {
      if (area_.stop_requested()) return false;
      write_output(k);
      // The new row takes the slot of row k - h, which no later window needs. With K = 3, row 3
      // replaces row 0 once row 1 is written.
      if (k + h + 1 < run_.rows) load(k + h + 1, (k + h + 1) % k_);
    }
    return true;
  }

 private:
  std::span<std::uint8_t> slot(int index) {
    return {rows_.data() + static_cast<std::size_t>(index) * width_, width_};
  }
  std::span<std::uint8_t> output() { return slot(k_); }

  void load(int row, int index) {
    if (run_.slant == 0) {
      area_.read(row, slot(index));
      return;
    }
    // Borrowing the output slot is possible because the previous output row has already been
    // written to the area.
    std::span<std::uint8_t> scratch = output();
    area_.read(row, scratch);
    shift_cyclic(scratch, slot(index), static_cast<long long>(run_.slant) * row);
  }

  void write_output(int k) {
    const int h = k_ / 2;
    std::vector<const std::uint8_t*> window(static_cast<std::size_t>(k_));
    // Puts the slots back in top-to-bottom order: with K = 3 and k = 5, rows 4, 5, 6 come from
    // slots 1, 2, 0.
    for (int j = 0; j < k_; ++j)
      window[static_cast<std::size_t>(j)] = slot((k - h + j) % k_).data();
    std::span<std::uint8_t> out = output();
    // The filters skip K / 2 samples at either end, so the unfiltered centre row is laid down
    // first to supply them.
    std::memcpy(out.data(), window[static_cast<std::size_t>(h)], width_);
    filter_row(run_.filter, window, out, run_.colours);
    if (run_.slant != 0) {
      std::vector<std::uint8_t> back(width_);
      shift_cyclic(out, back, -static_cast<long long>(run_.slant) * k);
      area_.write(k, back);
      return;
    }
    area_.write(k, out);
  }

  AreaLines& area_;
  const FilterRun& run_;
  int k_ = 3;
  std::size_t width_ = 0;
  std::vector<std::uint8_t> rows_;  // k_ window rows, then the output row
};

}  // namespace

bool filter_area(AreaLines& area, const FilterRun& run) {
  // Too small an area counts as finished, not stopped, and is left as it was.
  if (run.samples <= 0 || run.rows < kernel_size(run.filter)) return true;
  return Ring(area, run).run();
}

}  // namespace vx
