#pragma once
// A host for tests: keys come from a script, messages and console text are
// recorded, time advances only when the program waits.

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/host.h"
#include "support/stops.h"

namespace vx::testing {

class ScriptedHost : public Host {
 public:
  // Each character is one key; "\r" is Enter. Extended keys: push_extended().
  void type(std::string_view keys) {
    for (char c : keys) keys_.push_back(static_cast<unsigned char>(c));
  }
  void type_line(std::string_view line) {
    type(line);
    keys_.push_back(keys::kEnter);
  }
  void push_extended(int scan_code) {
    keys_.push_back(keys::kExtended);
    keys_.push_back(scan_code);
  }
  // Keys that key_waiting() reports while a command draws, each after the
  // given number of polls that found no key.
  void press_during_drawing(int key, int after_polls = 0) {
    waiting_keys_.push_back({key, after_polls});
  }
  void move_mouse(int samples, int lines, bool left = false, bool right = false) {
    mouse_.push_back({samples, lines, left, right, std::nullopt});
  }
  // A pointer whose place on the screen is known, as a window's: moved by
  // the given motion to that pixel.
  void move_pointer(int samples, int lines, ScreenPixel to) {
    mouse_.push_back({samples, lines, false, false, to});
  }
  // Gestures read at the command prompt, each as the gesture key.
  void make_gesture(const PointerGesture& gesture) {
    gestures_.push_back(gesture);
    push_extended(keys::kGesture);
  }
  std::optional<PointerGesture> take_gesture() override {
    if (gestures_.empty()) return std::nullopt;
    PointerGesture gesture = gestures_.front();
    gestures_.pop_front();
    return gesture;
  }
  void want_gestures(bool wanted) override { gestures_wanted.push_back(wanted); }
  void name_open_file(std::string_view file) override { open_file_name = file; }

  bool key_waiting() override {
    if (waiting_keys_.empty()) return false;
    if (waiting_keys_.front().polls_before > 0) {
      --waiting_keys_.front().polls_before;
      return false;
    }
    keys_.push_front(waiting_keys_.front().key);
    waiting_keys_.pop_front();
    return true;
  }
  int read_key() override {
    if (keys_.empty()) throw QuitRequest{};
    int key = keys_.front();
    keys_.pop_front();
    return key;
  }
  bool mouse_present() override { return mouse_is_present; }
  MouseReading read_mouse() override {
    if (mouse_.empty()) return {};
    MouseReading reading = mouse_.front();
    mouse_.pop_front();
    return reading;
  }
  std::int64_t clock_us() override { return now_us_; }
  void wait_ms(int delay_ms) override { now_us_ += std::int64_t{delay_ms} * 1000; }
  void present(const Frame& frame, bool) override {
    ++presents;
    last_frame.assign(frame.levels.begin(), frame.levels.end());
  }
  void set_graphics(bool active) override { graphics = active; }
  void message_shown(std::string_view text) override { messages.emplace_back(text); }
  void bell() override { ++bells; }
  void console_write(std::string_view text) override { console += text; }
  // The console reads the same key script up to Enter.
  std::string read_console_line() override {
    if (keys_.empty()) throw QuitRequest{};
    std::string line;
    while (!keys_.empty()) {
      int key = keys_.front();
      keys_.pop_front();
      if (key == keys::kEnter || key == '\n') break;
      line.push_back(static_cast<char>(key));
    }
    return line;
  }

  [[nodiscard]] bool shown(std::string_view text) const {
    for (const auto& m : messages)
      if (m.find(text) != std::string::npos) return true;
    return false;
  }

  std::vector<std::string> messages;
  std::string console;
  std::vector<std::uint8_t> last_frame;
  bool mouse_is_present = false;
  bool graphics = false;
  int presents = 0;
  int bells = 0;
  std::vector<bool> gestures_wanted;  // each change, in order
  std::string open_file_name;

 private:
  std::deque<int> keys_;
  struct WaitingKey {
    int key = 0;
    int polls_before = 0;
  };
  std::deque<WaitingKey> waiting_keys_;
  std::deque<MouseReading> mouse_;
  std::deque<PointerGesture> gestures_;
  std::int64_t now_us_ = 0;
};

}  // namespace vx::testing
