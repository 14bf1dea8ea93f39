/*
 * Runs the entire program in-process through run_program, with typed lines from a ScriptedHost,
 * and then inspects the Program object and the messages left behind. Environment settings are made
 * before the run because start-up takes the screen type and the file name prefixes from them. The
 * typed lines are queued before the run too, and finish with an EXIT command.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "command/command_loop.h"
#include "imagefile/image_fixtures.h"
#include "support/scripted_host.h"

namespace vx {
namespace {

using testing::EnvironmentSetting;
using testing::ScriptedHost;

TEST(StartUp, RefreshBufferInMemoryForTheWholeScreen) {
  EnvironmentSetting type{"VANTIX", "vesa800"};
  ScriptedHost host;
  Program p{host};
  host.type_line("REFRESH");
  host.type_line("EXIT");
  EXPECT_EQ(run_program(p, {}), 0);
  EXPECT_FALSE(host.shown("Refresh buffer inactive."));
  EXPECT_TRUE(host.shown("Type HELP for help"));
  // Given back at the end of the run.
  EXPECT_EQ(p.store.blocks_held(), 0u);
  EXPECT_EQ(p.refresh.lines_held(), 0);
}

TEST(StartUp, CursorStartsAtTheScreenCentre) {
  EnvironmentSetting type{"VANTIX", "vga"};
  ScriptedHost host;
  Program p{host};
  host.type_line("CURSOR");
  host.type(".");
  host.type_line("EXIT");
  EXPECT_EQ(run_program(p, {}), 0);
  // Half of the 480 lines and half of the 640 samples.
  EXPECT_TRUE(host.shown(" 240  320 "));
  EXPECT_EQ(p.state.refresh_line_count, 480);
}

TEST(StartUp, EnvironmentPrefixesTheFileNames) {
  struct Case {
    // Prefixes are joined without a separator, so D:\TMP gives D:\TMPBROWSE.CMD. The browse prefix
    // also forms the select file name, while the palette value replaces the directory outright.
    std::optional<std::string> browse, refresh, palette;
    const char *browse_file, *select_file, *refresh_file, *palette_directory;
  } cases[] = {
      {std::nullopt, std::nullopt, std::nullopt, "C:\\BROWSE.CMD", "C:\\VANTIX.SEL",
       "C:\\REFRESH.TMP", ".\\PALETTES\\"},
      {"D:\\TMP\\", "E:\\", "F:\\PAL", "D:\\TMP\\BROWSE.CMD", "D:\\TMP\\VANTIX.SEL",
       "E:\\REFRESH.TMP", "F:\\PAL"},
      {"D:\\TMP", std::nullopt, std::nullopt, "D:\\TMPBROWSE.CMD", "D:\\TMPVANTIX.SEL",
       "C:\\REFRESH.TMP", ".\\PALETTES\\"},  // glued as it stands
  };
  for (const auto& c : cases) {
    EnvironmentSetting browse{"VXBROWSE", c.browse};
    EnvironmentSetting refresh{"VXREFRESH", c.refresh};
    EnvironmentSetting palette{"VXPALETTE", c.palette};
    ScriptedHost host;
    Program p{host};
    host.type_line("EXIT");
    EXPECT_EQ(run_program(p, {}), 0);
    EXPECT_EQ(p.state.browse_file, c.browse_file);
    EXPECT_EQ(p.state.select_file_name, c.select_file);
    EXPECT_EQ(p.state.refresh_file, c.refresh_file);
    EXPECT_EQ(p.state.palette_directory, c.palette_directory);
  }
}

TEST(StartUp, TitleScreenInTheHighestLevelOnlyWithoutAnArgument) {
  EnvironmentSetting type{"VANTIX", "vga"};
  auto title_pixels = [](const std::vector<std::string>& arguments) {
    ScriptedHost host;
    Program p{host};
    host.type_line("EXIT NOC");
    (void)run_program(p, arguments);
    int lit = 0;
    for (int line = 40; line <= 125; ++line)
      for (int sample = 1; sample <= 640; ++sample) lit += p.device.read_pixel(line, sample) == 15;
    return lit;
  };
  EXPECT_GT(title_pixels({}), 500);
  EXPECT_EQ(title_pixels({"NODOT"}), 0);
}

}  // namespace
}  // namespace vx
