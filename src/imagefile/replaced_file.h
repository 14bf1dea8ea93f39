#pragma once
// An output file that replaces its target only once it is complete: writes go
// to a temporary file beside the target, which is renamed over it at the end,
// so a write that fails part-way leaves any earlier file of that name intact.
// A target that exists but is no regular file (a device such as /dev/null) is
// written directly.

#include <string>
#include <string_view>

namespace vx {

class ReplacedFile {
 public:
  explicit ReplacedFile(std::string_view dos_path);
  ReplacedFile(const ReplacedFile&) = delete;
  ReplacedFile& operator=(const ReplacedFile&) = delete;
  // Removes the temporary file unless it was committed.
  ~ReplacedFile();

  // The file to write (a Linux path; its name keeps the target's extension).
  [[nodiscard]] const std::string& temporary_path() const { return temporary_; }
  // Renames the temporary file over the target; a message when that fails.
  [[nodiscard]] std::string commit();
  // A message about the temporary file, naming the target as the user gave it.
  [[nodiscard]] std::string as_target(std::string message, std::string_view target_name) const;

 private:
  std::string target_;
  std::string temporary_;
  bool committed_ = false;
};

}  // namespace vx
