// CD-ROM units: a time code names the first sector of a stretch of the disc,
// which is read in 2048-byte blocks from the device or disc image in VXCDROM.

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>

#include "imagefile/record_unit.h"

namespace vx {

namespace {

// A two-digit decimal field; -1 when it does not start with a digit.
int time_field(std::string_view name, std::size_t at) {
  auto digit = [&](std::size_t i) { return i < name.size() && name[i] >= '0' && name[i] <= '9'; };
  if (!digit(at)) return -1;
  int value = name[at] - '0';
  if (digit(at + 1)) value = value * 10 + (name[at + 1] - '0');
  return value;
}

// A disc image or a drive; a pipe would hold the open until something wrote to it.
bool disc_source(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 &&
         (S_ISREG(info.st_mode) || S_ISBLK(info.st_mode) || S_ISCHR(info.st_mode));
}

}  // namespace

bool cdrom_sector(std::string_view name, std::int64_t& sector) {
  int minutes = time_field(name, 3);
  int seconds = time_field(name, 6);
  int frames = time_field(name, 9);
  if (minutes < 0 || minutes > 59 || seconds < 0 || seconds > 59 || frames < 0 || frames > 74)
    return false;
  sector = (std::int64_t{minutes} * 60 + seconds - 2) * 75 + frames;
  return true;
}

UnitOpenResult RecordUnits::open_cdrom(Unit& slot, std::string_view path, char mode) {
  if (mode == 'W' || mode == 'w') return {"Cannot open CD file for writing"};
  if (!cdrom_checked_) {
    cdrom_checked_ = true;
    const char* device = std::getenv("VXCDROM");
    cdrom_device_ = device != nullptr ? device : "";
  }
  if (cdrom_device_.empty()) return {kNoCdromMessage, 0, true};
  std::int64_t sector = 0;
  if (!cdrom_sector(path, sector)) return {"Illegal CD-ROM time code"};
  slot.cdrom = true;
  slot.name = std::string(path);
  slot.start_block = sector;
  // A drive that cannot be read shows at the first read, as a player error.
  if (disc_source(cdrom_device_)) slot.file.reset(std::fopen(cdrom_device_.c_str(), "rb"));
  return {{}, kCdromBlockBytes};
}

RecordReadResult RecordUnits::read_cdrom(Unit& slot, std::span<std::uint8_t> bytes,
                                         std::int64_t first) {
  std::int64_t block = slot.start_block + std::max<std::int64_t>(first, 0);
  if (!slot.file || block < 0 || block > INT64_MAX / kCdromBlockBytes ||
      ::fseeko(slot.file.get(), block * kCdromBlockBytes, SEEK_SET) != 0)
    return {"Error reading from CD player"};
  std::size_t got = std::fread(bytes.data(), 1, bytes.size(), slot.file.get());
  bool failed = std::ferror(slot.file.get()) != 0 || got == 0;
  std::clearerr(slot.file.get());
  if (failed) return {"Error reading from CD player"};
  std::fill(bytes.begin() + static_cast<std::ptrdiff_t>(got), bytes.end(), std::uint8_t{0});
  return {{}, static_cast<std::int64_t>(bytes.size()) / kCdromBlockBytes};
}

}  // namespace vx
