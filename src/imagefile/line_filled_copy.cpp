/*
 * Hands out lines from a copy that fills up gradually, and can complete that copy at once. Readers
 * go through line(), which tries the line's flag before taking the mutex; the lease set up by
 * guard_file() calls fill_all(). A flag turns true only after its bytes are in place, and its
 * release store pairs with the acquire load in line().
 */
#include "imagefile/line_filled_copy.h"

#include <utility>

namespace vx {

LineFilledCopy::LineFilledCopy(std::span<std::uint8_t> copy, std::int32_t lines,
                               std::size_t line_bytes, FillLine fill, Keep keep, FillRun fill_run)
    : copy_(copy),
      lines_(lines),
      line_bytes_(line_bytes),
      fill_line_(std::move(fill)),
      fill_run_(std::move(fill_run)),
      keep_(keep),
      filled_(std::make_unique<std::atomic<bool>[]>(static_cast<std::size_t>(lines))) {}

bool LineFilledCopy::guard_file(int descriptor) {
  lease_.emplace(descriptor, [this] { fill_all(); });
  if (lease_->held()) return true;
  lease_.reset();
  return false;
}

std::string LineFilledCopy::line(std::int32_t line, std::span<const std::uint8_t>& bytes) {
  if (line < 1 || line > lines_) return "Line off image";
  const auto index = static_cast<std::size_t>(line - 1);
  const std::span<const std::uint8_t> kept = copy_.subspan(index * line_bytes_, line_bytes_);
  // Set before the outcome is known, so the bytes count only when the message is empty.
  bytes = kept;
  // A filled line never changes again, so it is read without the lock.
  if (filled_[index].load(std::memory_order_acquire)) return {};
  // Held while the file is read, so that the lease is not given up meanwhile.
  std::lock_guard lock(filling_);
  // The flag is tested again because fill_all() may have filled the line while this call waited
  // for the lock.
  if (keep_ == Keep::kLinesRead || filled_[index].load(std::memory_order_relaxed))
    return fill_held(line);
  passing_.resize(line_bytes_);
  bytes = passing_;
  return fill_line_(line, passing_);
}

std::string LineFilledCopy::fill_all() {
  std::lock_guard lock(filling_);
  // Lines of a run that failed stay missing, and the loop below tries them singly.
  if (fill_run_) fill_missing_runs();
  std::string first_message;
  for (std::int32_t line = 1; line <= lines_; ++line) {
    // Goes on after a failure, so one bad line does not keep later ones from being filled.
    std::string message = fill_held(line);
    if (first_message.empty()) first_message = std::move(message);
  }
  return first_message;
}

void LineFilledCopy::fill_missing_runs() {
  auto missing = [this](std::int32_t line) {
    return !filled_[static_cast<std::size_t>(line - 1)].load(std::memory_order_relaxed);
  };
  for (std::int32_t first = 1; first <= lines_;) {
    if (!missing(first)) {
      ++first;
      continue;
    }
    std::int32_t end = first + 1;
    while (end <= lines_ && missing(end)) ++end;
    // With 100-byte lines, first 3 and end 6 give 300 bytes from offset 200.
    const std::span<std::uint8_t> run =
        copy_.subspan(static_cast<std::size_t>(first - 1) * line_bytes_,
                      static_cast<std::size_t>(end - first) * line_bytes_);
    if (fill_run_(first, run))
      for (std::int32_t line = first; line < end; ++line)
        filled_[static_cast<std::size_t>(line - 1)].store(true, std::memory_order_release);
    first = end;
  }
}

std::string LineFilledCopy::fill_held(std::int32_t line) {
  std::atomic<bool>& filled = filled_[static_cast<std::size_t>(line - 1)];
  if (filled.load(std::memory_order_relaxed)) return {};
  std::string message = fill_line_(
      line, copy_.subspan(static_cast<std::size_t>(line - 1) * line_bytes_, line_bytes_));
  // A failed line stays unmarked, so a later call tries it again.
  if (message.empty()) filled.store(true, std::memory_order_release);
  return message;
}

}  // namespace vx
