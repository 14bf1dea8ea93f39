#include "platform/key_press.h"

#include <gtest/gtest.h>

#include "support/scripted_host.h"

namespace vx {
namespace {

TEST(KeyPress, AnExtendedKeyIsItsScanCodeAndNeverACharacter) {
  testing::ScriptedHost host;
  host.type("H");
  host.push_extended(keys::kUp);  // 72, the scan code that is also 'H'
  const KeyPress plain = read_key_press(host);
  const KeyPress arrow = read_key_press(host);
  EXPECT_EQ(plain, (KeyPress{'H', false}));
  EXPECT_EQ(arrow, (KeyPress{keys::kUp, true}));
  EXPECT_TRUE(plain.is('H'));
  EXPECT_FALSE(arrow.is('H'));
}

TEST(KeyPress, AnyKeyPressedMeanwhileStopsACommandButCtrlQ) {
  struct Case {
    const char* what;
    int pressed;        // the key waiting, or -1 for none
    const char* after;  // the codes that follow it
    bool stops;
  };
  const Case cases[] = {
      {"nothing waiting", -1, "", false},
      {"Ctrl-Q", 17, "", false},
      {"a letter", 'x', "", true},
      {"Esc", keys::kEscape, "", true},
      {"an extended key whose scan code is 17", keys::kExtended, "\x11", true},
  };
  for (const Case& c : cases) {
    testing::ScriptedHost host;
    if (c.pressed >= 0) host.press_during_drawing(c.pressed);
    host.type(c.after);
    host.type("z");  // the next key a prompt would read
    EXPECT_EQ(key_stops_command(host), c.stops) << c.what;
    EXPECT_EQ(read_key_press(host), (KeyPress{'z', false})) << c.what << ": the key is taken once";
  }
}

}  // namespace
}  // namespace vx
