/*
 * Starts the user's shell as a child and polls until it ends. run_shell first builds the spawn
 * settings, then ignores the terminal's interrupt and quit signals in this process, spawns, and
 * calls the caller's wait function between polls. Both helper objects undo their work when
 * run_shell returns, also after a failed start.
 */
#include "platform/child_process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <vector>

extern char** environ;

namespace vx {

namespace {

// While the child runs, the terminal's interrupt and quit keys are its own.
class SignalsLeftToChild {
 public:
  SignalsLeftToChild() {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGINT, &ignore, &interrupt_);
    sigaction(SIGQUIT, &ignore, &quit_);
  }
  ~SignalsLeftToChild() {
    sigaction(SIGINT, &interrupt_, nullptr);
    sigaction(SIGQUIT, &quit_, nullptr);
  }
  SignalsLeftToChild(const SignalsLeftToChild&) = delete;
  SignalsLeftToChild& operator=(const SignalsLeftToChild&) = delete;

 private:
  struct sigaction interrupt_ {};
  struct sigaction quit_ {};
};

class SpawnSettings {
 public:
  SpawnSettings() {
    posix_spawn_file_actions_init(&actions_);
    posix_spawnattr_init(&attributes_);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGINT);
    sigaddset(&defaults, SIGQUIT);
    // Ignored signals stay ignored across exec, so without this reset the child would start with
    // the SIG_IGN that SignalsLeftToChild sets, and Ctrl-C would not reach it.
    posix_spawnattr_setsigdefault(&attributes_, &defaults);
    posix_spawnattr_setflags(&attributes_, POSIX_SPAWN_SETSIGDEF);
    // Input from the terminal, never from a script the program is reading;
    // without a terminal the child reads nothing and cannot hang.
    int terminal = open("/dev/tty", O_RDONLY | O_CLOEXEC);
    // The open is only a probe: the descriptor is closed again, and the child opens the terminal
    // itself as its descriptor 0.
    if (terminal >= 0) {
      close(terminal);
      posix_spawn_file_actions_addopen(&actions_, 0, "/dev/tty", O_RDONLY, 0);
    } else {
      posix_spawn_file_actions_addopen(&actions_, 0, "/dev/null", O_RDONLY, 0);
    }
  }
  ~SpawnSettings() {
    posix_spawn_file_actions_destroy(&actions_);
    posix_spawnattr_destroy(&attributes_);
  }
  SpawnSettings(const SpawnSettings&) = delete;
  SpawnSettings& operator=(const SpawnSettings&) = delete;

  const posix_spawn_file_actions_t* actions() const { return &actions_; }
  const posix_spawnattr_t* attributes() const { return &attributes_; }

 private:
  posix_spawn_file_actions_t actions_{};
  posix_spawnattr_t attributes_{};
};

}  // namespace

std::string user_shell() {
  for (const char* name : {"COMSPEC", "SHELL"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && *value != '\0') return value;
  }
  return "/bin/sh";
}

int run_shell(std::string_view shell, const std::function<void()>& wait_a_little) {
  std::string program(shell);
  std::vector<char*> arguments{program.data(), nullptr};

  // Buffered output goes out first, or it could appear after what the child writes.
  std::fflush(nullptr);
  SpawnSettings settings;
  SignalsLeftToChild signals;
  pid_t child = 0;
  // A bare name such as bash is looked up in PATH, while /bin/sh or ./sh is started as written.
  bool search = program.find('/') == std::string::npos;
  int error = search ? posix_spawnp(&child, program.c_str(), settings.actions(),
                                    settings.attributes(), arguments.data(), environ)
                     : posix_spawn(&child, program.c_str(), settings.actions(),
                                   settings.attributes(), arguments.data(), environ);
  if (error != 0) return error;
  int status = 0;
  for (;;) {
    pid_t done = waitpid(child, &status, WNOHANG);
    // WNOHANG gives 0 while the child runs, so the loop goes on; an interrupted call is tried
    // again, and any other failure ends the wait as well.
    if (done == child || (done < 0 && errno != EINTR)) return 0;
    wait_a_little();
  }
}

}  // namespace vx
