/*
 * Turns window key presses and typed text into DOS key codes. A press is looked up in fixed
 * tables, where the first match wins, and a key that nothing matches gives an empty DosKey. Text
 * goes a separate way, byte by byte, so a key that types a character must yield nothing as a
 * press, or it would arrive twice.
 */
#include "platform/sdl/key_map.h"

#include "platform/host.h"

namespace vx {

namespace {

struct KeyCode {
  SDL_Keycode key;
  int code;
  char typed = '\0';  // what the keypad types with NumLock
};

constexpr DosKey character(int code) { return DosKey{1, {code, 0}}; }
constexpr DosKey extended(int scan_code) { return DosKey{2, {keys::kExtended, scan_code}}; }

constexpr KeyCode kCharacterKeys[] = {
    {SDLK_RETURN, keys::kEnter},        {SDLK_KP_ENTER, keys::kEnter}, {SDLK_ESCAPE, keys::kEscape},
    {SDLK_BACKSPACE, keys::kBackspace}, {SDLK_TAB, keys::kTab},
};

constexpr KeyCode kExtendedKeys[] = {
    {SDLK_UP, keys::kUp},         {SDLK_DOWN, keys::kDown},         {SDLK_LEFT, keys::kLeft},
    {SDLK_RIGHT, keys::kRight},   {SDLK_HOME, keys::kHome},         {SDLK_END, keys::kEnd},
    {SDLK_PAGEUP, keys::kPageUp}, {SDLK_PAGEDOWN, keys::kPageDown}, {SDLK_INSERT, keys::kInsert},
    {SDLK_DELETE, keys::kDelete},
};

// The keypad's second meaning, in force while NumLock is off; with it on,
// each key types its character.
constexpr KeyCode kKeypadKeys[] = {
    {SDLK_KP_8, keys::kUp, '8'},     {SDLK_KP_2, keys::kDown, '2'},
    {SDLK_KP_4, keys::kLeft, '4'},   {SDLK_KP_6, keys::kRight, '6'},
    {SDLK_KP_7, keys::kHome, '7'},   {SDLK_KP_1, keys::kEnd, '1'},
    {SDLK_KP_9, keys::kPageUp, '9'}, {SDLK_KP_3, keys::kPageDown, '3'},
    {SDLK_KP_0, keys::kInsert, '0'}, {SDLK_KP_PERIOD, keys::kDelete, '.'},
};

template <std::size_t N>
int find_code(const KeyCode (&table)[N], SDL_Keycode key) {
  for (const KeyCode& entry : table)
    if (entry.key == key) return entry.code;
  // Callers take a negative result as a miss, so a table entry must not have a negative code.
  return -1;
}

// Extended keys with Ctrl held give their own scan codes.
int with_ctrl(int scan_code) {
  if (scan_code == keys::kLeft) return keys::kCtrlLeft;
  if (scan_code == keys::kRight) return keys::kCtrlRight;
  return scan_code;
}

}  // namespace

DosKey dos_key_for_press(SDL_Keycode key, std::uint16_t modifiers) {
  bool ctrl = (modifiers & KMOD_CTRL) != 0;
  bool alt = (modifiers & KMOD_ALT) != 0;
  if (int code = find_code(kCharacterKeys, key); code >= 0) {
    if (code == keys::kTab && (modifiers & KMOD_SHIFT) != 0) return extended(keys::kShiftTab);
    return character(code);
  }
  int scan_code = find_code(kExtendedKeys, key);
  // With NumLock on, the keypad table is skipped and the press gives nothing, since the digit
  // comes as text.
  if (scan_code < 0 && (modifiers & KMOD_NUM) == 0) scan_code = find_code(kKeypadKeys, key);
  if (scan_code >= 0) return extended(ctrl ? with_ctrl(scan_code) : scan_code);
  // Letters count from 1: Ctrl+C gives 99 - 97 + 1 = 3, the same as kBreakCode. With Alt held as
  // well, a letter gives nothing.
  if (ctrl && !alt && key >= SDLK_a && key <= SDLK_z) return character(key - SDLK_a + 1);
  if (ctrl && key == SDLK_PAUSE) return character(kBreakCode);
  return {};
}

char keypad_character(SDL_Keycode key) {
  for (const KeyCode& entry : kKeypadKeys)
    if (entry.key == key) return entry.typed;
  return '\0';
}

std::vector<int> dos_keys_for_text(std::string_view text) {
  std::vector<int> codes;
  for (char c : text) {
    auto byte = static_cast<unsigned char>(c);
    // Every byte of a multi-byte UTF-8 character is 128 or more, so such a character is dropped
    // whole.
    if (byte >= 32 && byte < 127) codes.push_back(byte);
  }
  return codes;
}

}  // namespace vx
