// Typed lines echoed at the message position, with recall of earlier lines.

#include <optional>

#include "display/device.h"
#include "display/message_output.h"
#include "display/text_drawing.h"
#include "platform/host.h"

namespace vx {

namespace {

// Before each key the echo clears this much at the message position.
constexpr int kEchoEraseWidth = 15;
constexpr int kFirstPrintable = 32;
constexpr int kLastKeyCode = 255;

}  // namespace

// Up and Down walk the earlier lines; below the newest is the line being typed.
struct MessageOutput::Recall {
  std::vector<std::string>* history = nullptr;
  std::size_t index = 0;
  std::string typed;

  // The line to show after the key, or nullptr when the key recalls nothing.
  const std::string* step(int scan_code, const std::string& buffer) {
    if (history == nullptr) return nullptr;
    if (scan_code == keys::kUp && index > 0) {
      if (index == history->size()) typed = buffer;
      return &(*history)[--index];
    }
    if (scan_code == keys::kDown && index < history->size()) {
      ++index;
      return index == history->size() ? &typed : &(*history)[index];
    }
    return nullptr;
  }
};

namespace {

// Gestures are wanted while the line is read, and never after it.
class GestureWatch {
 public:
  GestureWatch(Host& host, bool wanted) : host_(host), wanted_(wanted) {
    if (wanted_) host_.want_gestures(true);
  }
  GestureWatch(const GestureWatch&) = delete;
  GestureWatch& operator=(const GestureWatch&) = delete;
  ~GestureWatch() {
    if (wanted_) host_.want_gestures(false);
  }

 private:
  Host& host_;
  bool wanted_;
};

}  // namespace

std::string MessageOutput::read_line(std::size_t max_chars, std::vector<std::string>* history,
                                     const GestureLines* gesture_lines) {
  if (!device_.graphics_active()) {
    std::string line = host_.read_console_line();
    if (line.size() > max_chars) line.resize(max_chars);
    return line;
  }
  const int start_sample = sample_;
  Recall recall{history, history != nullptr ? history->size() : 0, {}};
  std::string buffer;
  const GestureWatch watch(host_, gesture_lines != nullptr);
  for (;;) {
    erase_text_area(device_, line_, sample_, normal_size(), kEchoEraseWidth, 0);
    const KeyPress key = wait_for_key();
    if (key == KeyPress{keys::kGesture, true}) {
      // A line half typed is the user's; the gesture does not replace it.
      std::optional<PointerGesture> gesture = host_.take_gesture();
      if (!gesture || !buffer.empty() || gesture_lines == nullptr) continue;
      std::string typed = (*gesture_lines)(*gesture);
      if (typed.empty()) continue;
      replace_echo(buffer, typed.substr(0, max_chars), start_sample);
      break;
    }
    if (key.extended) {
      if (const std::string* shown = recall.step(key.code, buffer))
        replace_echo(buffer, shown->substr(0, max_chars), start_sample);
      continue;
    }
    if (key.code == keys::kEnter) break;
    if (key.code == keys::kBackspace) {
      if (!buffer.empty()) {
        sample_ -= measure_string(buffer.substr(buffer.size() - 1), normal_size());
        buffer.pop_back();
      }
      continue;
    }
    if (key.code < kFirstPrintable || key.code > kLastKeyCode || buffer.size() >= max_chars)
      continue;
    buffer.push_back(static_cast<char>(key.code));
    echo(buffer.substr(buffer.size() - 1));
  }
  sample_ = 1;
  host_.line_entered(buffer);
  return buffer;
}

void MessageOutput::echo(std::string_view text) {
  draw_string(device_, text, line_, sample_, normal_size(), 0, device_.highest_level());
  sample_ += measure_string(text, normal_size());
}

void MessageOutput::replace_echo(std::string& buffer, std::string replacement, int start_sample) {
  const int old_width = measure_string(buffer, normal_size());
  erase_text_area(device_, line_, start_sample, normal_size(), old_width + kEchoEraseWidth, 0);
  sample_ = start_sample;
  buffer = std::move(replacement);
  echo(buffer);
}

}  // namespace vx
