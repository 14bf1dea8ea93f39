#pragma once
// Working files of fixed names (C:\BROWSE.CMD, C:\VANTIX.SEL, C:\REFRESH.TMP,
// the image buffer files C:\___BUF<letter>.TMP) are shared by every run of the
// user, since they all see the same drive C:. A run locks such a file while it
// uses it; a run that finds it locked by another live run uses the name with
// its process id instead (C:\BROWSE-4711.CMD), silently, for the rest of the
// run. The system drops the locks of a run that ends in any way, so a dead
// run's lock never blocks.
//
// Two ways to hold the lock:
//   OwnedFile file = working.open(name, "w");   // the lock goes with the stream
//   std::string dos_name = working.take(name);  // held until release()
// A file that must start empty and never be written through something planted
// under its name (the image buffer files, one WorkingFile per letter) is
// made anew by create().

#include <string>
#include <string_view>

#include "platform/owned_file.h"

namespace vx {

class WorkingFile {
 public:
  WorkingFile() = default;
  WorkingFile(const WorkingFile&) = delete;
  WorkingFile& operator=(const WorkingFile&) = delete;
  ~WorkingFile() { release(); }

  // The file opened as fopen would with mode ("w" empties it only once it is
  // locked); the lock lasts as long as the stream. Null when it cannot be opened.
  [[nodiscard]] OwnedFile open(std::string_view fixed_name, const char* mode);
  // A new empty file, made with O_CREAT | O_EXCL | O_NOFOLLOW and locked as
  // long as the stream. A link found under the name is removed, not followed,
  // and so is a file no live run holds; delete the file (by name()) before
  // the stream is closed, so no other run can take it in between.
  [[nodiscard]] OwnedFile create(std::string_view fixed_name);
  // Locks the file until release() and gives the DOS name to use for it. When
  // the file cannot be made at all no lock is held, and the name is the fixed
  // one: opening it then fails as it would have.
  [[nodiscard]] std::string take(std::string_view fixed_name);
  void release();

  // The DOS name last given out for the fixed name.
  [[nodiscard]] const std::string& name() const { return name_; }

 private:
  // A locked descriptor of the file the run may use, its DOS name in name_;
  // -1 when none could be opened. Fresh: made anew as create() says.
  int lock(std::string_view fixed_name, bool fresh);

  std::string fixed_;
  std::string name_;
  bool own_name_ = false;
  int held_ = -1;
};

}  // namespace vx
