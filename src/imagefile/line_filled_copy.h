#pragma once
// A copy of an image's lines, filled from where the image comes from only as
// far as it must be: lines that cost work to make are kept once read; lines
// that a file gives again as they were are read from it each time, and all
// kept only when the file is about to change: a read lease on the file holds
// back whoever opens it to write or cut it short until the copy is whole.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/read_lease.h"

namespace vx {

class LineFilledCopy {
 public:
  // Puts line (from 1) into bytes, one line long; a message when it cannot.
  using FillLine = std::function<std::string(std::int32_t line, std::span<std::uint8_t> bytes)>;

  // Puts the lines from first on into bytes, whole lines, in one go; false
  // when it cannot, and each line is then filled alone.
  using FillRun = std::function<bool(std::int32_t first, std::span<std::uint8_t> bytes)>;

  enum class Keep : std::int8_t { kLinesRead, kAllBeforeAChange };

  // copy holds lines of line_bytes each, none filled yet; fill_run, when
  // given, fills the missing lines a run at a time when all are wanted.
  LineFilledCopy(std::span<std::uint8_t> copy, std::int32_t lines, std::size_t line_bytes,
                 FillLine fill, Keep keep, FillRun fill_run = {});
  LineFilledCopy(const LineFilledCopy&) = delete;
  LineFilledCopy& operator=(const LineFilledCopy&) = delete;
  ~LineFilledCopy() = default;

  // Holds the file behind descriptor back from writers until every line is
  // filled; false when no lease can be had on it.
  [[nodiscard]] bool guard_file(int descriptor);
  // The bytes of line (from 1), good until the next call; the fill's message
  // when the line cannot be had.
  [[nodiscard]] std::string line(std::int32_t line, std::span<const std::uint8_t>& bytes);
  // Fills every line still missing; the first message, if any.
  std::string fill_all();

 private:
  [[nodiscard]] std::string fill_held(std::int32_t line);
  void fill_missing_runs();

  std::span<std::uint8_t> copy_;
  std::int32_t lines_;
  std::size_t line_bytes_;
  FillLine fill_line_;
  FillRun fill_run_;
  Keep keep_;
  std::vector<std::uint8_t> passing_;  // a line read and not kept
  std::unique_ptr<std::atomic<bool>[]> filled_;
  std::mutex filling_;
  // Last, so that its watcher has ended before anything it fills goes.
  std::optional<ReadLease> lease_;
};

}  // namespace vx
