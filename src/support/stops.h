#pragma once
// The ways a run ends other than returning from a command. Each is thrown where
// the program decides to stop and caught once, by the program's runner.

#include <string>

namespace vx {

// Emergency shutdown with a message and exit status 2 (Ctrl-C, exhausted memory).
struct FatalStop {
  std::string message;
};

// Orderly end as QUIT does it: end of scripted input, or the window was closed.
struct QuitRequest {};

// A block given back that the allocator never handed out (or gave back twice).
// The runner returns to text mode, prints the report to standard error, exit 1.
struct MemoryTagError {
  std::string report;
};

}  // namespace vx
