#pragma once
// What BATCH and LOG own: the open batch levels, the selection file written
// while they run, and the command log.

#include <string>
#include <vector>

#include "platform/owned_file.h"
#include "platform/working_file.h"

namespace vx {

struct BatchState {
  // The innermost level is the back of the stack.
  std::vector<OwnedFile> stack;
  // A key or an error asks the running levels to end before their next line.
  bool abort_request = false;
  // Names of images chosen while a batch level runs (SELECT lines open it).
  OwnedFile select_file;
  WorkingFile select_working_file;
  // SET PROMPT shows each batch line as it runs; SET DELAY waits after it.
  bool prompt = true;
  bool delay = false;
  OwnedFile log;
  std::string log_name;  // as typed

  [[nodiscard]] bool active() const { return !stack.empty(); }
  [[nodiscard]] int depth() const { return static_cast<int>(stack.size()) - 1; }
  [[nodiscard]] bool log_on() const { return log != nullptr; }
};

}  // namespace vx
