#include "imagefile/gzip_input.h"

#include <sys/mman.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <memory>
#include <vector>

#include "imagefile/record_unit.h"

namespace vx {
namespace {

constexpr std::size_t kPieceBytes = std::size_t{1} << 18;

std::string damaged(std::string_view name) {
  return "Damaged compressed file : " + std::string(name);
}
std::string too_large(std::string_view name) {
  return "Uncompressed file too large for memory : " + std::string(name);
}

struct InflateEnd {
  void operator()(z_stream* stream) const { inflateEnd(stream); }
};

bool write_all(int descriptor, const unsigned char* bytes, std::size_t count) {
  while (count > 0) {
    ssize_t n = ::write(descriptor, bytes, count);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes += n;
    count -= static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

bool starts_with_gzip_signature(std::span<const std::uint8_t> bytes) {
  return bytes.size() >= 2 && bytes[0] == 0x1F && bytes[1] == 0x8B;
}

std::uint64_t gzip_output_limit() {
  long pages = ::sysconf(_SC_PHYS_PAGES);
  long page_bytes = ::sysconf(_SC_PAGESIZE);
  if (pages <= 0 || page_bytes <= 0) return std::uint64_t{1} << 30;
  return static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(page_bytes) / 4;
}

GunzipResult gunzip_to_memory(std::FILE* compressed, std::string_view name, std::uint64_t limit) {
  GunzipResult result;
  // The trailer's size cannot be trusted (a file cut short ends in any bytes),
  // so the bound is checked as the bytes come out.
  if (::fseeko(compressed, 0, SEEK_SET) != 0) return {nullptr, damaged(name)};
  int descriptor = ::memfd_create("vantix-gunzip", MFD_CLOEXEC);
  OwnedFile memory(descriptor >= 0 ? ::fdopen(descriptor, "w+b") : nullptr);
  if (!memory) {
    if (descriptor >= 0) ::close(descriptor);
    return {nullptr, "Not enough memory to uncompress file : " + std::string(name)};
  }
  z_stream stream{};
  // 16 + window bits: a gzip wrapper, not a raw or zlib one.
  if (inflateInit2(&stream, 16 + MAX_WBITS) != Z_OK) return {nullptr, damaged(name)};
  std::unique_ptr<z_stream, InflateEnd> owner(&stream);
  std::vector<unsigned char> in(kPieceBytes);
  std::vector<unsigned char> out(kPieceBytes);
  std::uint64_t written = 0;
  bool member_ended = false;
  for (;;) {
    if (stream.avail_in == 0) {
      std::size_t got = std::fread(in.data(), 1, in.size(), compressed);
      if (got == 0) break;
      stream.next_in = in.data();
      stream.avail_in = static_cast<uInt>(got);
    }
    if (member_ended) {
      // Another member follows, or padding that ends the stream.
      if (stream.next_in[0] != 0x1F) break;
      if (inflateReset(&stream) != Z_OK) return {nullptr, damaged(name)};
      member_ended = false;
    }
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    int status = inflate(&stream, Z_NO_FLUSH);
    std::size_t produced = out.size() - stream.avail_out;
    bool stuck = status == Z_BUF_ERROR && produced == 0 && stream.avail_in > 0;
    if ((status != Z_OK && status != Z_STREAM_END && status != Z_BUF_ERROR) || stuck)
      return {nullptr, damaged(name)};
    written += produced;
    if (written > limit) return {nullptr, too_large(name)};
    if (!write_all(::fileno(memory.get()), out.data(), produced))
      return {nullptr, "Not enough memory to uncompress file : " + std::string(name)};
    member_ended = status == Z_STREAM_END;
  }
  // The input ran out in the middle of a member: the file was cut short.
  if (!member_ended || std::ferror(compressed)) return {nullptr, damaged(name)};
  if (::lseek(::fileno(memory.get()), 0, SEEK_SET) != 0) return {nullptr, damaged(name)};
  result.file = std::move(memory);
  return result;
}

GunzipResult open_maybe_compressed(const std::string& linux_path, std::string_view name) {
  OwnedFile file(std::fopen(linux_path.c_str(), "rb"));
  if (!file) return {nullptr, open_error_message(name, linux_path, errno)};
  std::array<std::uint8_t, 2> signature{};
  std::size_t got = std::fread(signature.data(), 1, signature.size(), file.get());
  if (!starts_with_gzip_signature(std::span(signature).first(got))) {
    std::rewind(file.get());
    return {std::move(file), {}};
  }
  return gunzip_to_memory(file.get(), name, gzip_output_limit());
}

}  // namespace vx
