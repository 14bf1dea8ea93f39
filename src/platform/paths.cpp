#include "platform/paths.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <optional>

#include "platform/ascii_case.h"

namespace vx {

namespace {

bool exists(const std::string& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0;
}

bool has_drive(std::string_view dos_path) {
  return dos_path.size() >= 2 && dos_path[1] == ':' && upper_ascii(dos_path[0]) >= 'A' &&
         upper_ascii(dos_path[0]) <= 'Z';
}

struct DirCloser {
  void operator()(DIR* dir) const { ::closedir(dir); }
};

// The entry of directory that matches name without regard to case; when several
// do, the first in byte order, so that the choice does not depend on the listing.
std::optional<std::string> find_ignoring_case(const std::string& directory, std::string_view name) {
  std::unique_ptr<DIR, DirCloser> dir(::opendir(directory.empty() ? "." : directory.c_str()));
  if (!dir) return std::nullopt;
  std::optional<std::string> best;
  while (const dirent* entry = ::readdir(dir.get())) {
    std::string_view candidate = entry->d_name;
    if (!same_ignoring_case(candidate, name)) continue;
    if (!best || candidate < *best) best = std::string(candidate);
  }
  return best;
}

std::string join(const std::string& directory, std::string_view name) {
  if (directory.empty()) return std::string(name);
  if (directory.back() == '/') return directory + std::string(name);
  return directory + "/" + std::string(name);
}

// Appends the components of relative (already '/'-separated) to base, each one
// as it exists on disk; once one is missing the rest are kept as written.
std::string resolve_components(std::string base, std::string_view relative) {
  bool found_so_far = true;
  std::size_t pos = 0;
  while (pos <= relative.size()) {
    std::size_t end = relative.find('/', pos);
    if (end == std::string_view::npos) end = relative.size();
    std::string_view part = relative.substr(pos, end - pos);
    pos = end + 1;
    if (part.empty()) continue;
    std::string exact = join(base, part);
    if (found_so_far && !exists(exact) && part != "." && part != "..") {
      if (auto match = find_ignoring_case(base, part)) {
        base = join(base, *match);
        continue;
      }
      found_so_far = false;
    }
    base = std::move(exact);
  }
  return base;
}

std::string with_slashes(std::string_view dos_path) {
  std::string path(dos_path);
  for (char& c : path)
    if (c == '\\') c = '/';
  return path;
}

}  // namespace

std::string real_path(const std::string& path) {
  std::unique_ptr<char, decltype(&std::free)> real(::realpath(path.c_str(), nullptr), &std::free);
  return real ? std::string(real.get()) : std::string();
}

bool lies_in(const std::string& directory, const std::string& path) {
  if (directory.empty() || !path.starts_with(directory)) return false;
  return path.size() == directory.size() || path[directory.size()] == '/' ||
         directory.back() == '/';
}

std::string current_drive_directory() {
  std::string here = current_directory();
  std::string best;
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    std::string directory = drive_directory(letter);
    if (lies_in(real_path(directory), here) && directory.size() > best.size()) best = directory;
  }
  return best;
}

namespace {

// C: holds files with fixed names (REFRESH.TMP, BROWSE.CMD): in a shared
// temporary directory another user could plant a link under such a name, so
// they live in a directory of the user's own inside it.
std::string private_temporary_directory() {
  const char* temporary = std::getenv("TMPDIR");
  std::string base = (temporary != nullptr && *temporary != '\0') ? temporary : "/tmp";
  std::string directory = base + "/vantix-" + std::to_string(::getuid());
  ::mkdir(directory.c_str(), 0700);
  struct stat status {};
  if (::lstat(directory.c_str(), &status) != 0 || !S_ISDIR(status.st_mode) ||
      status.st_uid != ::getuid() || (status.st_mode & 077) != 0)
    return {};
  return directory;
}

}  // namespace

std::string drive_directory(char letter) {
  char drive = upper_ascii(letter);
  if (drive < 'A' || drive > 'Z') return {};
  std::string variable = std::string("VXDRIVE_") + drive;
  const char* value = std::getenv(variable.c_str());
  if (value != nullptr && *value != '\0') return value;
  if (drive != 'C') return {};
  return private_temporary_directory();
}

std::string resolve_path(std::string_view dos_path) {
  if (has_drive(dos_path)) {
    std::string root = drive_directory(dos_path[0]);
    if (root.empty()) return {};
    std::string rest = with_slashes(dos_path.substr(2));
    if (rest.starts_with('/')) return resolve_components(root, rest);
    // "C:NAME" is relative to the current directory when it lies on that drive.
    std::string here = current_directory();
    return resolve_components(lies_in(real_path(root), here) ? here : root, rest);
  }
  std::string path = with_slashes(dos_path);
  if (!path.starts_with('/')) return resolve_components({}, path);
  // A rooted name is a Linux path when its first part exists there, else it
  // starts at the root of the current drive.
  std::string absolute = resolve_components("/", path);
  std::string first = path.substr(0, path.find('/', 1));
  std::string drive_root = current_drive_directory();
  if (drive_root.empty() || exists(resolve_components("/", first))) return absolute;
  return resolve_components(drive_root, path);
}

bool select_drive(char letter) {
  std::string directory = drive_directory(letter);
  return !directory.empty() && ::chdir(directory.c_str()) == 0;
}

std::string current_directory() {
  std::unique_ptr<char, decltype(&std::free)> here(::getcwd(nullptr, 0), &std::free);
  return here ? std::string(here.get()) : std::string();
}

bool is_ordinary_file(const std::string& linux_path) {
  struct stat info {};
  return ::stat(linux_path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool is_output_target(const std::string& linux_path) {
  struct stat info {};
  return ::stat(linux_path.c_str(), &info) != 0 || S_ISREG(info.st_mode) || S_ISCHR(info.st_mode);
}

bool change_directory(std::string_view dos_path) {
  std::string path = resolve_path(dos_path);
  return !path.empty() && ::chdir(path.c_str()) == 0;
}

namespace {

bool glob_matches(std::string_view mask, std::string_view name) {
  // Iterative match with one backtrack point for the last '*'.
  std::size_t m = 0;
  std::size_t n = 0;
  std::size_t star = std::string_view::npos;
  std::size_t resume = 0;
  while (n < name.size()) {
    if (m < mask.size() && (mask[m] == '?' || upper_ascii(mask[m]) == upper_ascii(name[n]))) {
      ++m;
      ++n;
    } else if (m < mask.size() && mask[m] == '*') {
      star = m++;
      resume = n;
    } else if (star != std::string_view::npos) {
      m = star + 1;
      n = ++resume;
    } else {
      return false;
    }
  }
  while (m < mask.size() && mask[m] == '*') ++m;
  return m == mask.size();
}

}  // namespace

bool mask_matches(std::string_view mask, std::string_view name) {
  if (glob_matches(mask, name)) return true;
  // As on DOS, "NAME.*" also takes names without an extension.
  if (mask.ends_with(".*") && name.find('.') == std::string_view::npos)
    return glob_matches(mask.substr(0, mask.size() - 2), name);
  return false;
}

std::string beside_file(std::string_view file_path, std::string_view name) {
  if (name.find_first_of("\\:/") != std::string_view::npos) return std::string(name);
  std::size_t cut = file_path.find_last_of("\\:/");
  if (cut == std::string_view::npos) return std::string(name);
  return std::string(file_path.substr(0, cut + 1)).append(name);
}

}  // namespace vx
