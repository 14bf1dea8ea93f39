#pragma once
// How many bytes a gzip file inflates to, found by following its deflate codes
// without producing the bytes: the lengths of literals and copies are added
// up and nothing is copied, so a small file that inflates to gigabytes is
// measured in a moment and in a few kilobytes of memory.

#include <cstdint>
#include <cstdio>
#include <optional>

namespace vx {

// Counts the bytes the gzip members of `compressed` (read from its start)
// inflate to, stopping as soon as the count passes `bound`, and returns the
// count. Empty when the stream cannot be followed to its end: damaged, cut
// short, or a member whose trailer does not give the length counted.
[[nodiscard]] std::optional<std::uint64_t> count_gzip_output(std::FILE* compressed,
                                                             std::uint64_t bound);

}  // namespace vx
