#pragma once
// Where the program's words go: running messages down the screen, the three
// fixed message lines, and typed lines echoed on the graphics screen. While
// graphics mode is off, everything goes to the text console.

#include <array>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/host.h"
#include "platform/key_press.h"
#include "support/image_window.h"

namespace vx {

class Device;

// The command line a pointer gesture stands for; empty when it stands for none.
using GestureLines = std::function<std::string(const PointerGesture&)>;

enum class MessageLine { kTop = 0, kSecondToLast = 1, kBottom = 2 };

class MessageOutput {
 public:
  MessageOutput(Device& device, Host& host) : device_(device), host_(host) {}

  void print(std::string_view text);  // running message
  // A fixed message line; what goes on the top line is an error.
  void print_on(MessageLine line, std::string_view text);
  // The top line for news that is no error ("Image saved to file X").
  void print_notice(std::string_view text);
  // Counts an error shown elsewhere than on the top line ("INVALID!").
  void note_error(std::string_view text);
  [[nodiscard]] int errors_shown() const { return errors_shown_; }
  [[nodiscard]] const std::string& last_error() const { return last_error_; }
  void print_at_position(std::string_view text);  // at the message position
  // Reads a typed line with echo at the message position, at most max_chars.
  // With a history, Up and Down recall earlier lines as a shell does. With
  // gesture lines, a pointer gesture made while nothing is typed yet types
  // the line they give for it and enters it.
  [[nodiscard]] std::string read_line(std::size_t max_chars,
                                      std::vector<std::string>* history = nullptr,
                                      const GestureLines* gesture_lines = nullptr);

  // Shows the screen and waits for one key (both codes of an extended key).
  [[nodiscard]] KeyPress wait_for_key();
  // The same for the key that turns a page ("press any key"); when the host
  // turns pages by itself, Enter without waiting.
  KeyPress wait_for_page_key();

  void set_position(int line, int sample) {
    line_ = line;
    sample_ = sample;
  }
  [[nodiscard]] int line() const { return line_; }
  [[nodiscard]] int sample() const { return sample_; }
  // The screen lines between the top message line and the two lower ones: a
  // picture there leaves every fixed message line readable. Whole lines only.
  [[nodiscard]] ImageWindow between_fixed_lines() const;
  // Forget the remembered widths (the screen was cleared).
  void forget_widths() { widths_ = {}; }

 private:
  struct Recall;
  [[nodiscard]] int normal_size() const;
  [[nodiscard]] int fixed_line(MessageLine which) const;
  void show_on(MessageLine which, std::string_view text);
  void write_console_line(std::string_view text);
  void echo(std::string_view text);
  void replace_echo(std::string& buffer, std::string replacement, int start_sample);

  Device& device_;
  Host& host_;
  int line_ = 0;
  int sample_ = 1;
  std::array<int, 3> widths_{};
  int errors_shown_ = 0;
  std::string last_error_;
};

}  // namespace vx
