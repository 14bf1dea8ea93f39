#pragma once
// Window keys as the DOS keyboard gave them: ASCII, or 0 and the scan code of
// an extended key. Printable characters come from the window's text input, so
// shift and the keyboard layout are right; key presses give everything else.

#include <SDL_keycode.h>

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace vx {

// One key's codes: none, one character, or 0 and a scan code.
struct DosKey {
  int count = 0;
  std::array<int, 2> codes{};
  friend bool operator==(const DosKey&, const DosKey&) = default;
};

// Ctrl-C (and Ctrl-Break) as a key press.
inline constexpr int kBreakCode = 3;

// Codes of a key press that types no text: Enter, Esc, Backspace, Tab,
// Ctrl+letter, cursor keys and the keypad without NumLock.
[[nodiscard]] DosKey dos_key_for_press(SDL_Keycode key, std::uint16_t modifiers);
// The character a keypad key types with NumLock ('8' for keypad 8), or 0 for
// a key that is not on the keypad's cursor block.
[[nodiscard]] char keypad_character(SDL_Keycode key);
// Codes of typed text (UTF-8): its printable ASCII characters.
[[nodiscard]] std::vector<int> dos_keys_for_text(std::string_view text);

}  // namespace vx
