#pragma once
// Tagged allocator: every block of the program carries its size and the place
// that asked for it, so that bad frees are caught and leaks named at the end.

#include <cstddef>
#include <cstdint>
#include <string>

namespace vx {

class Allocator {
 public:
  static constexpr std::uint16_t kLiveTag = 0xA55A;
  static constexpr std::uint16_t kFreedTag = 0x5AA5;

  Allocator() = default;
  Allocator(const Allocator&) = delete;
  Allocator& operator=(const Allocator&) = delete;
  ~Allocator();

  // Returns null when the heap is exhausted; callers decide what to do.
  [[nodiscard]] void* allocate(std::size_t size, const char* module, int line);
  // Throws MemoryTagError when the block's tag is not live.
  void release(void* memory, const char* module, int line);

  [[nodiscard]] std::uint64_t total_held() const { return total_held_; }
  [[nodiscard]] bool empty() const { return head_ == nullptr; }
  // "Index   Size  File(Line) - total size N" and one row per live block, newest first.
  [[nodiscard]] std::string list() const;

 private:
  struct Header;
  Header* head_ = nullptr;
  std::uint64_t total_held_ = 0;
};

// A block owned for a scope: given back on destruction with the place that took it.
class Block {
 public:
  Block() = default;
  Block(Allocator& allocator, std::size_t size, const char* module, int line);
  Block(Block&& other) noexcept;
  Block& operator=(Block&& other) noexcept;
  Block(const Block&) = delete;
  Block& operator=(const Block&) = delete;
  ~Block();

  [[nodiscard]] explicit operator bool() const { return data_ != nullptr; }
  [[nodiscard]] std::uint8_t* data() { return data_; }
  [[nodiscard]] const std::uint8_t* data() const { return data_; }
  [[nodiscard]] std::size_t size() const { return size_; }
  void reset();

 private:
  Allocator* allocator_ = nullptr;
  std::uint8_t* data_ = nullptr;
  std::size_t size_ = 0;
  const char* module_ = "";
  int line_ = 0;
};

// A block the caller cannot go on without: when the heap is exhausted the run
// ends with the fatal stop and the caller's message.
[[nodiscard]] Block take_block_or_stop(Allocator& allocator, std::size_t size, const char* module,
                                       int line, const char* no_memory);

}  // namespace vx
