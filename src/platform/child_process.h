#pragma once
// Running an interactive shell for the user. The child shares the terminal the program was started
// from and the program waits for it; Ctrl-C then belongs to the child.

#include <functional>
#include <string>
#include <string_view>

namespace vx {

// COMSPEC when set, else SHELL, else /bin/sh.
[[nodiscard]] std::string user_shell();

// 0 when the child ran (whatever it returned), else the errno of the failed
// start. While the child runs, wait_a_little is called again and again (it
// sleeps a few milliseconds and keeps a window alive).
[[nodiscard]] int run_shell(std::string_view shell, const std::function<void()>& wait_a_little);

}  // namespace vx
