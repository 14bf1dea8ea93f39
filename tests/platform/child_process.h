#pragma once
// Runs a built program (vantix unless named) as a child process with pipes on
// its standard streams.

#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace vx::testing {

class ChildProcess {
 public:
  explicit ChildProcess(std::vector<std::string> arguments, const char* name = "vantix") {
    int to_child[2] = {-1, -1};
    int from_child[2] = {-1, -1};
    int errors_from_child[2] = {-1, -1};
    if (pipe(to_child) != 0 || pipe(from_child) != 0 || pipe(errors_from_child) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      dup2(to_child[0], STDIN_FILENO);
      dup2(from_child[1], STDOUT_FILENO);
      dup2(errors_from_child[1], STDERR_FILENO);
      for (int* ends : {to_child, from_child, errors_from_child}) {
        close(ends[0]);
        close(ends[1]);
      }
      unsetenv("DISPLAY");
      unsetenv("WAYLAND_DISPLAY");
      std::string program = std::string(VX_BINARY_DIR) + "/" + name;
      std::vector<char*> argv{program.data()};
      for (std::string& argument : arguments) argv.push_back(argument.data());
      argv.push_back(nullptr);
      execv(program.c_str(), argv.data());
      _exit(127);
    }
    close(to_child[0]);
    close(from_child[1]);
    close(errors_from_child[1]);
    input_ = to_child[1];
    output_ = from_child[0];
    errors_ = errors_from_child[0];
  }
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;
  ~ChildProcess() {
    if (pid_ > 0 && !waited_) {
      kill(pid_, SIGKILL);
      finish();
    }
  }

  // A child that ends before reading all of it (a refused option) closes its
  // input: the write then fails with EPIPE instead of killing the test.
  void write_input(const std::string& text) {
    ::signal(SIGPIPE, SIG_IGN);
    std::size_t done = 0;
    while (done < text.size()) {
      ssize_t wrote = write(input_, text.data() + done, text.size() - done);
      if (wrote <= 0) return;
      done += static_cast<std::size_t>(wrote);
    }
  }
  void close_input() {
    if (input_ >= 0) close(input_);
    input_ = -1;
  }
  // Waits for the first output, at most the timeout.
  bool wait_for_output(int timeout_ms) {
    pollfd fds{output_, POLLIN, 0};
    if (poll(&fds, 1, timeout_ms) <= 0) return false;
    drain(output_, out);
    return true;
  }
  void send_signal(int signal_number) { kill(pid_, signal_number); }
  // Closes the input, reads both outputs to their end and reaps the child.
  void finish() {
    close_input();
    read_all();
    int wait_status = 0;
    rusage usage{};
    wait4(pid_, &wait_status, 0, &usage);
    max_rss_kb = usage.ru_maxrss;
    waited_ = true;
    if (WIFEXITED(wait_status)) status = WEXITSTATUS(wait_status);
    signalled = WIFSIGNALED(wait_status);
  }

  std::string out;
  std::string err;
  int status = -1;
  bool signalled = false;
  long max_rss_kb = 0;  // the child's largest resident size

 private:
  static bool drain(int fd, std::string& into) {
    char buffer[4096];
    ssize_t got = read(fd, buffer, sizeof buffer);
    if (got <= 0) return false;
    into.append(buffer, static_cast<std::size_t>(got));
    return true;
  }
  void read_all() {
    bool out_open = output_ >= 0;
    bool err_open = errors_ >= 0;
    while (out_open || err_open) {
      pollfd fds[2] = {{out_open ? output_ : -1, POLLIN, 0}, {err_open ? errors_ : -1, POLLIN, 0}};
      if (poll(fds, 2, 30'000) <= 0) break;
      if (fds[0].revents != 0) out_open = drain(output_, out);
      if (fds[1].revents != 0) err_open = drain(errors_, err);
    }
    close(output_);
    close(errors_);
    output_ = errors_ = -1;
  }

  pid_t pid_ = -1;
  bool waited_ = false;
  int input_ = -1;
  int output_ = -1;
  int errors_ = -1;
};

// One whole run fed the given standard input.
inline ChildProcess& run_to_end(ChildProcess& child, const std::string& input) {
  child.write_input(input);
  child.finish();
  return child;
}

}  // namespace vx::testing
