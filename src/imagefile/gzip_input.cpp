#include "imagefile/gzip_input.h"

#include <sys/mman.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <memory>
#include <optional>
#include <vector>

#include "imagefile/gzip_output_count.h"
#include "imagefile/record_unit.h"
#include "platform/usable_memory.h"

namespace vx {
namespace {

constexpr std::size_t kPieceBytes = std::size_t{1} << 18;
// Deflate makes at most 1032 bytes of one (a copy of 258 bytes in two bits).
constexpr std::uint64_t kMostInflatedPerByte = 1032;
// Image files inflate to a few times their packed size; a file said to hold
// far more is mostly one byte repeated, whose few codes are quick to count.
constexpr std::uint64_t kSuspectRatio = 64;

std::string damaged(std::string_view name) {
  return "Damaged compressed file : " + std::string(name);
}
std::string no_memory(std::string_view name) {
  return "Not enough memory to uncompress file : " + std::string(name);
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

// How far the stream is counted before it is inflated: not at all when it
// cannot hold more than the limit; to its end when its last four bytes say it
// may (they are the last member's size modulo 2^32 when the file ends in a
// trailer; zeros there are padding, or a multiple of 4 GiB); else as long as
// it inflates like a file of repeated bytes. Only the count decides.
enum class Counting { kNone, kWhole, kWhileRepetitive };

Counting counting_for(std::FILE* compressed, std::uint64_t limit) {
  std::array<std::uint8_t, 4> tail{};
  if (::fseeko(compressed, 0, SEEK_END) != 0) return Counting::kNone;
  off_t size = ::ftello(compressed);
  if (size < static_cast<off_t>(tail.size()) ||
      static_cast<std::uint64_t>(size) <= limit / kMostInflatedPerByte)
    return Counting::kNone;
  if (::fseeko(compressed, size - static_cast<off_t>(tail.size()), SEEK_SET) != 0 ||
      std::fread(tail.data(), 1, tail.size(), compressed) != tail.size())
    return Counting::kWhileRepetitive;
  std::uint64_t declared = 0;
  for (auto byte = tail.rbegin(); byte != tail.rend(); ++byte) declared = declared << 8 | *byte;
  bool suspect = declared > limit || declared == 0 ||
                 declared / static_cast<std::uint64_t>(size) >= kSuspectRatio;
  return suspect ? Counting::kWhole : Counting::kWhileRepetitive;
}

}  // namespace

bool starts_with_gzip_signature(std::span<const std::uint8_t> bytes) {
  return bytes.size() >= 2 && bytes[0] == 0x1F && bytes[1] == 0x8B;
}

std::uint64_t gzip_output_limit() { return usable_memory_bytes() / 4; }

GunzipResult gunzip_to_memory(std::FILE* compressed, std::string_view name, std::uint64_t limit) {
  GunzipResult result;
  // A file whose codes add up to more than the bound is refused before a byte
  // is inflated; the bound is also checked as the bytes come out, for the
  // files the count leaves in doubt.
  Counting counting = counting_for(compressed, limit);
  if (counting != Counting::kNone) {
    std::optional<std::uint64_t> counted =
        count_gzip_output(compressed, limit, counting == Counting::kWhole ? 0 : kSuspectRatio);
    if (counted && *counted > limit) return {nullptr, too_large(name)};
  }
  if (::fseeko(compressed, 0, SEEK_SET) != 0) return {nullptr, damaged(name)};
  int descriptor = ::memfd_create("vantix-gunzip", MFD_CLOEXEC);
  OwnedFile memory(descriptor >= 0 ? ::fdopen(descriptor, "w+b") : nullptr);
  if (!memory) {
    if (descriptor >= 0) ::close(descriptor);
    return {nullptr, no_memory(name)};
  }
  z_stream stream{};
  // 16 + window bits: a gzip wrapper, not a raw or zlib one.
  if (inflateInit2(&stream, 16 + MAX_WBITS) != Z_OK) return {nullptr, damaged(name)};
  std::unique_ptr<z_stream, InflateEnd> owner(&stream);
  std::vector<unsigned char> in(kPieceBytes);
  std::vector<unsigned char> out(kPieceBytes);
  std::uint64_t written = 0;
  auto refused = [&written](std::string message) {
    return GunzipResult{nullptr, std::move(message), written};
  };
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
      if (inflateReset(&stream) != Z_OK) return refused(damaged(name));
      member_ended = false;
    }
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    int status = inflate(&stream, Z_NO_FLUSH);
    std::size_t produced = out.size() - stream.avail_out;
    bool stuck = status == Z_BUF_ERROR && produced == 0 && stream.avail_in > 0;
    if ((status != Z_OK && status != Z_STREAM_END && status != Z_BUF_ERROR) || stuck)
      return refused(damaged(name));
    written += produced;
    if (written > limit) return refused(too_large(name));
    if (!write_all(::fileno(memory.get()), out.data(), produced)) return refused(no_memory(name));
    member_ended = status == Z_STREAM_END;
  }
  // The input ran out in the middle of a member: the file was cut short.
  if (!member_ended || std::ferror(compressed)) return refused(damaged(name));
  if (::lseek(::fileno(memory.get()), 0, SEEK_SET) != 0) return refused(damaged(name));
  result.file = std::move(memory);
  result.inflated_bytes = written;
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
