/*
 * Feeds SET command lines to an in-process session and checks the state they leave: display
 * limits, names, flags, refresh buffer, screen type and the layout of the current image.
 * ScreenFixture serves the cases that need just a screen, ImageSession those that read samples of
 * an opened image. The limits table takes a fresh fixture for each row, while other cases send
 * several commands to one fixture, so there the order of the lines matters: later checks rest on
 * what earlier commands set.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scripted/image_session.h"

namespace vx {
namespace {

using testing::ScreenFixture;

struct SetCase {
  const char* command;
  std::int64_t low;
  std::int64_t high;
  const char* message;  // second-to-last line, or "" when the limits are not shown
};

TEST(SetCommand, DnLimitsAndTheirMessages) {
  // A high limit below low + 2 is raised to that value: LO=300 meets the default 255 and gives
  // 302, and -20 with -19 gives -18. Values are held between -2147483648 and 4294967296, and the
  // upper bound wins over the gap, so LO=4294967295 ends with a high limit just one above it.
  const SetCase cases[] = {
      {"SET", 0, 255, "DN low :     0   DN high :   255             "},
      {"SET LO=300", 300, 302, "DN low :   300   DN high :   302                 "},
      {"SET DNLOW=10", 10, 255, "DN low :    10   DN high :   255                 "},
      {"SET HI 4095", 0, 4095, "DN low :     0   DN high :  4095                 "},
      {"SET HI=65535", 0, 65535, "DN low :     0   DN high : 65535                 "},
      {"SET LO=1000000 HI=3560000", 1000000, 3560000,
       "DN low : 1000000   DN high : 3560000                 "},
      {"SET LO=-20 DNH=-19", -20, -18, "DN low :   -20   DN high :   -18                 "},
      // Unsigned 32-bit images need limits past 2^31; beyond any sample they are held.
      {"SET LO=3000000000 HI=4294967295", 3000000000, 4294967295,
       "DN low : 3000000000   DN high : 4294967295                 "},
      {"SET HI=99999999999", 0, 4294967296,
       "DN low :     0   DN high : 4294967296                 "},
      {"SET LO=4294967295", 4294967295, 4294967296,
       "DN low : 4294967295   DN high : 4294967296                 "},
      {"SET LO=-99999999999", -2147483648, 255,
       "DN low : -2147483648   DN high :   255                 "},
      {"SET LO=ABC", 0, 255, ""},
      {"SET PROMPT OFF", 0, 255, ""},
      {"SET DNLOW", 0, 255, ""},
  };
  for (const auto& c : cases) {
    ScreenFixture f;
    f.run(c.command);
    EXPECT_EQ(f.p.view.dn_low, c.low) << c.command;
    EXPECT_EQ(f.p.view.dn_high, c.high) << c.command;
    bool any_dn_message = f.host.shown("DN low :");
    EXPECT_EQ(any_dn_message, *c.message != '\0') << c.command;
    if (*c.message != '\0') {
      // The comparison is exact, so trailing blanks in the table count; the bare SET line ends in
      // fewer of them than the lines that change a limit.
      EXPECT_EQ(f.host.messages.back(), c.message) << c.command;
    }
  }
}

TEST(SetCommand, AnyOtherSetKeepsDnHighTwoAboveLow) {
  ScreenFixture f;
  // Written straight into the view because SET LO and SET HI would widen the gap themselves. A SET
  // that names neither limit must still turn 101 into 102.
  f.p.view.dn_low = 100;
  f.p.view.dn_high = 101;  // as AUTOSET may leave them
  f.run("SET DELAY ON");
  EXPECT_TRUE(f.p.batch.delay);
  EXPECT_EQ(f.p.view.dn_high, 102);
}

TEST(SetCommand, NamesChangeOnlyTheirOwnField) {
  ScreenFixture f;
  // A default-constructed state supplies the expected values of the fields a command must leave
  // alone.
  ProgramState built_in;
  f.run("SET DNL=5");
  EXPECT_EQ(f.p.state.browse_file, built_in.browse_file);
  EXPECT_EQ(f.p.state.palette_directory, built_in.palette_directory);
  f.run("SET PALETTE=D:\\PAL\\");
  EXPECT_EQ(f.p.state.palette_directory, "D:\\PAL\\");
  EXPECT_EQ(f.p.state.buffer_directory, built_in.buffer_directory);
  // A name without a value goes to a fixed default, not back to the value it had before.
  f.run("SET PALETTE");
  EXPECT_EQ(f.p.state.palette_directory, ".\\PALETTES\\");
  f.run("set browse=/tmp/Mixed/Browse.cmd select=x.sel buffers=d:\\bufs\\");
  EXPECT_EQ(f.p.state.browse_file,
            "/tmp/Mixed/Browse.cmd");  // names keep the case they were typed in
  EXPECT_EQ(f.p.state.select_file_name, "x.sel");
  EXPECT_EQ(f.p.state.buffer_directory, "d:\\bufs\\");
  f.run("SET BROWSE");
  EXPECT_EQ(f.p.state.browse_file, "C:\\BROWSE.CMD");
  f.run("SET SELECT");
  EXPECT_EQ(f.p.state.select_file_name, "C:\\BROWSE.SEL");
}

TEST(SetCommand, PromptAndDelayFlags) {
  ScreenFixture f;
  f.run("SET PROMPT OFF DELAY ON");
  EXPECT_FALSE(f.p.batch.prompt);
  EXPECT_TRUE(f.p.batch.delay);
  // X is neither ON nor OFF, and still clears the delay that the earlier command set.
  f.run("SET PROMPT ON DELAY X");
  EXPECT_TRUE(f.p.batch.prompt);
  EXPECT_FALSE(f.p.batch.delay);
}

TEST(SetCommand, RefreshOnAndOff) {
  ScreenFixture f(testing::kVga, false);
  f.run("SET REFRESH ON");
  EXPECT_TRUE(f.host.shown("480 lines allocated in refresh buffer"));
  EXPECT_EQ(f.p.state.refresh_line_count, 480);
  EXPECT_TRUE(f.p.refresh.in_memory());
  f.run("SET REFRESH OFF");
  EXPECT_EQ(f.p.state.refresh_line_count, 0);
  EXPECT_FALSE(f.p.refresh.active());
  EXPECT_EQ(f.p.store.blocks_held(), 0u);
}

TEST(SetCommand, DisplayTypeRebuildsScreenAndRefreshBuffer) {
  ScreenFixture f(testing::kVesa640, false);
  f.run("SET REFRESH ON");
  std::vector<std::uint8_t> run(640, 9);
  f.p.refresh.store_run(run, 10, 1);
  f.run("SET DISPLAY=VESA");
  EXPECT_EQ(f.p.device.samples(), 1024);
  EXPECT_EQ(f.p.device.lines(), 768);
  EXPECT_EQ(f.p.refresh.lines_held(), 768);
  EXPECT_EQ(f.p.refresh.screen_samples(), 1024);
  EXPECT_EQ(f.p.state.refresh_line_count, 768);
  // Filled with ones beforehand, so the zeros expected below must have been fetched from the new
  // buffer.
  std::vector<std::uint8_t> kept(1024, 1);
  f.p.refresh.fetch_run(kept, 10, 1);
  EXPECT_EQ(kept, std::vector<std::uint8_t>(1024, 0));
  EXPECT_EQ(f.p.store.blocks_held(), 1u);
  EXPECT_LE(f.p.cursor.screen_line, 768);
}

TEST(SetCommand, DisplayTypeKeepsThePaletteWhenTheColourCountStays) {
  ScreenFixture f(testing::kVga);
  f.run("STRETCH LOW 3 HIGH 4");
  PaletteColours stretched = f.p.device.palette_in_force();
  f.run("SET DISPLAY=EGA480");
  EXPECT_EQ(f.p.device.type(), 11);
  EXPECT_EQ(f.p.device.palette_in_force(), stretched);
  // The stretched palette survived the step to EGA480; here the colour count changes to 256, so
  // the default palette of the new mode takes over.
  f.run("SET DISPLAY=vesa640");
  EXPECT_EQ(f.p.device.colours(), 256);
  EXPECT_EQ(f.p.device.palette_in_force(), f.p.device.mode_default_palette());
  f.run("SET DISPLAY=NOSUCH");  // the same type is set up again
  EXPECT_EQ(f.p.device.type(), 20);
  EXPECT_TRUE(f.p.device.graphics_active());
}

TEST(SetCommand, SamplesPerLineAndByteSwapForTheCurrentImage) {
  testing::ImageSession s;
  s.open(4, 6, 16, [](int line, int sample) { return line * 256 + sample; });
  s.run("SET NS=3");
  EXPECT_EQ(s.p.units.unit[0].samples, 3);
  EXPECT_EQ(s.p.units.unit[0].line_length, 6);
  s.run("SET NS=-4");
  EXPECT_EQ(s.p.units.unit[0].samples, 3);
  s.run("SET NS=2000000");  // a line longer than the whole file
  EXPECT_EQ(s.p.units.unit[0].samples, 3);
  s.run("SET SWAP");
  EXPECT_TRUE(s.p.units.unit[0].most_significant_first);
  // With limits 0 to 65535 a 16-bit sample is shown as its value over 256, so the swapped 0x0201
  // gives 2 where the unswapped 0x0102 would give 1.
  s.run("SET HI=65535");
  s.run("DISPLAY");
  // Line 1 sample 1 is 0x0101 either way; sample 2 (0x0102) read swapped is 0x0201.
  EXPECT_EQ(s.pixel(1, 2), 0x0201 / 256);
  s.run("SET UNSWAP");
  EXPECT_FALSE(s.p.units.unit[0].most_significant_first);
}

TEST(SetCommand, SamplesPerLineDropsTheMemoryCopyOfTheOldLayout) {
  testing::ImageSession s;
  s.open(4, 6, 8, [](int line, int sample) { return line * 10 + sample; });
  ASSERT_TRUE(has_memory_copy(s.p.units));
  s.run("SET NS=3");
  EXPECT_FALSE(has_memory_copy(s.p.units));
  s.run("DISPLAY");
  EXPECT_EQ(s.screen_run(2, 1, 3), (std::vector<int>{14, 15, 16}));
}

}  // namespace
}  // namespace vx
