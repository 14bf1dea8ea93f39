/*
 * Runs the FILE command through execute_command_line against a scripted host and checks the
 * resulting program state, the messages shown and the memory held. Small labelled images are made
 * in a scratch directory, and a Viewer bundles the host, the program and that directory for each
 * test. The cases cover opening and replacing an image, the display range, refusals, batch runs,
 * the time code form and shutdown.
 */
#include "imagefile/file_command.h"

#include <gtest/gtest.h>

#include "command/command_loop.h"
#include "command/shutdown.h"
#include "imagefile/image_fixtures.h"
#include "support/scripted_host.h"

namespace vx {
namespace {

using testing::EnvironmentSetting;
using testing::ScratchDirectory;
using testing::ScriptedHost;

std::vector<std::uint8_t> image_file(int lines, int samples, int bits) {
  std::string label =
      "RECORD_BYTES = 1024\r\nLABEL_RECORDS = 1\r\n^IMAGE = 2\r\nOBJECT = IMAGE\r\n  LINES = " +
      std::to_string(lines) + "\r\n  LINE_SAMPLES = " + std::to_string(samples) +
      "\r\n  SAMPLE_BITS = " + std::to_string(bits) + "\r\nEND_OBJECT\r\nEND\r\n";
  // Rounds the bits of a line up to whole bytes: 8 samples of 4 bits are 32 bits, and 31 / 8 + 1
  // gives 4. The label places the image at record 2, so the data follows one label record of 1024
  // bytes.
  auto line_bytes = static_cast<std::size_t>((bits * samples - 1) / 8 + 1);
  return testing::labelled_file(
      label, 1024, std::vector<std::uint8_t>(line_bytes * static_cast<std::size_t>(lines), 3));
}

struct Viewer {
  // The program is built on the host, so the host must be declared before it and outlive it.
  ScriptedHost host;
  Program p{host};
  ScratchDirectory scratch;
  Viewer() {
    p.device.set_type(3);
    p.device.set_graphics_mode();
  }
  // Runs before the members are destroyed, so the image file is closed before its scratch
  // directory goes.
  ~Viewer() { static_cast<void>(close_image(p.units, 0)); }
};

TEST(FileCommand, OpensTheNameAsTypedAndShowsTheGeometry) {
  Viewer v;
  v.scratch.write("Frame.img", image_file(2, 4, 8));
  std::string typed = "file " + v.scratch.file("Frame.img");
  execute_command_line(v.p, typed);
  EXPECT_TRUE(v.p.units.image_open);
  EXPECT_EQ(v.p.units.current_file, v.scratch.file("Frame.img"));
  EXPECT_TRUE(v.host.shown("Lines :     2   Samples :     4  Sample_Bits :  8"));
  EXPECT_TRUE(has_memory_copy(v.p.units));
  EXPECT_EQ(v.p.view.dn_high, 255);

  // The next FILE replaces it; NOM keeps the image out of memory.
  execute_command_line(v.p, typed + " NOM");
  EXPECT_TRUE(v.p.units.image_open);
  EXPECT_FALSE(has_memory_copy(v.p.units));
  // Zero blocks also shows that the memory copy of the image being replaced was given back.
  EXPECT_EQ(v.p.store.blocks_held(), 0u);
}

TEST(FileCommand, DisplayRangeFollowsTheSampleBits) {
  struct Case {
    int bits;
    int dn_high;
  };
  // Up to 8 bits the top is 2^bits - 1, so 4 bits give 15. Both 16 and 32 bits stop at 16383.
  for (Case c : {Case{1, 1}, Case{4, 15}, Case{8, 255}, Case{16, 16383}, Case{32, 16383}}) {
    Viewer v;
    // A value other than 0 is set beforehand so that the check proves the command resets it.
    v.p.view.dn_low = 7;
    std::string path = v.scratch.write("X.IMG", image_file(1, 8, c.bits));
    execute_command_line(v.p, "FILE " + path);
    EXPECT_EQ(v.p.view.dn_low, 0) << c.bits;
    EXPECT_EQ(v.p.view.dn_high, c.dn_high) << c.bits;
  }
}

TEST(FileCommand, RefusalsLeaveNoImageOpen) {
  struct Case {
    std::string line;
    std::string message;
  };
  Viewer v;
  std::string odd = v.scratch.write("ODD.IMG", image_file(1, 8, 12));
  const Case cases[] = {
      {"FILE", "<#>, M(ask), D(rive), P(rev), N(ext), Q(uit)"},  // the file menu, left with Q
      {"FILE *.IMG", "<#>, M(ask), D(rive), P(rev), N(ext), Q(uit)"},
      {"FILE " + odd, "Non valid bits per sample"},
      {"FILE " + v.scratch.file("NONE.IMG"), "Error opening file : " + v.scratch.file("NONE.IMG")},
  };
  for (const Case& c : cases) {
    // One Viewer serves all the cases, so old messages are dropped; otherwise an earlier one could
    // satisfy the check.
    v.host.messages.clear();
    v.host.type_line("q");
    execute_command_line(v.p, c.line);
    EXPECT_TRUE(v.host.shown(c.message)) << c.line;
    EXPECT_FALSE(v.p.units.image_open) << c.line;
    EXPECT_EQ(v.p.allocator.total_held(), 0u) << c.line;
  }
}

TEST(FileCommand, ABadNameInABatchFileStopsTheBatch) {
  Viewer v;
  // An empty temporary file on the stack is enough to make the command act as in a batch run.
  v.p.batch.stack.emplace_back(std::tmpfile());
  execute_command_line(v.p, "FILE " + v.scratch.file("NONE.IMG"));
  EXPECT_TRUE(v.host.shown("Bad file name in batch file, aborting batch."));
  EXPECT_TRUE(v.p.batch.abort_request);

  // In a batch run the geometry is not shown.
  v.host.messages.clear();
  execute_command_line(v.p, "FILE " + v.scratch.write("X.IMG", image_file(1, 8, 8)));
  EXPECT_TRUE(v.p.units.image_open);
  EXPECT_FALSE(v.host.shown("Lines :"));
}

TEST(FileCommand, TimeCodeWithoutACdromDriveEndsTheRun) {
  Viewer v;
  // Clears the variable for this test, so that a setting on the machine cannot change the outcome.
  EnvironmentSetting cdrom{"VXCDROM", std::nullopt};
  EXPECT_THROW(execute_command_line(v.p, "FILE CD:00:02:00"), QuitRequest);
  EXPECT_EQ(v.host.console, "MSCDEX not installed.\n");
}

TEST(FileCommand, ShutdownClosesTheImage) {
  Viewer v;
  execute_command_line(v.p, "FILE " + v.scratch.write("X.IMG", image_file(4, 8, 8)));
  ASSERT_TRUE(v.p.units.image_open);
  // Without memory held at this point, the zero after shutdown would prove nothing.
  ASSERT_GT(v.p.allocator.total_held(), 0u);
  v.p.command_line = "EXIT";
  EXPECT_EQ(shut_down(v.p), 0);
  EXPECT_FALSE(v.p.units.image_open);
  EXPECT_EQ(v.p.store.blocks_held(), 0u);
}

}  // namespace
}  // namespace vx
