#pragma once
// Blocks for whole images, the refresh copy of the screen and the image buffers.
// On Linux every block lives in ordinary memory and is reported as extended memory.

#include <cstddef>
#include <cstdint>
#include <map>
#include <span>

namespace vx {

enum class StoreKind : std::int16_t { kNone = -3, kDiskFile = 1, kExtended = 2, kExpanded = 3 };

struct StoreBlock {
  int handle = 0;
  StoreKind kind = StoreKind::kNone;
  [[nodiscard]] bool held() const {
    return kind == StoreKind::kExtended || kind == StoreKind::kExpanded;
  }
};

// How a block's bytes will be written: all of them soon (huge pages serve
// that best), or here and there as they are wanted (small pages, so that what
// is never written is never there).
enum class BlockFill : std::int8_t { kWhole, kInPlaces };

class MemoryStore {
 public:
  // Fails (kind kNone) only when the memory cannot be had.
  [[nodiscard]] StoreBlock allocate(std::uint64_t size, BlockFill fill = BlockFill::kWhole);
  // 0 on success, 1 when the block is unknown or the range lies outside it.
  [[nodiscard]] int write(const StoreBlock& block, std::uint64_t offset,
                          std::span<const std::uint8_t> bytes);
  [[nodiscard]] int read(const StoreBlock& block, std::uint64_t offset,
                         std::span<std::uint8_t> bytes) const;
  // Direct view of a whole block, for readers that want lines without copying.
  [[nodiscard]] std::span<const std::uint8_t> view(const StoreBlock& block) const;
  // The same for filling a block straight from a file.
  [[nodiscard]] std::span<std::uint8_t> writable_view(const StoreBlock& block);
  void free(StoreBlock& block);
  [[nodiscard]] std::size_t blocks_held() const { return blocks_.size(); }

 private:
  // Zeroed memory that costs nothing until written: large blocks are mapped
  // pages (huge pages where the system gives them, as whole images fill them).
  class Bytes {
   public:
    Bytes(std::size_t size, BlockFill fill);
    Bytes(Bytes&& other) noexcept;
    Bytes& operator=(Bytes&&) = delete;
    Bytes(const Bytes&) = delete;
    Bytes& operator=(const Bytes&) = delete;
    ~Bytes();
    [[nodiscard]] bool held() const { return data_ != nullptr; }
    [[nodiscard]] std::span<std::uint8_t> span() const { return {data_, size_}; }

   private:
    std::uint8_t* data_ = nullptr;
    std::size_t size_ = 0;
    std::size_t mapped_ = 0;  // bytes mapped, 0 when the block came from calloc
  };
  std::map<int, Bytes> blocks_;
  int next_handle_ = 1;
};

}  // namespace vx
