#include "platform/working_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/paths.h"

namespace vx {

namespace {

// Runs of one process (tests run programs side by side) number their names.
constexpr int kOwnNamesMax = 16;
constexpr int kAttempts = 8;

enum class Locking { kLocked, kBusy, kUnavailable };

struct Locked {
  Locking outcome = Locking::kUnavailable;
  int fd = -1;
};

// "C:\BROWSE.CMD" with the process id: "C:\BROWSE-4711.CMD" (then "-4711-2" ...).
std::string own_name(std::string_view fixed, int count) {
  std::size_t base = fixed.find_last_of("\\/:");
  base = base == std::string_view::npos ? 0 : base + 1;
  std::size_t dot = fixed.rfind('.');
  if (dot == std::string_view::npos || dot < base) dot = fixed.size();
  std::string mark = "-" + std::to_string(::getpid());
  if (count > 1) mark += "-" + std::to_string(count);
  return std::string(fixed.substr(0, dot)) + mark + std::string(fixed.substr(dot));
}

bool same_file(int fd, const std::string& path) {
  struct stat opened {};
  struct stat named {};
  return ::fstat(fd, &opened) == 0 && ::stat(path.c_str(), &named) == 0 &&
         opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

// The lock is taken on the file itself, created when it is not there; it is
// never emptied here, since another run may be using it.
Locked lock_existing(const std::string& path) {
  if (path.empty()) return {};
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0 && errno == EACCES) fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return {};
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
      bool busy = errno == EWOULDBLOCK;
      ::close(fd);
      return {busy ? Locking::kBusy : Locking::kUnavailable, -1};
    }
    // The holder before may have deleted the file between the open and the
    // lock: then the lock is on a file nobody else will find.
    if (same_file(fd, path)) return {Locking::kLocked, fd};
    ::close(fd);
  }
  return {};
}

// Takes away what stands under a fresh file's name: a link (removed, never
// followed) or a file no live run holds. False when it must stay.
bool clear_name(const std::string& path) {
  struct stat entry {};
  if (::lstat(path.c_str(), &entry) != 0) return errno == ENOENT;
  if (S_ISLNK(entry.st_mode)) return ::unlink(path.c_str()) == 0;
  int fd = ::open(path.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return false;
  bool cleared =
      ::flock(fd, LOCK_EX | LOCK_NB) == 0 && same_file(fd, path) && ::unlink(path.c_str()) == 0;
  ::close(fd);
  return cleared;
}

// A new file made under the name, so nothing planted there is written through.
Locked lock_fresh(const std::string& path) {
  if (path.empty()) return {};
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
      if (errno != EEXIST) return {};
      if (!clear_name(path)) return {Locking::kBusy, -1};
      continue;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && same_file(fd, path)) return {Locking::kLocked, fd};
    ::close(fd);
  }
  return {Locking::kBusy, -1};
}

Locked lock_path(const std::string& path, bool fresh) {
  return fresh ? lock_fresh(path) : lock_existing(path);
}

}  // namespace

int WorkingFile::lock(std::string_view fixed_name, bool fresh) {
  release();
  if (fixed_name != fixed_) {
    fixed_ = std::string(fixed_name);
    own_name_ = false;
  }
  name_ = fixed_;
  if (!own_name_) {
    Locked fixed = lock_path(resolve_path(fixed_), fresh);
    if (fixed.outcome != Locking::kBusy) return fixed.fd;
    own_name_ = true;
  }
  for (int count = 1; count <= kOwnNamesMax; ++count) {
    std::string candidate = own_name(fixed_, count);
    Locked own = lock_path(resolve_path(candidate), fresh);
    if (own.outcome == Locking::kBusy) continue;
    name_ = candidate;
    return own.fd;
  }
  return -1;
}

OwnedFile WorkingFile::open(std::string_view fixed_name, const char* mode) {
  int fd = lock(fixed_name, false);
  if (fd < 0) return nullptr;
  if (mode[0] == 'w' && ::ftruncate(fd, 0) != 0) {
    ::close(fd);
    return nullptr;
  }
  OwnedFile file(::fdopen(fd, mode));
  if (!file) ::close(fd);
  return file;
}

OwnedFile WorkingFile::create(std::string_view fixed_name) {
  int fd = lock(fixed_name, true);
  if (fd < 0) return nullptr;
  OwnedFile file(::fdopen(fd, "w+b"));
  if (!file) ::close(fd);
  return file;
}

std::string WorkingFile::take(std::string_view fixed_name) {
  if (held_ >= 0 && fixed_name == fixed_) return name_;
  held_ = lock(fixed_name, false);
  return name_;
}

void WorkingFile::release() {
  if (held_ >= 0) ::close(held_);
  held_ = -1;
}

}  // namespace vx
