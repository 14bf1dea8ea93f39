/*
 * Hands out zeroed blocks of bytes under integer handles. Allocation takes small blocks from
 * calloc and those of 2 MiB or more from an anonymous mapping, then files the owner in a map;
 * reading, writing and viewing look the handle up there, and freeing erases the entry, whose
 * destructor returns the memory. A span from a view points into the block itself, so it must not
 * be used after the block is freed.
 */
#include "support/memory_store.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace vx {

namespace {

constexpr std::size_t kHugePage = std::size_t{2} << 20;

}  // namespace

MemoryStore::Bytes::Bytes(std::size_t size, BlockFill fill) : size_(size) {
  if (size < kHugePage) {
    // One byte at least, so that an empty block is still a held one.
    data_ = static_cast<std::uint8_t*>(std::calloc(std::max<std::size_t>(size, 1), 1));
    return;
  }
  // Adding a huge page to such a size would wrap; data_ stays null, so held() reports the failure.
  if (size > SIZE_MAX - kHugePage) return;
  // The extra huge page leaves room for an aligned start with size bytes after it, wherever the
  // mapping lands.
  mapped_ = size + kHugePage;
  void* map = ::mmap(nullptr, mapped_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (map == MAP_FAILED) {
    mapped_ = 0;
    return;
  }
  // The block starts on a huge-page boundary; the pages around it go back.
  constexpr std::size_t kPage = 4096;
  auto start = reinterpret_cast<std::uintptr_t>(map);
  // Rounds up to 2 MiB: a start of 0x201000 gives 0x400000, with a head of 0x1ff000 to unmap.
  std::uintptr_t aligned = (start + kHugePage - 1) & ~(kHugePage - 1);
  std::size_t kept = (size + kPage - 1) / kPage * kPage;
  std::size_t head = aligned - start;
  if (head > 0) ::munmap(map, head);
  if (mapped_ > head + kept)
    ::munmap(reinterpret_cast<void*>(aligned + kept), mapped_ - head - kept);
  // From here on it is the length the destructor must unmap, counted from the aligned start.
  mapped_ = kept;
  data_ = reinterpret_cast<std::uint8_t*>(aligned);
  ::madvise(data_, size, fill == BlockFill::kWhole ? MADV_HUGEPAGE : MADV_NOHUGEPAGE);
}

// Clearing the source keeps its destructor from releasing memory that now belongs to the new
// object.
MemoryStore::Bytes::Bytes(Bytes&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)),
      size_(std::exchange(other.size_, 0)),
      mapped_(std::exchange(other.mapped_, 0)) {}

MemoryStore::Bytes::~Bytes() {
  if (data_ == nullptr) return;
  if (mapped_ > 0) {
    ::munmap(data_, mapped_);
  } else {
    std::free(data_);
  }
}

StoreBlock MemoryStore::allocate(std::uint64_t size, BlockFill fill) {
  if (size > SIZE_MAX) return {};
  Bytes bytes(static_cast<std::size_t>(size), fill);
  if (!bytes.held()) return {};
  int handle = next_handle_++;
  blocks_.emplace(handle, std::move(bytes));
  return {handle, StoreKind::kExtended};
}

int MemoryStore::write(const StoreBlock& block, std::uint64_t offset,
                       std::span<const std::uint8_t> bytes) {
  if (!block.held()) return 0;
  auto found = blocks_.find(block.handle);
  if (found == blocks_.end()) return 1;
  std::span<std::uint8_t> data = found->second.span();
  // Subtracting after the first check avoids offset + size, which could wrap and pass.
  if (offset > data.size() || bytes.size() > data.size() - offset) return 1;
  std::copy(bytes.begin(), bytes.end(), data.begin() + static_cast<std::ptrdiff_t>(offset));
  return 0;
}

int MemoryStore::read(const StoreBlock& block, std::uint64_t offset,
                      std::span<std::uint8_t> bytes) const {
  if (!block.held()) return 0;
  auto found = blocks_.find(block.handle);
  if (found == blocks_.end()) return 1;
  std::span<const std::uint8_t> data = found->second.span();
  if (offset > data.size() || bytes.size() > data.size() - offset) return 1;
  auto first = data.begin() + static_cast<std::ptrdiff_t>(offset);
  std::copy(first, first + static_cast<std::ptrdiff_t>(bytes.size()), bytes.begin());
  return 0;
}

std::span<const std::uint8_t> MemoryStore::view(const StoreBlock& block) const {
  auto found = blocks_.find(block.handle);
  if (!block.held() || found == blocks_.end()) return {};
  return found->second.span();
}

std::span<std::uint8_t> MemoryStore::writable_view(const StoreBlock& block) {
  auto found = blocks_.find(block.handle);
  if (!block.held() || found == blocks_.end()) return {};
  return found->second.span();
}

void MemoryStore::free(StoreBlock& block) {
  if (block.held()) blocks_.erase(block.handle);
  block = {};
}

}  // namespace vx
