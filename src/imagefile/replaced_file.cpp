#include "imagefile/replaced_file.h"

#include <cstdio>
#include <filesystem>

#include "platform/paths.h"

namespace vx {

namespace fs = std::filesystem;

ReplacedFile::ReplacedFile(std::string_view dos_path) : target_(resolve_path(dos_path)) {
  std::error_code error;
  // A link keeps pointing where it did: the file it names is replaced.
  if (fs::is_symlink(fs::symlink_status(target_, error))) {
    fs::path real = fs::weakly_canonical(target_, error);
    if (!error) target_ = real.string();
  }
  fs::file_status status = fs::status(target_, error);
  // Devices and pipes (/dev/null) are written in place, never replaced.
  if (fs::exists(status) && !fs::is_regular_file(status)) {
    temporary_ = target_;
    committed_ = true;
  } else {
    temporary_ = target_ + ".partial";
  }
}

ReplacedFile::~ReplacedFile() {
  if (!committed_) std::remove(temporary_.c_str());
}

std::string ReplacedFile::commit() {
  if (temporary_ == target_) return {};
  if (std::rename(temporary_.c_str(), target_.c_str()) != 0)
    return "Cannot replace file " + target_;
  committed_ = true;
  return {};
}

}  // namespace vx
