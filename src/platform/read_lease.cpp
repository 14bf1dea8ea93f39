#include "platform/read_lease.h"

#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

#include <csignal>
#include <mutex>
#include <system_error>
#include <utility>

namespace vx {

namespace {

int lease_signal() { return SIGRTMIN + 2; }

void ignore_signal(int) {}

// A break can reach the process as a whole in the moment between taking the
// lease and pointing it at the watcher; it must not end the program then.
void keep_stray_breaks_harmless() {
  static std::once_flag once;
  std::call_once(once, [] {
    struct sigaction current {};
    if (sigaction(lease_signal(), nullptr, &current) != 0 || current.sa_handler != SIG_DFL) return;
    struct sigaction action {};
    action.sa_handler = ignore_signal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(lease_signal(), &action, nullptr);
  });
}

}  // namespace

ReadLease::ReadLease(int descriptor, std::function<void()> before_write)
    : descriptor_(descriptor), before_write_(std::move(before_write)) {
  if (descriptor < 0) return;
  keep_stray_breaks_harmless();
  // Taken here, so that nothing waits for the watcher to start; a break that
  // comes before the watcher has made itself the owner sends no signal, and
  // the watcher finds it in the lease itself when it looks first.
  if (::fcntl(descriptor_, F_SETSIG, lease_signal()) != 0 ||
      ::fcntl(descriptor_, F_SETLEASE, F_RDLCK) != 0)
    return;
  // The watcher starts with every signal blocked, so a termination signal is
  // handled on the command thread, which the clean-up then stops in its tracks.
  sigset_t all;
  sigset_t before;
  sigfillset(&all);
  pthread_sigmask(SIG_SETMASK, &all, &before);
  try {
    watcher_ = std::jthread([this](const std::stop_token& stop) { watch(stop); });
  } catch (const std::system_error&) {
    ::fcntl(descriptor_, F_SETLEASE, F_UNLCK);
  }
  pthread_sigmask(SIG_SETMASK, &before, nullptr);
  held_ = watcher_.joinable();
}

ReadLease::~ReadLease() {
  if (!watcher_.joinable()) return;
  watcher_.request_stop();
  // The signal waits, blocked, until the watcher asks for it.
  pthread_kill(watcher_.native_handle(), lease_signal());
}

void ReadLease::watch(const std::stop_token& stop) {
  sigset_t wake;
  sigemptyset(&wake);
  sigaddset(&wake, lease_signal());
  f_owner_ex owner{F_OWNER_TID, ::gettid()};
  // Without the signal the watcher cannot hear of a break: the copy is
  // filled now instead.
  const bool told = ::fcntl(descriptor_, F_SETOWN_EX, &owner) == 0;
  // A break shows in the lease itself, also one whose signal went astray.
  while (told && !stop.stop_requested() && ::fcntl(descriptor_, F_GETLEASE) == F_RDLCK) {
    siginfo_t info{};
    sigwaitinfo(&wake, &info);
  }
  if (!stop.stop_requested()) before_write_();
  ::fcntl(descriptor_, F_SETLEASE, F_UNLCK);
}

}  // namespace vx
