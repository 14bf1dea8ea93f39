#pragma once
// Blocks for whole images, the refresh copy of the screen and the image buffers.
// On Linux every block lives in ordinary memory and is reported as extended memory.

#include <cstddef>
#include <cstdint>
#include <map>
#include <span>
#include <vector>

namespace vx {

enum class StoreKind : std::int16_t { kNone = -3, kDiskFile = 1, kExtended = 2, kExpanded = 3 };

struct StoreBlock {
  int handle = 0;
  StoreKind kind = StoreKind::kNone;
  [[nodiscard]] bool held() const { return kind == StoreKind::kExtended || kind == StoreKind::kExpanded; }
};

class MemoryStore {
 public:
  // Fails (kind kNone) only when the memory cannot be had.
  [[nodiscard]] StoreBlock allocate(std::uint64_t size);
  // 0 on success, 1 when the block is unknown or the range lies outside it.
  [[nodiscard]] int write(const StoreBlock& block, std::uint64_t offset, std::span<const std::uint8_t> bytes);
  [[nodiscard]] int read(const StoreBlock& block, std::uint64_t offset, std::span<std::uint8_t> bytes) const;
  // Direct view of a whole block, for readers that want lines without copying.
  [[nodiscard]] std::span<const std::uint8_t> view(const StoreBlock& block) const;
  void free(StoreBlock& block);
  [[nodiscard]] std::size_t blocks_held() const { return blocks_.size(); }

 private:
  std::map<int, std::vector<std::uint8_t>> blocks_;
  int next_handle_ = 1;
};

}  // namespace vx
