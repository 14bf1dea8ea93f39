/*
 * Plays the keyboard from standard input and writes messages as a transcript to standard output.
 * Both ways of reading, by key and by line, draw on next_byte, which remembers the end of input.
 * line_open_ tells whether a line is half read as keys, message_open_ whether the last message
 * still lacks its line end.
 */
#include "platform/headless/headless_host.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "platform/interrupt.h"
#include "support/stops.h"

namespace vx {

std::optional<unsigned char> HeadlessHost::next_byte() {
  std::fflush(stdout);
  while (!input_ended_) {
    stop_if_interrupted();
    // One byte at a time: what a shell escape runs reads the rest itself.
    unsigned char byte = 0;
    ssize_t got = ::read(STDIN_FILENO, &byte, 1);
    if (got == 1) return byte;
    // A signal cut the read short; going round again lets stop_if_interrupted throw for Ctrl-C.
    // Other errors count as the end of input.
    if (got < 0 && errno == EINTR) continue;
    input_ended_ = true;
  }
  return std::nullopt;
}

bool HeadlessHost::key_waiting() {
  stop_if_interrupted();
  // Waiting input is the script's later commands, not a key pressed to stop the running one.
  return false;
}

bool HeadlessHost::key_ends_wait() {
  stop_if_interrupted();
  if (input_ended_) return true;
  pollfd input{STDIN_FILENO, POLLIN, 0};
  return ::poll(&input, 1, 0) > 0;
}

int HeadlessHost::read_key() {
  for (;;) {
    std::optional<unsigned char> byte = next_byte();
    if (!byte) {
      // A last line without its line end is entered like any other.
      if (!line_open_) {
        end_open_message();
        throw QuitRequest{};
      }
      // Input that ends after a lone Q gives Q, then Enter here, and QuitRequest on the next call.
      line_open_ = false;
      return keys::kEnter;
    }
    if (*byte == '\r') continue;
    line_open_ = *byte != '\n';
    return *byte == '\n' ? keys::kEnter : *byte;
  }
}

std::string HeadlessHost::read_console_line() {
  std::string line;
  line_open_ = false;
  for (;;) {
    std::optional<unsigned char> byte = next_byte();
    if (!byte && line.empty()) {
      end_open_message();
      throw QuitRequest{};
    }
    if (!byte || *byte == '\n') {
      line_entered(line);
      return line;
    }
    if (*byte != '\r') line.push_back(static_cast<char>(*byte));
  }
}

void HeadlessHost::key_dialogue_ended() {
  while (line_open_) {
    std::optional<unsigned char> byte = next_byte();
    line_open_ = byte && *byte != '\n';
  }
}

void HeadlessHost::line_entered(std::string_view text) {
  // message_shown cut the trailing blanks, so "Command: " stands as "Command:" and one space goes
  // before the typed text.
  if (message_open_ && !text.empty()) std::fputc(' ', stdout);
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fputc('\n', stdout);
  message_open_ = false;
}

void HeadlessHost::end_open_message() {
  if (message_open_) std::fputc('\n', stdout);
  message_open_ = false;
}

void HeadlessHost::wait_ms(int delay_ms) { sleep_ms(delay_ms); }

void HeadlessHost::present(const Frame& frame, bool) {
  stop_if_interrupted();
  if (keeps_frames_) frame_.keep(frame);
}

void HeadlessHost::message_shown(std::string_view text) {
  std::size_t end = text.find_last_not_of(' ');
  if (end == std::string_view::npos) return;
  end_open_message();
  std::fwrite(text.data(), 1, end + 1, stdout);
  message_open_ = true;
}

void HeadlessHost::console_write(std::string_view text) {
  end_open_message();
  std::fwrite(text.data(), 1, text.size(), stdout);
}

}  // namespace vx
