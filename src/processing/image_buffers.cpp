/*
 * Keeps the image buffers, each in a block of the memory store or in a disk file, and moves runs
 * of bytes in and out of them. Both ways of creating one free the slot first, record the new size
 * and then obtain zeroed storage. Reads and writes check the run against that size in run_offset
 * before they touch the storage. Freeing handles either kind and leaves the slot ready to be
 * created again.
 */
#include "processing/image_buffers.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "platform/paths.h"

namespace vx {

namespace {

constexpr const char* kOffBuffer = "Line off image";
// Zeros are written in pieces of this size while a file buffer is made.
constexpr std::size_t kZeroPieceBytes = 64 * 1024;

// pread and pwrite may move less than asked; a run is whole or failed.
template <typename Move, typename Byte>
bool move_whole(Move move, int fd, std::span<Byte> bytes, std::uint64_t offset) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t moved =
        move(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(offset + done));
    // A result of 0 must end the loop as well, or a read at the end of the file would repeat for
    // ever.
    if (moved <= 0) return false;
    done += static_cast<std::size_t>(moved);
  }
  return true;
}

}  // namespace

std::optional<BufferIndex> BufferIndex::named(std::string_view word) {
  // The size is tested first, so word[0] is never read from an empty word. "C" gives 2; "c" and
  // "AB" give nothing.
  if (word.size() != 1 || word[0] < 'A' || word[0] > 'Z') return std::nullopt;
  return BufferIndex(static_cast<std::size_t>(word[0] - 'A'));
}

std::string buffer_file_name(std::string_view directory, BufferIndex index) {
  std::string name(directory);
  // An empty directory gets no separator, so the name stays relative, and "C:" is left open in the
  // same way.
  if (!name.empty() && name.back() != '\\' && name.back() != '/' && name.back() != ':')
    name += '\\';
  return name + "___BUF" + index.letter() + ".TMP";
}

// Records the size only; both callers have freed the slot already. The size stays recorded when
// the answer is false, so emptiness is judged by kind and not by size.
bool ImageBuffers::size_for_create(ImageBuffer& buffer, std::int32_t samples, std::int32_t lines) {
  buffer.samples = samples;
  buffer.lines = lines;
  return samples >= 1 && lines >= 1;
}

bool ImageBuffers::create(BufferIndex index, std::int32_t samples, std::int32_t lines) {
  ImageBuffer& buffer = slots_[index.value()];
  free(buffer);
  if (!size_for_create(buffer, samples, lines) || store_ == nullptr) return false;
  // The store hands out zeroed memory.
  buffer.block =
      store_->allocate(static_cast<std::uint64_t>(samples) * static_cast<std::uint64_t>(lines));
  // The slot takes over the block's kind, so a block of kind kNone leaves the buffer empty and
  // makes the result false.
  buffer.kind = buffer.block.kind;
  return !buffer.empty();
}

bool ImageBuffers::create_in_file(BufferIndex index, std::int32_t samples, std::int32_t lines,
                                  std::string_view directory) {
  ImageBuffer& buffer = slots_[index.value()];
  free(buffer);
  if (!size_for_create(buffer, samples, lines)) return false;
  {
    // No terminating signal may fall between making the file and marking it.
    SignalsHeld held;
    buffer.file = buffer.file_name.create(buffer_file_name(directory, index));
    if (!buffer.file) return false;
    // The path is taken from the name that create settled on, which may carry the process id and
    // so differ from the one asked for.
    buffer.file_path = resolve_path(buffer.file_name.name());
    buffer.removal.mark(buffer.file_path);
  }
  buffer.kind = StoreKind::kDiskFile;
  if (fill_with_zeros(buffer)) return true;
  // Removes the partly written file along with its mark.
  free(buffer);
  return false;
}

bool ImageBuffers::fill_with_zeros(const ImageBuffer& buffer) {
  const std::uint64_t total =
      static_cast<std::uint64_t>(buffer.samples) * static_cast<std::uint64_t>(buffer.lines);
  // A buffer smaller than a piece takes only its own size. The size check has made total at least
  // 1, so the vector is not empty and the loop below advances. A total of 150000 is written as
  // 65536, 65536 and 18928 bytes.
  const std::vector<std::uint8_t> zeros(
      static_cast<std::size_t>(std::min<std::uint64_t>(total, kZeroPieceBytes)), 0);
  const int fd = ::fileno(buffer.file.get());
  for (std::uint64_t done = 0; done < total; done += zeros.size()) {
    std::span<const std::uint8_t> piece(
        zeros.data(),
        static_cast<std::size_t>(std::min<std::uint64_t>(zeros.size(), total - done)));
    if (!move_whole(::pwrite, fd, piece, done)) return false;
  }
  return true;
}

std::optional<std::uint64_t> ImageBuffers::run_offset(const ImageBuffer& buffer, std::int32_t line,
                                                      std::int32_t first_sample,
                                                      std::size_t count) {
  // The sum is made in 64 bits so that it cannot wrap. With 100 samples a line, a run of 10 from
  // sample 91 just fits and one of 11 is refused.
  if (buffer.empty() || line < 1 || line > buffer.lines || first_sample < 1 ||
      std::int64_t{first_sample} - 1 + static_cast<std::int64_t>(count) > buffer.samples)
    return std::nullopt;
  return static_cast<std::uint64_t>(std::int64_t{buffer.samples} * (line - 1) + first_sample - 1);
}

std::string ImageBuffers::read_line(BufferIndex index, std::int32_t line, std::int32_t first_sample,
                                    std::span<std::uint8_t> levels) const {
  const ImageBuffer& buffer = at(index);
  std::optional<std::uint64_t> offset = run_offset(buffer, line, first_sample, levels.size());
  if (!offset) return kOffBuffer;
  // The store reports success as 0, while move_whole reports it as true.
  bool moved = buffer.kind == StoreKind::kDiskFile
                   ? move_whole(::pread, ::fileno(buffer.file.get()), levels, *offset)
                   : store_->read(buffer.block, *offset, levels) == 0;
  return moved ? "" : kOffBuffer;
}

std::string ImageBuffers::write_line(BufferIndex index, std::int32_t line,
                                     std::int32_t first_sample,
                                     std::span<const std::uint8_t> levels) {
  const ImageBuffer& buffer = at(index);
  std::optional<std::uint64_t> offset = run_offset(buffer, line, first_sample, levels.size());
  if (!offset) return kOffBuffer;
  bool moved = buffer.kind == StoreKind::kDiskFile
                   ? move_whole(::pwrite, ::fileno(buffer.file.get()), levels, *offset)
                   : store_->write(buffer.block, *offset, levels) == 0;
  // A failed move gives the same text as a run outside the buffer, and part of the run may have
  // been written by then.
  return moved ? "" : kOffBuffer;
}

void ImageBuffers::free(ImageBuffer& buffer) {
  if (buffer.file) {
    // Deleted while still locked, so no other run takes the name in between.
    ::unlink(buffer.file_path.c_str());
    // The mark goes after the unlink, so a signal in between still finds it, and before the close,
    // after which another run may own a file of that name.
    buffer.removal.clear();
    buffer.file.reset();
  }
  // Reached for empty and disk buffers too, so the store is also handed blocks it never gave out.
  if (store_ != nullptr) store_->free(buffer.block);
  buffer.block = {};
  buffer.file_path.clear();
  buffer.kind = StoreKind::kNone;
  buffer.samples = 0;
  buffer.lines = 0;
}

// The destructor calls this, so the store must outlive the object.
void ImageBuffers::free_all() {
  for (ImageBuffer& buffer : slots_) free(buffer);
}

}  // namespace vx
