/*
 * Keeps a second copy of the screen's levels and moves runs between it and the display. Activation
 * chooses the backing, a block from the store first and a file otherwise, and later stores and
 * fetches go to whichever is held. The count of held lines gates access: closing the file sets it
 * to zero and reopening brings it back. The free functions pair the copy with the device, writing
 * to both or putting held lines back on the screen. Activation, clearing and destruction all pass
 * through release, which returns the object to its inactive state.
 */
#include "display/refresh_buffer.h"

#include <algorithm>
#include <vector>

#include "display/device.h"
#include "platform/paths.h"
#include "support/allocator.h"

namespace vx {

RefreshBuffer::~RefreshBuffer() { release(); }

int RefreshBuffer::activate(int screen_samples, int screen_lines, bool disk_allowed,
                            const std::string& file_name) {
  // The old block or file must go before the members that describe it are overwritten. release()
  // has to leave file_name_ alone, because clear() passes that very member in as the new name.
  release();
  file_name_ = file_name;
  disk_allowed_ = disk_allowed;
  screen_samples_ = screen_samples < 0 ? 0 : screen_samples;
  if (screen_samples_ == 0 || screen_lines <= 0) return 0;
  std::uint64_t size = std::uint64_t(screen_samples_) * std::uint64_t(screen_lines);
  if (store_ != nullptr) block_ = store_->allocate(size);
  if (block_.held()) {
    // Zeroing line by line needs only one line of ordinary memory, not a whole screen.
    std::vector<std::uint8_t> zeros(static_cast<std::size_t>(screen_samples_), 0);
    for (int line = 1; line <= screen_lines; ++line)
      (void)store_->write(block_, offset_of(line, 1), zeros);
    kind_ = block_.kind;
    lines_held_ = screen_lines;
    return lines_held_;
  }
  if (!disk_allowed) return 0;
  return activate_file(screen_lines);
}

// Returns the number of lines zeroed in the file, which can be fewer than asked for.
int RefreshBuffer::activate_file(int screen_lines) {
  // Locked while it holds the screen: another run at the same time keeps its
  // copy in a file of its own.
  {
    // No terminating signal may fall between making the file and marking it.
    SignalsHeld held;
    file_path_ = resolve_path(working_file_.take(file_name_));
    // Opened for update without truncation; created when it is not there yet.
    file_.reset(std::fopen(file_path_.c_str(), "r+b"));
    if (!file_) file_.reset(std::fopen(file_path_.c_str(), "w+b"));
    if (!file_) {
      // The name is given back here because kind_ is not yet kDiskFile, so release() would not do
      // it.
      working_file_.release();
      return 0;
    }
    removal_.mark(file_path_);
  }
  // Set before the zeros are written, so that release() deletes the file even if not one line
  // could be written.
  kind_ = StoreKind::kDiskFile;
  std::vector<std::uint8_t> zeros(static_cast<std::size_t>(screen_samples_), 0);
  int written = 0;
  while (written < screen_lines &&
         std::fwrite(zeros.data(), 1, zeros.size(), file_.get()) == zeros.size())
    ++written;
  std::fflush(file_.get());
  lines_held_ = written;
  return lines_held_;
}

// The range of first_sample is tested first, so the subtraction stays positive before the cast. At
// width 640 a run from sample 631 may have at most 10 levels.
bool RefreshBuffer::run_fits(std::size_t count, int line, int first_sample) const {
  return line >= 1 && line <= lines_held_ && first_sample >= 1 && first_sample <= screen_samples_ &&
         count <= static_cast<std::size_t>(screen_samples_ - first_sample + 1);
}

std::uint64_t RefreshBuffer::offset_of(int line, int first_sample) const {
  return std::uint64_t(screen_samples_) * std::uint64_t(line - 1) + std::uint64_t(first_sample - 1);
}

// Cuts the run at both edges: ten levels from sample -2 lose their first three, and the other
// seven start at sample 1.
void RefreshBuffer::store_run(std::span<const std::uint8_t> levels, int line, int first_sample) {
  if (first_sample < 1) {
    std::size_t skip = static_cast<std::size_t>(1 - first_sample);
    if (skip >= levels.size()) return;
    levels = levels.subspan(skip);
    first_sample = 1;
  }
  // Beyond the right edge the count would turn zero or negative before the cast, so such a run is
  // left whole for run_fits to reject.
  if (first_sample <= screen_samples_)
    levels = levels.first(
        std::min(levels.size(), static_cast<std::size_t>(screen_samples_ - first_sample + 1)));
  if (levels.empty() || !run_fits(levels.size(), line, first_sample)) return;
  // Seeking before each access also allows reads and writes to alternate on the one update stream,
  // which C requires.
  std::uint64_t offset = offset_of(line, first_sample);
  if (block_.held()) {
    (void)store_->write(block_, offset, levels);
  } else if (file_ && std::fseek(file_.get(), static_cast<long>(offset), SEEK_SET) == 0) {
    (void)std::fwrite(levels.data(), 1, levels.size(), file_.get());
  }
}

// Unlike store_run this does not cut: a run that does not fit leaves the caller's levels
// untouched.
void RefreshBuffer::fetch_run(std::span<std::uint8_t> levels, int line, int first_sample) const {
  if (!run_fits(levels.size(), line, first_sample)) return;
  std::uint64_t offset = offset_of(line, first_sample);
  if (block_.held()) {
    (void)store_->read(block_, offset, levels);
  } else if (file_ && std::fseek(file_.get(), static_cast<long>(offset), SEEK_SET) == 0) {
    // Whatever a short read did not deliver becomes level 0 instead of keeping the caller's old
    // bytes.
    std::size_t got = std::fread(levels.data(), 1, levels.size(), file_.get());
    for (std::size_t i = got; i < levels.size(); ++i) levels[i] = 0;
  }
}

void RefreshBuffer::close_file() {
  // A second close stops here, so it cannot overwrite lines_closed_ with zero.
  if (kind_ != StoreKind::kDiskFile || lines_held_ == 0) return;
  file_.reset();
  lines_closed_ = lines_held_;
  lines_held_ = 0;
}

void RefreshBuffer::reopen_file() {
  if (kind_ != StoreKind::kDiskFile || file_ || lines_closed_ == 0) return;
  // This mode keeps the contents. If opening fails, the buffer stays inactive and lines_closed_
  // survives for another try.
  file_.reset(std::fopen(file_path_.c_str(), "r+b"));
  if (file_) lines_held_ = lines_closed_;
}

void RefreshBuffer::release() {
  // Tests the kind and not file_, so a file closed by close_file() is deleted too. The name is
  // given up only after the file is gone.
  if (kind_ == StoreKind::kDiskFile) {
    file_.reset();
    std::remove(file_path_.c_str());
    removal_.clear();
    working_file_.release();
  }
  if (block_.held()) store_->free(block_);
  block_ = {};
  kind_ = StoreKind::kNone;
  lines_held_ = 0;
  lines_closed_ = 0;
}

int RefreshBuffer::clear(int screen_samples, int screen_lines) {
  close_file();
  release();
  return activate(screen_samples, screen_lines, true, file_name_);
}

void RefreshBuffer::capture_screen(const Device& device) {
  std::vector<std::uint8_t> line_levels(static_cast<std::size_t>(device.samples()));
  // A buffer with fewer lines than the screen takes the top ones; store_run cuts samples beyond
  // its width.
  int held = std::min(lines_held_, device.lines());
  for (int line = 1; line <= held; ++line) {
    device.read_run(line_levels, line, 1);
    store_run(line_levels, line, 1);
  }
}

void read_screen_run(const Device& device, const RefreshBuffer& refresh,
                     std::span<std::uint8_t> levels, int line, int first_sample) {
  // A copy on disk does not count as held here. The widths must agree as well, or the same sample
  // numbers could run past one of the two edges.
  bool held =
      refresh.in_memory() && line >= 1 && line <= refresh.lines_held() && first_sample >= 1 &&
      refresh.screen_samples() == device.samples() &&
      levels.size() <= static_cast<std::size_t>(std::max(device.samples() - first_sample + 1, 0));
  if (held) {
    refresh.fetch_run(levels, line, first_sample);
  } else {
    device.read_run(levels, line, first_sample);
  }
}

void write_screen_run(Device& device, RefreshBuffer& refresh, std::span<const std::uint8_t> levels,
                      int line, int first_sample) {
  device.write_run(levels, line, first_sample);
  // Lines below the held ones reach the screen only; store_run itself drops line numbers under 1.
  if (line <= refresh.lines_held()) refresh.store_run(levels, line, first_sample);
}

void restore_from_refresh(Device& device, const RefreshBuffer& refresh, int first_line) {
  std::vector<std::uint8_t> levels(static_cast<std::size_t>(std::max(device.samples(), 0)));
  const int last = std::min(device.lines(), refresh.lines_held());
  for (int line = std::max(first_line, 1); line <= last; ++line) {
    refresh.fetch_run(levels, line, 1);
    device.write_run(levels, line, 1);
  }
}

std::string redraw_from_refresh(Device& device, const RefreshBuffer& refresh,
                                Allocator& allocator) {
  if (!refresh.active()) return "Refresh buffer inactive.";
  // One line of the buffer's width is enough, as each pass reuses it.
  Block line = take_block_or_stop(allocator, static_cast<std::size_t>(refresh.screen_samples()),
                                  "VANTIX", __LINE__, "Not enough memory for refr cmd.\n");
  std::span<std::uint8_t> levels(line.data(), line.size());
  for (int screen_line = 1; screen_line <= refresh.lines_held(); ++screen_line) {
    refresh.fetch_run(levels, screen_line, 1);
    device.write_run(levels, screen_line, 1);
  }
  return "";
}

}  // namespace vx
