#pragma once
// Running a shell for the user: interactive, or on one command line. The
// child shares the terminal the program was started from and the program waits
// for it; Ctrl-C then belongs to the child.

#include <string>
#include <string_view>

namespace vx {

// COMSPEC when set, else SHELL, else /bin/sh.
[[nodiscard]] std::string user_shell();

// 0 when the child ran (whatever it returned), else the errno of the failed start.
[[nodiscard]] int run_shell(std::string_view shell, std::string_view command);

}  // namespace vx
