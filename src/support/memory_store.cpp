#include "support/memory_store.h"

#include <algorithm>
#include <new>
#include <stdexcept>

namespace vx {

StoreBlock MemoryStore::allocate(std::uint64_t size) {
  try {
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    int handle = next_handle_++;
    blocks_.emplace(handle, std::move(bytes));
    return {handle, StoreKind::kExtended};
  } catch (const std::bad_alloc&) {
    return {};
  } catch (const std::length_error&) {
    return {};
  }
}

int MemoryStore::write(const StoreBlock& block, std::uint64_t offset,
                       std::span<const std::uint8_t> bytes) {
  if (!block.held()) return 0;
  auto found = blocks_.find(block.handle);
  if (found == blocks_.end()) return 1;
  auto& data = found->second;
  if (offset > data.size() || bytes.size() > data.size() - offset) return 1;
  std::copy(bytes.begin(), bytes.end(), data.begin() + static_cast<std::ptrdiff_t>(offset));
  return 0;
}

int MemoryStore::read(const StoreBlock& block, std::uint64_t offset,
                      std::span<std::uint8_t> bytes) const {
  if (!block.held()) return 0;
  auto found = blocks_.find(block.handle);
  if (found == blocks_.end()) return 1;
  const auto& data = found->second;
  if (offset > data.size() || bytes.size() > data.size() - offset) return 1;
  auto first = data.begin() + static_cast<std::ptrdiff_t>(offset);
  std::copy(first, first + static_cast<std::ptrdiff_t>(bytes.size()), bytes.begin());
  return 0;
}

std::span<const std::uint8_t> MemoryStore::view(const StoreBlock& block) const {
  auto found = blocks_.find(block.handle);
  if (!block.held() || found == blocks_.end()) return {};
  return found->second;
}

void MemoryStore::free(StoreBlock& block) {
  if (block.held()) blocks_.erase(block.handle);
  block = {};
}

}  // namespace vx
