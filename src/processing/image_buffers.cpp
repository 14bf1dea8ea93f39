#include "processing/image_buffers.h"

namespace vx {

namespace {

constexpr const char* kOffBuffer = "Line off image";

}  // namespace

std::optional<BufferIndex> BufferIndex::named(std::string_view word) {
  if (word.size() != 1 || word[0] < 'A' || word[0] > 'Z') return std::nullopt;
  return BufferIndex(static_cast<std::size_t>(word[0] - 'A'));
}

bool ImageBuffers::create(BufferIndex index, std::int32_t samples, std::int32_t lines) {
  ImageBuffer& buffer = slots_[index.value()];
  free(buffer);
  buffer.samples = samples;
  buffer.lines = lines;
  if (store_ == nullptr || samples < 1 || lines < 1) return false;
  // The store hands out zeroed memory.
  buffer.block =
      store_->allocate(static_cast<std::uint64_t>(samples) * static_cast<std::uint64_t>(lines));
  buffer.kind = buffer.block.kind;
  return !buffer.empty();
}

std::optional<std::uint64_t> ImageBuffers::run_offset(const ImageBuffer& buffer, std::int32_t line,
                                                      std::int32_t first_sample,
                                                      std::size_t count) {
  if (buffer.empty() || line < 1 || line > buffer.lines || first_sample < 1 ||
      std::int64_t{first_sample} - 1 + static_cast<std::int64_t>(count) > buffer.samples)
    return std::nullopt;
  return static_cast<std::uint64_t>(std::int64_t{buffer.samples} * (line - 1) + first_sample - 1);
}

std::string ImageBuffers::read_line(BufferIndex index, std::int32_t line, std::int32_t first_sample,
                                    std::span<std::uint8_t> levels) const {
  const ImageBuffer& buffer = at(index);
  std::optional<std::uint64_t> offset = run_offset(buffer, line, first_sample, levels.size());
  if (!offset || store_->read(buffer.block, *offset, levels) != 0) return kOffBuffer;
  return {};
}

std::string ImageBuffers::write_line(BufferIndex index, std::int32_t line,
                                     std::int32_t first_sample,
                                     std::span<const std::uint8_t> levels) {
  const ImageBuffer& buffer = at(index);
  std::optional<std::uint64_t> offset = run_offset(buffer, line, first_sample, levels.size());
  if (!offset || store_->write(buffer.block, *offset, levels) != 0) return kOffBuffer;
  return {};
}

void ImageBuffers::free(ImageBuffer& buffer) {
  if (store_ != nullptr) store_->free(buffer.block);
  buffer = ImageBuffer{};
}

void ImageBuffers::free_all() {
  for (ImageBuffer& buffer : slots_) free(buffer);
}

}  // namespace vx
