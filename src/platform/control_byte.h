#pragma once
// Bytes that are no characters: the control codes and DEL. Names and texts
// that hold them are refused, or shown with a stand-in, before they reach a
// file of commands, the screen or the terminal.

namespace vx {

[[nodiscard]] constexpr bool is_control_byte(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return byte < 32 || byte == 127;
}

}  // namespace vx
