#pragma once
// The image buffers A to Z: rectangles of display levels, one byte a pixel,
// line after line, kept in a memory store or in a disk file of the same
// layout with no header. Lines and samples count from 1; pixel (line, sample)
// lies at byte samples * (line - 1) + (sample - 1) of the buffer's store.
//
// A disk buffer is the file ___BUF<letter>.TMP in the buffer directory. It is
// made anew so nothing planted under its name is written through, locked while
// it lives (another run at the same time uses the name with its process id),
// deleted when the buffer is freed, and marked for removal on SIGTERM and
// SIGHUP.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/owned_file.h"
#include "platform/signal_cleanup.h"
#include "platform/working_file.h"
#include "support/memory_store.h"

namespace vx {

inline constexpr int kImageBufferCount = 26;

// One of the buffers, 0 for A to 25 for Z; only a letter makes one, so it is
// always in range.
class BufferIndex {
 public:
  // The buffer a word names when it is one letter A to Z.
  [[nodiscard]] static std::optional<BufferIndex> named(std::string_view word);
  [[nodiscard]] std::size_t value() const { return value_; }
  [[nodiscard]] char letter() const { return static_cast<char>('A' + value_); }
  friend bool operator==(BufferIndex, BufferIndex) = default;

 private:
  explicit BufferIndex(std::size_t value) : value_(value) {}
  std::size_t value_ = 0;
};

struct ImageBuffer {
  StoreKind kind = StoreKind::kNone;  // kNone: empty
  StoreBlock block{};                 // a memory buffer's store
  OwnedFile file;                     // a disk buffer's file
  std::string file_path;              // its Linux path
  WorkingFile file_name;              // its lock and DOS name, kept for the run
  SignalRemoval removal;
  std::int32_t samples = 0;  // bytes of a line
  std::int32_t lines = 0;
  [[nodiscard]] bool empty() const { return kind == StoreKind::kNone; }
};

class ImageBuffers {
 public:
  explicit ImageBuffers(MemoryStore* store) : store_(store) {}
  ImageBuffers(const ImageBuffers&) = delete;
  ImageBuffers& operator=(const ImageBuffers&) = delete;
  ~ImageBuffers() { free_all(); }

  // Frees whatever the buffer held, then asks for samples x lines zero bytes
  // in memory; false (the buffer stays empty) when they cannot be had.
  [[nodiscard]] bool create(BufferIndex index, std::int32_t samples, std::int32_t lines);
  // The same in the buffer's file in the DOS directory; false, with no file
  // left, when it cannot be made or filled (no such directory, disk full).
  [[nodiscard]] bool create_in_file(BufferIndex index, std::int32_t samples, std::int32_t lines,
                                    std::string_view directory);
  // Moves levels.size() bytes at (line, first_sample) out of or into the
  // buffer; a run outside it gives a message and moves nothing.
  [[nodiscard]] std::string read_line(BufferIndex index, std::int32_t line,
                                      std::int32_t first_sample,
                                      std::span<std::uint8_t> levels) const;
  [[nodiscard]] std::string write_line(BufferIndex index, std::int32_t line,
                                       std::int32_t first_sample,
                                       std::span<const std::uint8_t> levels);
  void free(BufferIndex index) { free(slots_[index.value()]); }
  void free_all();
  [[nodiscard]] bool is_empty(BufferIndex index) const { return at(index).empty(); }
  [[nodiscard]] const ImageBuffer& at(BufferIndex index) const { return slots_[index.value()]; }

 private:
  void free(ImageBuffer& buffer);
  // Frees the buffer and keeps the size it is to have; false when no store
  // of that size is possible.
  [[nodiscard]] static bool size_for_create(ImageBuffer& buffer, std::int32_t samples,
                                            std::int32_t lines);
  [[nodiscard]] static bool fill_with_zeros(const ImageBuffer& buffer);
  // The byte offset of a run that lies inside a held buffer, else nullopt.
  [[nodiscard]] static std::optional<std::uint64_t> run_offset(const ImageBuffer& buffer,
                                                               std::int32_t line,
                                                               std::int32_t first_sample,
                                                               std::size_t count);

  MemoryStore* store_ = nullptr;
  std::array<ImageBuffer, kImageBufferCount> slots_{};
};

// "C:\" and "A" give "C:\___BUFA.TMP"; a directory without its closing
// separator gets one.
[[nodiscard]] std::string buffer_file_name(std::string_view directory, BufferIndex index);

}  // namespace vx
