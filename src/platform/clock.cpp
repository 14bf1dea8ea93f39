/*
 * Reads the steady clock in whole microseconds; only the difference between two readings has
 * meaning.
 */
#include "platform/clock.h"

#include <chrono>

namespace vx {

std::int64_t monotonic_clock_us() {
  auto now = std::chrono::steady_clock::now().time_since_epoch();
  return std::chrono::duration_cast<std::chrono::microseconds>(now).count();
}

}  // namespace vx
