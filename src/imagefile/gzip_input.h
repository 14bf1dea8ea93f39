#pragma once
// Files compressed with gzip are read as the file they hold: the stream is
// inflated into an anonymous file in memory, which then stands in for it.

#include <cstdint>
#include <cstdio>
#include <span>
#include <string>
#include <string_view>

#include "platform/owned_file.h"

namespace vx {

[[nodiscard]] bool starts_with_gzip_signature(std::span<const std::uint8_t> bytes);

// The most a compressed file may hold: a quarter of the memory this process
// can have, as the bytes are held in memory and an 8-bit image is copied
// there once more.
[[nodiscard]] std::uint64_t gzip_output_limit();

struct GunzipResult {
  OwnedFile file;                    // the uncompressed bytes, positioned at the start
  std::string message;               // empty on success
  std::uint64_t inflated_bytes = 0;  // produced before the answer
};

// Inflates every member of the gzip stream in `compressed` (read from its
// start) up to `limit` bytes; name is the file's name for the messages. A
// file whose codes already add up to more than the limit is refused without
// inflating it.
[[nodiscard]] GunzipResult gunzip_to_memory(std::FILE* compressed, std::string_view name,
                                            std::uint64_t limit);

// Opens the file for reading as it stands, or, when it begins with the gzip
// signature, as the file it holds.
[[nodiscard]] GunzipResult open_maybe_compressed(const std::string& linux_path,
                                                 std::string_view name);

}  // namespace vx
