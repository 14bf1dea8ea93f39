#pragma once
// An output file that replaces its target only once it is complete: writes go
// to a temporary file beside the target, which is renamed over it at the end,
// so a write that fails part-way leaves any earlier file of that name intact.
// The temporary file has a name no other run can hold (made exclusively, with
// a random part) and is removed on every way out, terminating signals too. The
// finished file keeps the permission bits of the file it replaces; a new one
// gets those of any new file. A character device (/dev/null) is written
// directly; a pipe, a directory or any other kind of file is not written.

#include <cerrno>
#include <string>
#include <string_view>

#include "platform/signal_cleanup.h"

namespace vx {

class ReplacedFile {
 public:
  explicit ReplacedFile(std::string_view dos_path);
  ReplacedFile(const ReplacedFile&) = delete;
  ReplacedFile& operator=(const ReplacedFile&) = delete;
  // Removes the temporary file unless it was committed.
  ~ReplacedFile();

  // Whether there is a file to write: not when the name stands for nothing (a
  // drive letter with no directory) or its directory takes no new file.
  [[nodiscard]] bool made() const { return !temporary_.empty(); }
  // Why it was not made: the system's error number, 0 for a target of a kind
  // that takes no output.
  [[nodiscard]] int failure() const { return failure_; }
  // The file to write (a Linux path), empty unless made().
  [[nodiscard]] const std::string& temporary_path() const { return temporary_; }
  // Renames the temporary file over the target; a message when that fails.
  [[nodiscard]] std::string commit();
  // A message about the temporary file, naming the target as the user gave it.
  [[nodiscard]] std::string as_target(std::string message) const;

 private:
  void make_temporary();

  std::string name_;  // as the user gave it
  std::string target_;
  std::string temporary_;
  SignalRemoval removal_;
  bool committed_ = false;
  int failure_ = ENOENT;
};

}  // namespace vx
