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

std::string ReplacedFile::as_target(std::string message, std::string_view target_name) const {
  std::size_t at = message.find(temporary_);
  if (at != std::string::npos) message.replace(at, temporary_.size(), target_name);
  return message;
}

}  // namespace vx
