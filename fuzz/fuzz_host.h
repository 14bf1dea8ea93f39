#pragma once
// The keyboard and screen of a fuzzed session: keys from the input, and a
// guard that cuts short a command that waits or polls without end.

#include "support/scripted_host.h"

namespace vx::fuzz {

// Thrown when a session has polled or waited too long.
struct Runaway {};

class FuzzHost : public vx::testing::ScriptedHost {
 public:
  bool key_ends_wait() override {
    count();
    return true;
  }
  bool key_waiting() override {
    count();
    return ScriptedHost::key_waiting();
  }
  void wait_ms(int delay_ms) override {
    count();
    ScriptedHost::wait_ms(delay_ms);
  }
  void present(const vx::Frame& frame, bool force) override {
    count();
    ScriptedHost::present(frame, force);
  }

 private:
  void count() {
    if (++polls_ > 200'000) throw Runaway{};
  }
  int polls_ = 0;
};

}  // namespace vx::fuzz
