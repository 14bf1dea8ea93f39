#include "platform/usable_memory.h"

#include <unistd.h>

#include <algorithm>
#include <fstream>

namespace vx {
namespace {

constexpr std::uint64_t kUnknownMemory = std::uint64_t{1} << 32;

// The limit a control group file holds; none for "max" or an unreadable file.
std::uint64_t group_limit(const char* path) {
  std::ifstream in(path);
  std::uint64_t limit = 0;
  if (!(in >> limit) || limit == 0) return UINT64_MAX;
  return limit;
}

}  // namespace

std::uint64_t usable_memory_bytes() {
  long pages = ::sysconf(_SC_PHYS_PAGES);
  long page_bytes = ::sysconf(_SC_PAGESIZE);
  std::uint64_t physical = pages > 0 && page_bytes > 0 ? static_cast<std::uint64_t>(pages) *
                                                             static_cast<std::uint64_t>(page_bytes)
                                                       : kUnknownMemory;
  // The second form is that of the older control groups.
  return std::min({physical, group_limit("/sys/fs/cgroup/memory.max"),
                   group_limit("/sys/fs/cgroup/memory/memory.limit_in_bytes")});
}

}  // namespace vx
