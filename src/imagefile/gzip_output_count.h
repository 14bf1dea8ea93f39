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
// short, or a member whose trailer does not give the length counted. With a
// least ratio, empty too once the first 64 KiB of the file have inflated to
// less than that many times their size: ordinary data, quicker inflated than
// counted.
[[nodiscard]] std::optional<std::uint64_t> count_gzip_output(std::FILE* compressed,
                                                             std::uint64_t bound,
                                                             std::uint64_t least_ratio = 0);

}  // namespace vx
