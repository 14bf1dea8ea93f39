#pragma once
// A read lease on an open file: whoever opens the file to write or truncates
// it is held back by the system until before_write has run, on a thread of
// the lease's own, and the lease has been given up. A copy read from the file
// bit by bit can so be completed before the file changes under it.

#include <functional>
#include <thread>

namespace vx {

class ReadLease {
 public:
  // Takes the lease on an ordinary file open for reading; held() tells
  // whether it was had (not when the file is open for writing elsewhere, is
  // not ours, or lies on a file system that keeps no leases).
  ReadLease(int descriptor, std::function<void()> before_write);
  ReadLease(const ReadLease&) = delete;
  ReadLease& operator=(const ReadLease&) = delete;
  ~ReadLease();  // gives the lease up

  [[nodiscard]] bool held() const { return held_; }

 private:
  void watch(const std::stop_token& stop);

  int descriptor_;
  std::function<void()> before_write_;
  bool held_ = false;
  std::jthread watcher_;
};

}  // namespace vx
