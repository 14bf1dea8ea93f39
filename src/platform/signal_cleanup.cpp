#include "platform/signal_cleanup.h"

#include <limits.h>
#include <pthread.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <csignal>
#include <cstring>

namespace vx {

namespace {

// A slot is free, being filled or emptied by its owner, or marked; the handler
// only reads marked ones, so it never sees a half-written path.
enum SlotState : int { kFree = 0, kBusy = 1, kMarked = 2 };

struct Slot {
  std::atomic<int> state{kFree};
  char path[PATH_MAX] = {};
};

// Room for the 26 image buffer files with the refresh file and the outputs.
constexpr std::size_t kSlots = 64;
std::array<Slot, kSlots> slots;

constexpr std::array<int, 4> kTerminating{SIGTERM, SIGHUP, SIGQUIT, SIGXFSZ};

// The signals above and Ctrl-C, which one of the programs hands here too.
sigset_t terminating_signals() {
  sigset_t set;
  sigemptyset(&set);
  for (int number : kTerminating) sigaddset(&set, number);
  sigaddset(&set, SIGINT);
  return set;
}

void on_terminating_signal(int signal_number) {
  for (Slot& slot : slots)
    if (slot.state.load() == kMarked) ::unlink(slot.path);
  // Ends the run the way the signal would have: the default action, once
  // this handler returns and the signal is unblocked.
  std::signal(signal_number, SIG_DFL);
  std::raise(signal_number);
}

}  // namespace

void remove_marked_files_on_signals(bool ctrl_c_too) {
  static_assert(std::atomic<int>::is_always_lock_free);
  struct sigaction action {};
  action.sa_handler = on_terminating_signal;
  action.sa_mask = terminating_signals();
  auto take = [&action](int number) {
    // A signal ignored from the start stays ignored (nohup, a shell's trap).
    struct sigaction before {};
    if (sigaction(number, nullptr, &before) == 0 && before.sa_handler == SIG_IGN) return;
    sigaction(number, &action, nullptr);
  };
  for (int number : kTerminating) take(number);
  if (ctrl_c_too) take(SIGINT);
}

SignalsHeld::SignalsHeld() {
  sigset_t held = terminating_signals();
  pthread_sigmask(SIG_BLOCK, &held, &before_);
}

SignalsHeld::~SignalsHeld() { pthread_sigmask(SIG_SETMASK, &before_, nullptr); }

void SignalRemoval::mark(const std::string& linux_path) {
  clear();
  if (linux_path.empty() || linux_path.size() >= PATH_MAX) return;
  for (std::size_t i = 0; i < kSlots; ++i) {
    int expected = kFree;
    if (!slots[i].state.compare_exchange_strong(expected, kBusy)) continue;
    std::memcpy(slots[i].path, linux_path.c_str(), linux_path.size() + 1);
    slots[i].state.store(kMarked);
    slot_ = static_cast<int>(i);
    return;
  }
}

void SignalRemoval::clear() {
  if (slot_ < 0) return;
  slots[static_cast<std::size_t>(slot_)].state.store(kFree);
  slot_ = -1;
}

}  // namespace vx
