#pragma once
// A copy of an image's lines, each filled from where the image comes from the
// first time it is read: lines never read are never fetched nor held, and a
// line once filled stays as it was read. A read lease on the image's file
// makes the copy whole before anyone may change or cut short the file.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>

#include "platform/read_lease.h"

namespace vx {

class LineFilledCopy {
 public:
  // Puts line (from 1) into bytes, one line long; a message when it cannot.
  using FillLine = std::function<std::string(std::int32_t line, std::span<std::uint8_t> bytes)>;

  // copy holds lines of line_bytes each, none filled yet.
  LineFilledCopy(std::span<std::uint8_t> copy, std::int32_t lines, std::size_t line_bytes,
                 FillLine fill);
  LineFilledCopy(const LineFilledCopy&) = delete;
  LineFilledCopy& operator=(const LineFilledCopy&) = delete;
  ~LineFilledCopy() = default;

  // Holds the file behind descriptor back from writers until every line is
  // filled; false when no lease can be had on it.
  [[nodiscard]] bool guard_file(int descriptor);
  // Empty once the line is in the copy; the fill's message when it is not.
  [[nodiscard]] std::string fill(std::int32_t line);
  // Fills every line still missing; the first message, if any.
  std::string fill_all();

 private:
  [[nodiscard]] std::string fill_held(std::int32_t line);

  std::span<std::uint8_t> copy_;
  std::int32_t lines_;
  std::size_t line_bytes_;
  FillLine fill_line_;
  std::unique_ptr<std::atomic<bool>[]> filled_;
  std::mutex filling_;
  // Last, so that its watcher has ended before anything it fills goes.
  std::optional<ReadLease> lease_;
};

}  // namespace vx
