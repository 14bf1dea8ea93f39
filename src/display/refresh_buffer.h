#pragma once
// A screen-sized copy of the levels, so the picture can be rebuilt. One byte
// per pixel, line after line, in a memory store or (as a last resort) in a
// disk file of the same layout. Lines held 0 means inactive.

#include <cstdint>
#include <cstdio>
#include <memory>
#include <span>
#include <string>

#include "platform/owned_file.h"
#include "platform/signal_cleanup.h"
#include "platform/working_file.h"
#include "support/memory_store.h"

namespace vx {

class Allocator;
class Device;

class RefreshBuffer {
 public:
  // Without a store (no extended memory) only the disk file can hold the copy.
  explicit RefreshBuffer(MemoryStore* store) : store_(store) {}
  RefreshBuffer(const RefreshBuffer&) = delete;
  RefreshBuffer& operator=(const RefreshBuffer&) = delete;
  ~RefreshBuffer();

  // Releases any old buffer, then asks for a whole screen of zeros in memory,
  // else (when allowed) in the file. Returns the lines held.
  int activate(int screen_samples, int screen_lines, bool disk_allowed,
               const std::string& file_name);
  // Runs outside the lines held or the screen width are cut or dropped.
  void store_run(std::span<const std::uint8_t> levels, int line, int first_sample);
  void fetch_run(std::span<std::uint8_t> levels, int line, int first_sample) const;
  // Disk kind: closes the file (it stays on disk) and holds no lines until reopened.
  void close_file();
  void reopen_file();
  // Deletes the disk file or frees the store; no lines held afterwards.
  void release();
  // A fresh all-zero buffer for the current screen size; returns lines held.
  int clear(int screen_samples, int screen_lines);
  // Copies the whole screen into the buffer.
  void capture_screen(const Device& device);

  [[nodiscard]] int lines_held() const { return lines_held_; }
  [[nodiscard]] bool active() const { return lines_held_ > 0; }
  [[nodiscard]] bool in_memory() const { return active() && block_.held(); }
  [[nodiscard]] StoreKind kind() const { return kind_; }
  [[nodiscard]] int screen_samples() const { return screen_samples_; }

 private:
  [[nodiscard]] bool run_fits(std::size_t count, int line, int first_sample) const;
  [[nodiscard]] std::uint64_t offset_of(int line, int first_sample) const;
  int activate_file(int screen_lines);

  MemoryStore* store_ = nullptr;
  StoreBlock block_{};
  OwnedFile file_;
  StoreKind kind_ = StoreKind::kNone;
  std::string file_name_;
  std::string file_path_;
  WorkingFile working_file_;
  SignalRemoval removal_;
  int screen_samples_ = 0;
  int lines_held_ = 0;
  int lines_closed_ = 0;  // lines held when the file was closed
  bool disk_allowed_ = false;
};

// Read-back of screen levels: from the buffer when it holds the line in
// memory, else from the screen itself.
void read_screen_run(const Device& device, const RefreshBuffer& refresh,
                     std::span<std::uint8_t> levels, int line, int first_sample);

// Writes a run to the screen and keeps it in the buffer when the line is held.
void write_screen_run(Device& device, RefreshBuffer& refresh, std::span<const std::uint8_t> levels,
                      int line, int first_sample);

// Puts the lines the buffer holds from first_line to the bottom back on the
// screen: what messages drew over the picture there goes.
void restore_from_refresh(Device& device, const RefreshBuffer& refresh, int first_line);

// Puts every line the buffer holds back on the screen, under the palette in
// force, so whatever was drawn over the picture goes. Returns the message
// when the buffer is inactive; no memory for a line is a fatal stop.
[[nodiscard]] std::string redraw_from_refresh(Device& device, const RefreshBuffer& refresh,
                                              Allocator& allocator);

}  // namespace vx
