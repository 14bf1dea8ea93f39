/*
 * Puts a header in front of each malloc block and chains the live ones from head_, newest first.
 * allocate pushes a block on the chain; release steps back from the caller's pointer to the
 * header, checks the tag, unlinks and frees; list walks the same chain. Block owns one such
 * pointer and releases it once, so its allocator must outlive it.
 */
#include "support/allocator.h"

#include <cstdio>
#include <cstdlib>
#include <new>
#include <utility>

#include "support/stops.h"

namespace vx {

struct Allocator::Header {
  std::uint16_t tag = kLiveTag;
  std::size_t size = 0;
  Header* next = nullptr;      // older block
  Header* previous = nullptr;  // newer block
  const char* module = "";
  int line = 0;
};

namespace {

// Caller memory starts after the header, kept aligned for any type.
constexpr std::size_t kHeaderBytes = 48;
static_assert(kHeaderBytes % alignof(std::max_align_t) == 0);

}  // namespace

Allocator::~Allocator() {
  // Blocks still held at the end of the run were reported by the shutdown;
  // give them back so that the process itself does not leak.
  while (head_ != nullptr) {
    // Read before the free, since the link lies inside the block being freed.
    Header* next = head_->next;
    std::free(head_);
    head_ = next;
  }
}

void* Allocator::allocate(std::size_t size, const char* module, int line) {
  // Checked here because Header is private to the class and cannot be named beside the constant.
  static_assert(sizeof(Header) <= kHeaderBytes);
  // Without this a huge size would wrap: SIZE_MAX - 47 plus 48 is 0, and malloc would return far
  // too small a block.
  if (size > SIZE_MAX - kHeaderBytes) return nullptr;
  void* raw = std::malloc(size + kHeaderBytes);
  if (raw == nullptr) return nullptr;
  auto* header = new (raw) Header{kLiveTag, size, head_, nullptr, module, line};
  total_held_ += size;
  if (head_ != nullptr) head_->previous = header;
  head_ = header;
  return static_cast<std::uint8_t*>(raw) + kHeaderBytes;
}

void Allocator::release(void* memory, const char* module, int line) {
  auto* header = reinterpret_cast<Header*>(static_cast<std::uint8_t*>(memory) - kHeaderBytes);
  if (memory == nullptr || header->tag != kLiveTag) {
    char text[160];
    std::snprintf(text, sizeof text, "Memory tag error - %p - %s(%d)\n", static_cast<void*>(header),
                  module, line);
    throw MemoryTagError{text + list()};
  }
  header->tag = kFreedTag;
  total_held_ -= header->size;
  if (header->next != nullptr) header->next->previous = header->previous;
  if (header->previous != nullptr) {
    header->previous->next = header->next;
  } else {
    // No newer block means this was the head, so the next older one takes its place.
    head_ = header->next;
  }
  std::free(header);
}

std::string Allocator::list() const {
  char row[160];
  std::snprintf(row, sizeof row, "Index   Size  File(Line) - total size %lu\n",
                static_cast<unsigned long>(total_held_));
  std::string text = row;
  int index = 0;
  for (const Header* h = head_; h != nullptr; h = h->next, ++index) {
    std::snprintf(row, sizeof row, "%-5d %6zu  %s(%d)%s\n", index, h->size, h->module, h->line,
                  h->tag == kLiveTag ? "" : " INVALID");
    text += row;
  }
  return text;
}

Block::Block(Allocator& allocator, std::size_t size, const char* module, int line)
    : allocator_(&allocator), module_(module), line_(line) {
  data_ = static_cast<std::uint8_t*>(allocator.allocate(size, module, line));
  // A failed block has size 0, so size() does not promise bytes that are not there.
  size_ = data_ != nullptr ? size : 0;
}

// The source is left empty, so its destructor releases nothing.
Block::Block(Block&& other) noexcept
    : allocator_(std::exchange(other.allocator_, nullptr)),
      data_(std::exchange(other.data_, nullptr)),
      size_(std::exchange(other.size_, 0)),
      module_(other.module_),
      line_(other.line_) {}

Block& Block::operator=(Block&& other) noexcept {
  // Moving a block to itself would otherwise free the memory it is meant to keep.
  if (this != &other) {
    reset();
    allocator_ = std::exchange(other.allocator_, nullptr);
    data_ = std::exchange(other.data_, nullptr);
    size_ = std::exchange(other.size_, 0);
    module_ = other.module_;
    line_ = other.line_;
  }
  return *this;
}

Block::~Block() { reset(); }

void Block::reset() {
  // Passes the place that took the block, so a tag error names that place. Clearing data_
  // afterwards makes a second reset harmless.
  if (data_ != nullptr) allocator_->release(data_, module_, line_);
  data_ = nullptr;
  size_ = 0;
}

Block take_block_or_stop(Allocator& allocator, std::size_t size, const char* module, int line,
                         const char* no_memory) {
  Block block(allocator, size, module, line);
  if (!block) throw FatalStop{no_memory};
  return block;
}

}  // namespace vx
