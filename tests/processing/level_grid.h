#pragma once
// A small grid of levels standing in for the operation area, with a stop
// request after a chosen number of output rows.

#include <cstdint>
#include <span>
#include <vector>

#include "processing/area_lines.h"

namespace vx::testing {

using Rows = std::vector<std::vector<int>>;

// Rows and levels by int position, as the tests count them.
inline std::vector<int>& row_of(Rows& rows, int r) { return rows[static_cast<std::size_t>(r)]; }
inline const std::vector<int>& row_of(const Rows& rows, int r) {
  return rows[static_cast<std::size_t>(r)];
}
inline int& cell(Rows& rows, int r, int s) { return row_of(rows, r)[static_cast<std::size_t>(s)]; }
inline int cell(const Rows& rows, int r, int s) {
  return row_of(rows, r)[static_cast<std::size_t>(s)];
}

class LevelGrid : public AreaLines {
 public:
  LevelGrid(Rows rows) : rows_(std::move(rows)) {}
  // Fills rows x samples from f(row, sample).
  template <typename F>
  static LevelGrid of(int rows, int samples, F f) {
    Rows grid(static_cast<std::size_t>(rows));
    for (int r = 0; r < rows; ++r)
      for (int s = 0; s < samples; ++s) grid[static_cast<std::size_t>(r)].push_back(f(r, s));
    return LevelGrid(std::move(grid));
  }

  void read(int row, std::span<std::uint8_t> levels) override {
    ++reads;
    const auto& r = rows_.at(static_cast<std::size_t>(row));
    for (std::size_t i = 0; i < levels.size(); ++i) levels[i] = static_cast<std::uint8_t>(r.at(i));
  }
  void write(int row, std::span<const std::uint8_t> levels) override {
    ++writes;
    auto& r = rows_.at(static_cast<std::size_t>(row));
    for (std::size_t i = 0; i < levels.size(); ++i) r.at(i) = levels[i];
  }
  bool stop_requested() override { return polls++ == stop_at_poll; }

  [[nodiscard]] const Rows& rows() const { return rows_; }
  [[nodiscard]] int height() const { return static_cast<int>(rows_.size()); }
  [[nodiscard]] int width() const { return rows_.empty() ? 0 : static_cast<int>(rows_[0].size()); }

  int stop_at_poll = -1;  // the poll that answers yes (0 is the first)
  int polls = 0;
  int reads = 0;
  int writes = 0;

 private:
  Rows rows_;
};

}  // namespace vx::testing
