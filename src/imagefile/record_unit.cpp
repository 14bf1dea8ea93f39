#include "imagefile/record_unit.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "imagefile/gzip_input.h"
#include "platform/ascii_case.h"
#include "platform/paths.h"

namespace vx {

namespace {

constexpr std::size_t kWriteStreamBytes = std::size_t{1} << 20;

// Quick-look files keep 1892 bytes of data in every 2048-byte block; a '^'
// right after the data of the first block marks the blocking.
constexpr std::int64_t kQuickLookData = 1892;
constexpr std::int64_t kQuickLookBlock = 2048;

bool ends_with_ignoring_case(std::string_view text, std::string_view tail) {
  return text.size() >= tail.size() &&
         same_ignoring_case(text.substr(text.size() - tail.size()), tail);
}

bool valid_unit(int unit) { return unit >= 0 && unit < kUnitCount; }

// Reads up to bytes.size() at offset; the count read, or -1 on an error.
// Positioned reads leave the stream alone, so one file serves several
// readers at once.
std::int64_t read_at(std::FILE* file, std::int64_t offset, std::span<std::uint8_t> bytes) {
  if (offset < 0) return -1;
  const int descriptor = ::fileno(file);
  std::size_t got = 0;
  while (got < bytes.size()) {
    ssize_t n = ::pread(descriptor, bytes.data() + got, bytes.size() - got,
                        static_cast<off_t>(offset + static_cast<std::int64_t>(got)));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return -1;
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  return static_cast<std::int64_t>(got);
}

// Writes all of bytes at offset, past the stream's buffer; 0, or the error
// number of the write that failed.
int write_at(std::FILE* file, std::int64_t offset, std::span<const std::uint8_t> bytes) {
  const int descriptor = ::fileno(file);
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::pwrite(descriptor, bytes.data() + done, bytes.size() - done,
                         static_cast<off_t>(offset + static_cast<std::int64_t>(done)));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return n < 0 ? errno : EIO;
    done += static_cast<std::size_t>(n);
  }
  return 0;
}

// The kernel copies in pieces from where a call starts; a first call that
// ends at a multiple of this in the output keeps the pieces after it aligned,
// so the page cache can take them in large pages: about a quarter less time.
constexpr std::int64_t kKernelCopyAlignment = std::int64_t{1} << 16;

// Copies inside the kernel; the count copied, short where copy_file_range
// gives out (files it cannot copy between, the end of the input).
std::int64_t copy_in_kernel(int from, std::int64_t from_offset, int to, std::int64_t to_offset,
                            std::int64_t bytes) {
  auto in = static_cast<off_t>(from_offset);
  auto out = static_cast<off_t>(to_offset);
  std::int64_t done = 0;
  while (done < bytes) {
    std::int64_t piece = bytes - done;
    if (out % kKernelCopyAlignment != 0)
      piece = std::min(piece, kKernelCopyAlignment - out % kKernelCopyAlignment);
    ssize_t n = ::copy_file_range(from, &in, to, &out, static_cast<std::size_t>(piece), 0);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += n;
  }
  return done;
}

bool ordinary_file(std::FILE* file, struct stat& status) {
  return ::fstat(::fileno(file), &status) == 0 && S_ISREG(status.st_mode);
}

// Opens an output file as fopen's "wb" does, but empties only a file that
// holds something: ext4 takes an emptied file, even one that was empty, for
// one being rewritten in place and writes all of it to disk when it is closed.
OwnedFile open_for_writing(const std::string& path) {
  const int descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
  if (descriptor < 0) return nullptr;
  struct stat status {};
  OwnedFile file;
  if (::fstat(descriptor, &status) == 0 &&
      (!S_ISREG(status.st_mode) || status.st_size == 0 || ::ftruncate(descriptor, 0) == 0))
    file.reset(::fdopen(descriptor, "wb"));
  if (!file) {
    const int error_number = errno;
    ::close(descriptor);
    errno = error_number;
  }
  return file;
}

std::int64_t file_size(std::FILE* file) {
  if (::fseeko(file, 0, SEEK_END) != 0) return -1;
  return ::ftello(file);
}

// The stream reads the ordinary file at path itself, not a copy standing in for it.
bool same_file(std::FILE* file, const std::string& path) {
  struct stat opened {};
  struct stat named {};
  return ::fstat(::fileno(file), &opened) == 0 && ::stat(path.c_str(), &named) == 0 &&
         S_ISREG(opened.st_mode) && opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

}  // namespace

std::string open_error_message(std::string_view name, const std::string& linux_path,
                               int error_number) {
  struct stat status {};
  if (error_number == 0 && ::stat(linux_path.c_str(), &status) != 0) error_number = errno;
  if (error_number == 0 && S_ISDIR(status.st_mode)) error_number = EISDIR;
  if (linux_path.empty()) error_number = ENOENT;
  const char* reason = error_number != 0 ? std::strerror(error_number) : "Not an ordinary file";
  return "Error opening file : " + std::string(name) + " (" + reason + ")";
}

bool is_cdrom_name(std::string_view path) {
  return path.size() >= 3 && upper_ascii(path[0]) == 'C' && upper_ascii(path[1]) == 'D' &&
         path[2] == ':';
}

UnitOpenResult RecordUnits::open(int unit, std::string_view path, char mode) {
  if (!valid_unit(unit)) return {"Illegal unit number"};
  Unit& slot = units_[static_cast<std::size_t>(unit)];
  slot = Unit{};
  if (is_cdrom_name(path)) return open_cdrom(slot, path, mode);
  slot.name = std::string(path);
  std::string linux_path = resolve_path(path);
  bool writing = upper_ascii(mode) == 'W';
  // A new output file need not exist yet and output may go to a device such as
  // /dev/null; anything else must be an ordinary file (a pipe could hang).
  bool usable = !linux_path.empty() &&
                (writing ? is_output_target(linux_path) : is_ordinary_file(linux_path));
  if (!usable) return {open_error_message(slot.name, linux_path, 0)};
  OwnedFile file;
  int error_number = 0;
  if (writing) {
    file = open_for_writing(linux_path);
    error_number = errno;
  } else {
    GunzipResult opened = open_maybe_compressed(linux_path, slot.name);
    if (!opened.message.empty()) return {opened.message};
    file = std::move(opened.file);
  }
  if (!file) return {open_error_message(slot.name, linux_path, error_number)};
  if (writing) {
    // A large stream buffer turns the writer's small windows into few large writes.
    slot.stream_buffer = std::make_unique_for_overwrite<char[]>(kWriteStreamBytes);
    std::setvbuf(file.get(), slot.stream_buffer.get(), _IOFBF, kWriteStreamBytes);
    slot.write_position = 0;
  }
  if (!writing) slot.named_file = same_file(file.get(), linux_path);
  slot.file = std::move(file);
  return {{}, kDiskRecordBytes};
}

RecordReadResult RecordUnits::read(int unit, std::span<std::uint8_t> buffer, std::int64_t first,
                                   std::int64_t count) {
  if (!valid_unit(unit)) return {"Illegal unit number"};
  Unit& slot = units_[static_cast<std::size_t>(unit)];
  if (count <= 0) return {};
  std::int64_t size = slot.cdrom ? kCdromBlockBytes : kDiskRecordBytes;
  count = std::min(count, static_cast<std::int64_t>(buffer.size()) / size);
  auto bytes = buffer.first(static_cast<std::size_t>(count * size));
  return slot.cdrom ? read_cdrom(slot, bytes, first) : read_disk(slot, bytes, first);
}

bool RecordUnits::quick_look(Unit& slot) {
  int& known = slot.quick_look[slot.attribute_block ? 1 : 0];
  if (known < 0) {
    std::uint8_t mark = 0;
    known = ends_with_ignoring_case(slot.name, ".QLK") &&
            read_at(slot.file.get(), base_offset(slot) + kQuickLookData, {&mark, 1}) == 1 &&
            mark == '^';
  }
  return known == 1;
}

RecordReadResult RecordUnits::read_disk(Unit& slot, std::span<std::uint8_t> bytes,
                                        std::int64_t first) {
  if (!slot.file || first < 0 || first > INT64_MAX / kDiskRecordBytes - 1)
    return {"Error reading from file : " + slot.name};
  std::int64_t logical = first * kDiskRecordBytes;
  std::int64_t got = 0;
  if (quick_look(slot)) {
    // The data bytes of consecutive blocks, read as one run.
    while (got < static_cast<std::int64_t>(bytes.size())) {
      std::int64_t at = logical + got;
      std::int64_t within = at % kQuickLookData;
      std::int64_t part =
          std::min(kQuickLookData - within, static_cast<std::int64_t>(bytes.size()) - got);
      std::int64_t n = read_at(
          slot.file.get(), base_offset(slot) + at / kQuickLookData * kQuickLookBlock + within,
          bytes.subspan(static_cast<std::size_t>(got), static_cast<std::size_t>(part)));
      if (n < 0) return {"Error reading from file : " + slot.name};
      got += n;
      if (n < part) break;
    }
  } else {
    got = read_at(slot.file.get(), base_offset(slot) + logical, bytes);
    if (got < 0) return {"Error reading from file : " + slot.name};
  }
  if (got == 0) return {"Seek beyond end of file : " + slot.name};
  std::fill(bytes.begin() + got, bytes.end(), std::uint8_t{0});
  return {{}, (got - 1) / kDiskRecordBytes + 1};
}

std::string RecordUnits::write(int unit, std::span<const std::uint8_t> buffer, std::int64_t first,
                               std::int64_t count) {
  if (!valid_unit(unit)) return "Illegal unit number";
  Unit& slot = units_[static_cast<std::size_t>(unit)];
  auto failure = [&slot] {
    slot.write_position = -1;
    return "Error writing to file : " + slot.name;
  };
  if (count <= 0) return {};
  if (slot.cdrom || !slot.file || first < 0 || first > INT64_MAX / kDiskRecordBytes - 1 ||
      count > static_cast<std::int64_t>(buffer.size()) / kDiskRecordBytes)
    return failure();
  const std::int64_t at = first * kDiskRecordBytes;
  auto size = static_cast<std::size_t>(count * kDiskRecordBytes);
  // A large run would only be copied through the stream buffer: it goes
  // straight to the file, after what the buffer holds, and the stream stays
  // where it stood. A device that takes no positioned writes (a terminal)
  // gets it through the stream.
  if (size >= kDirectWriteBytes) {
    if (std::fflush(slot.file.get()) != 0) return failure();
    int error_number = write_at(slot.file.get(), at, buffer.first(size));
    if (error_number == 0) return {};
    if (error_number != ESPIPE) return failure();
  }
  // A write that follows on from the last one needs no seek, which would
  // flush the stream buffer.
  if (at != slot.write_position && ::fseeko(slot.file.get(), at, SEEK_SET) != 0) return failure();
  if (std::fwrite(buffer.data(), 1, size, slot.file.get()) != size) return failure();
  slot.write_position = at + static_cast<std::int64_t>(size);
  return {};
}

std::string RecordUnits::close(int unit) {
  if (!valid_unit(unit)) return "Illegal unit number";
  Unit& slot = units_[static_cast<std::size_t>(unit)];
  std::string name = std::move(slot.name);
  std::unique_ptr<char[]> stream_buffer = std::move(slot.stream_buffer);
  std::FILE* file = slot.file.release();
  bool cdrom = slot.cdrom;
  slot = Unit{};
  if (file != nullptr && std::fclose(file) != 0 && !cdrom) return "Error closing file : " + name;
  return {};
}

std::int64_t RecordUnits::copy_between(int from, std::int64_t from_offset, int to,
                                       std::int64_t to_offset, std::int64_t bytes) {
  if (!valid_unit(from) || !valid_unit(to) || from == to || bytes <= 0 || from_offset < 0 ||
      to_offset < 0)
    return 0;
  Unit& in = units_[static_cast<std::size_t>(from)];
  Unit& out = units_[static_cast<std::size_t>(to)];
  // Only an output unit has a stream buffer; only an input read from its
  // named file has one the kernel can copy from.
  if (in.cdrom || out.cdrom || !in.file || !out.file || !in.named_file || !out.stream_buffer ||
      quick_look(in))
    return 0;
  const std::int64_t start = base_offset(in) + from_offset;
  const std::int64_t at = base_offset(out) + to_offset;
  if (start > INT64_MAX - bytes || at > INT64_MAX - bytes - kDiskRecordBytes) return 0;
  struct stat input {};
  struct stat output {};
  // A file shorter than the run is left to the reads, which tell where it ends.
  if (!ordinary_file(in.file.get(), input) || !ordinary_file(out.file.get(), output) ||
      input.st_size < start + bytes || std::fflush(out.file.get()) != 0)
    return 0;
  const std::int64_t copied =
      copy_in_kernel(::fileno(in.file.get()), start, ::fileno(out.file.get()), at, bytes);
  const std::int64_t end =
      (at + copied + kDiskRecordBytes - 1) / kDiskRecordBytes * kDiskRecordBytes;
  if (copied > 0 && (!ordinary_file(out.file.get(), output) ||
                     (output.st_size < end && ::ftruncate(::fileno(out.file.get()), end) != 0)))
    return 0;
  return copied;
}

std::int64_t RecordUnits::data_bytes(int unit) {
  if (!valid_unit(unit)) return -1;
  Unit& slot = units_[static_cast<std::size_t>(unit)];
  if (!slot.file) return -1;
  std::int64_t size = file_size(slot.file.get());
  slot.write_position = -1;  // the size was found by seeking to the end
  if (size < 0) return -1;
  if (slot.cdrom)
    return std::max<std::int64_t>(
        0, size - std::max<std::int64_t>(0, slot.start_block) * kCdromBlockBytes);
  size = std::max<std::int64_t>(0, size - base_offset(slot));
  if (!quick_look(slot)) return size;
  return size / kQuickLookBlock * kQuickLookData + std::min(size % kQuickLookBlock, kQuickLookData);
}

void RecordUnits::set_attribute_block(int unit, bool present) {
  if (valid_unit(unit)) units_[static_cast<std::size_t>(unit)].attribute_block = present;
}

bool RecordUnits::attribute_block(int unit) const {
  return valid_unit(unit) && units_[static_cast<std::size_t>(unit)].attribute_block;
}

int RecordUnits::record_size(int unit) const {
  if (!valid_unit(unit)) return 0;
  return units_[static_cast<std::size_t>(unit)].cdrom ? kCdromBlockBytes : kDiskRecordBytes;
}

const std::string& RecordUnits::name(int unit) const {
  static const std::string none;
  return valid_unit(unit) ? units_[static_cast<std::size_t>(unit)].name : none;
}

int RecordUnits::descriptor(int unit) const {
  if (!valid_unit(unit)) return -1;
  const Unit& slot = units_[static_cast<std::size_t>(unit)];
  return slot.cdrom || !slot.file ? -1 : ::fileno(slot.file.get());
}

bool RecordUnits::reads_named_file(int unit) const {
  return valid_unit(unit) && units_[static_cast<std::size_t>(unit)].named_file;
}

}  // namespace vx
