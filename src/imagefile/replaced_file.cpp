#include "imagefile/replaced_file.h"

#include <cstdio>

#include "platform/paths.h"

namespace vx {

ReplacedFile::ReplacedFile(std::string_view dos_path)
    : target_(resolve_path(dos_path)), temporary_(target_ + ".partial") {}

ReplacedFile::~ReplacedFile() {
  if (!committed_) std::remove(temporary_.c_str());
}

std::string ReplacedFile::commit() {
  if (std::rename(temporary_.c_str(), target_.c_str()) != 0) return "Cannot replace file " + target_;
  committed_ = true;
  return {};
}

}  // namespace vx
