#include "platform/sdl/key_map.h"

#include <gtest/gtest.h>

#include "platform/host.h"

namespace vx {
namespace {

DosKey none() { return {}; }
DosKey ascii(int code) { return DosKey{1, {code, 0}}; }
DosKey extended(int scan_code) { return DosKey{2, {keys::kExtended, scan_code}}; }

TEST(KeyMap, KeyPressesGiveDosCodes) {
  struct Case {
    SDL_Keycode key;
    std::uint16_t modifiers;
    DosKey expected;
  };
  const Case cases[] = {
      {SDLK_RETURN, KMOD_NONE, ascii(13)},
      {SDLK_KP_ENTER, KMOD_NUM, ascii(13)},
      {SDLK_ESCAPE, KMOD_NONE, ascii(27)},
      {SDLK_BACKSPACE, KMOD_NONE, ascii(8)},
      {SDLK_TAB, KMOD_NONE, ascii(9)},
      {SDLK_TAB, KMOD_LSHIFT, extended(15)},
      {SDLK_UP, KMOD_NONE, extended(72)},
      {SDLK_DOWN, KMOD_NUM, extended(80)},
      {SDLK_LEFT, KMOD_NONE, extended(75)},
      {SDLK_RIGHT, KMOD_NONE, extended(77)},
      {SDLK_HOME, KMOD_NONE, extended(71)},
      {SDLK_END, KMOD_NONE, extended(79)},
      {SDLK_PAGEUP, KMOD_NONE, extended(73)},
      {SDLK_PAGEDOWN, KMOD_NONE, extended(81)},
      {SDLK_LEFT, KMOD_LCTRL, extended(115)},
      {SDLK_RIGHT, KMOD_RCTRL, extended(116)},
      {SDLK_UP, KMOD_LCTRL, extended(72)},
      // The keypad without NumLock is the cursor block.
      {SDLK_KP_8, KMOD_NONE, extended(72)},
      {SDLK_KP_2, KMOD_NONE, extended(80)},
      {SDLK_KP_4, KMOD_NONE, extended(75)},
      {SDLK_KP_6, KMOD_NONE, extended(77)},
      {SDLK_KP_7, KMOD_NONE, extended(71)},
      {SDLK_KP_1, KMOD_NONE, extended(79)},
      {SDLK_KP_9, KMOD_NONE, extended(73)},
      {SDLK_KP_3, KMOD_NONE, extended(81)},
      {SDLK_KP_4, KMOD_LCTRL, extended(115)},
      // With NumLock the keypad types digits, which come as text.
      {SDLK_KP_8, KMOD_NUM, none()},
      {SDLK_KP_PERIOD, KMOD_NUM, none()},
      {SDLK_KP_PLUS, KMOD_NONE, none()},
      // Printable keys come as text, shifted or not.
      {SDLK_a, KMOD_NONE, none()},
      {SDLK_a, KMOD_LSHIFT, none()},
      {SDLK_1, KMOD_LSHIFT, none()},
      {SDLK_SPACE, KMOD_NONE, none()},
      // Ctrl with a letter is a control character; Ctrl-C and Ctrl-Break break.
      {SDLK_a, KMOD_LCTRL, ascii(1)},
      {SDLK_z, KMOD_RCTRL, ascii(26)},
      {SDLK_c, KMOD_LCTRL, ascii(kBreakCode)},
      {SDLK_PAUSE, KMOD_LCTRL, ascii(kBreakCode)},
      {SDLK_c, KMOD_LCTRL | KMOD_LALT, none()},
      {SDLK_LSHIFT, KMOD_LSHIFT, none()},
      {SDLK_F13, KMOD_NONE, none()},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(dos_key_for_press(c.key, c.modifiers), c.expected)
        << "key " << c.key << " with modifiers " << c.modifiers;
  }
}

// The window tells a keypad digit from a cursor key by the text that follows.
TEST(KeyMap, KeypadKeysNameTheCharacterTheyType) {
  EXPECT_EQ(keypad_character(SDLK_KP_8), '8');
  EXPECT_EQ(keypad_character(SDLK_KP_1), '1');
  EXPECT_EQ(keypad_character(SDLK_KP_PERIOD), '.');
  EXPECT_EQ(keypad_character(SDLK_KP_PLUS), '\0');
  EXPECT_EQ(keypad_character(SDLK_8), '\0');
}

TEST(KeyMap, TypedTextKeepsPrintableAsciiOnly) {
  EXPECT_EQ(dos_keys_for_text("A"), std::vector<int>{'A'});
  EXPECT_EQ(dos_keys_for_text("a"), std::vector<int>{'a'});
  EXPECT_EQ(dos_keys_for_text("\\"), std::vector<int>{'\\'});
  EXPECT_EQ(dos_keys_for_text("~ "), (std::vector<int>{'~', ' '}));
  // UTF-8 letters beyond ASCII have no DOS code here.
  EXPECT_EQ(dos_keys_for_text("\xC3\xA9x"), std::vector<int>{'x'});
  EXPECT_TRUE(dos_keys_for_text("\x7F").empty());
}

}  // namespace
}  // namespace vx
