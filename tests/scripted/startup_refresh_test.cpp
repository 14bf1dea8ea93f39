#include <gtest/gtest.h>

#include <cstdlib>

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
  EXPECT_TRUE(host.shown(" 240  320 "));
  EXPECT_EQ(p.state.refresh_line_count, 480);
}

}  // namespace
}  // namespace vx
