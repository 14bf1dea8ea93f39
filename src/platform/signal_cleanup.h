#pragma once
// Files a run must not leave behind however it ends: the temporary file of an
// output still being written, the disk copy of the refresh buffer. Their
// owners remove them on every ordinary way out; a terminating signal removes
// the marked ones in its handler, and the run then ends as the signal ends it.

#include <signal.h>

#include <string>

namespace vx {

// Installs the handler for SIGTERM, SIGHUP, SIGQUIT and SIGXFSZ (a file size
// limit), and for SIGINT too in a program with no Ctrl-C handling of its own;
// a signal the run was started with ignored stays ignored.
void remove_marked_files_on_signals(bool ctrl_c_too);

// While it lives those signals wait in this thread, so that a file can be
// made and marked with none falling between the two.
class SignalsHeld {
 public:
  SignalsHeld();
  SignalsHeld(const SignalsHeld&) = delete;
  SignalsHeld& operator=(const SignalsHeld&) = delete;
  ~SignalsHeld();

 private:
  sigset_t before_{};
};

// Marks one Linux path for removal by the handler while the mark is held.
// Marking never fails loudly: with every slot taken the file is just unmarked.
class SignalRemoval {
 public:
  SignalRemoval() = default;
  SignalRemoval(const SignalRemoval&) = delete;
  SignalRemoval& operator=(const SignalRemoval&) = delete;
  ~SignalRemoval() { clear(); }

  void mark(const std::string& linux_path);
  // The file is no longer the handler's to remove (renamed, deleted, kept).
  void clear();

 private:
  int slot_ = -1;
};

}  // namespace vx
