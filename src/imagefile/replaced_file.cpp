#include "imagefile/replaced_file.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <filesystem>

#include "platform/paths.h"

namespace vx {

namespace fs = std::filesystem;

namespace {

constexpr int kAttempts = 16;
constexpr std::size_t kRandomLetters = 10;

std::string random_letters() {
  static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  unsigned char bytes[kRandomLetters] = {};
  if (::getrandom(bytes, sizeof bytes, 0) != static_cast<ssize_t>(sizeof bytes)) {
    // No entropy to be had: the process id and clock still differ between runs.
    auto seed = static_cast<unsigned long long>(::getpid()) * 2654435761ULL ^
                static_cast<unsigned long long>(std::clock());
    for (unsigned char& byte : bytes) byte = static_cast<unsigned char>(seed >>= 3);
  }
  std::string letters;
  for (unsigned char byte : bytes) letters += kLetters[byte % (sizeof kLetters - 1)];
  return letters;
}

// "DIR/NAME.IMG" gives "DIR/NAME.IMG.<random>.partial"; a name too long for
// that keeps only its directory.
std::string temporary_name(const std::string& target, bool short_form) {
  std::string suffix = "." + random_letters() + ".partial";
  if (!short_form) return target + suffix;
  std::size_t cut = target.find_last_of('/');
  return (cut == std::string::npos ? std::string() : target.substr(0, cut + 1)) + "vx" + suffix;
}

}  // namespace

ReplacedFile::ReplacedFile(std::string_view dos_path)
    : name_(dos_path), target_(resolve_path(dos_path)) {
  if (target_.empty()) return;
  std::error_code error;
  // A link keeps pointing where it did: the file it names is replaced.
  if (fs::is_symlink(fs::symlink_status(target_, error))) {
    fs::path real = fs::weakly_canonical(target_, error);
    if (!error) target_ = real.string();
  }
  fs::file_status status = fs::status(target_, error);
  // Devices (/dev/null) are written in place, never replaced; a pipe would
  // hold the write until something read it, and a directory takes no bytes.
  if (fs::exists(status) && !fs::is_regular_file(status)) {
    failure_ = fs::is_directory(status) ? EISDIR : 0;
    if (!fs::is_character_file(status)) return;
    temporary_ = target_;
    committed_ = true;
    return;
  }
  make_temporary();
}

void ReplacedFile::make_temporary() {
  struct stat existing {};
  const bool replacing = ::stat(target_.c_str(), &existing) == 0 && S_ISREG(existing.st_mode);
  bool short_form = false;
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    std::string name = temporary_name(target_, short_form);
    SignalsHeld held;
    // A new file gets the usual mode less the umask; a replacement starts
    // private and then takes exactly the bits of the file it replaces.
    int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, replacing ? 0600 : 0666);
    if (fd < 0) {
      if (errno == ENAMETOOLONG && !short_form) {
        short_form = true;
        continue;
      }
      if (errno == EEXIST) continue;
      failure_ = errno;
      return;
    }
    if (replacing) (void)::fchmod(fd, existing.st_mode & (S_ISVTX | S_IRWXU | S_IRWXG | S_IRWXO));
    ::close(fd);
    removal_.mark(name);
    temporary_ = std::move(name);
    return;
  }
}

ReplacedFile::~ReplacedFile() {
  if (!committed_ && made()) std::remove(temporary_.c_str());
}

std::string ReplacedFile::commit() {
  if (made() && temporary_ == target_) return {};
  if (!made() || std::rename(temporary_.c_str(), target_.c_str()) != 0)
    return "Cannot replace file " + name_;
  removal_.clear();
  committed_ = true;
  return {};
}

std::string ReplacedFile::as_target(std::string message) const {
  if (!made()) return message;
  std::size_t at = message.find(temporary_);
  if (at != std::string::npos) message.replace(at, temporary_.size(), name_);
  return message;
}

}  // namespace vx
