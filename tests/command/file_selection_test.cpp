/*
 * Checks the menu that FILE opens when it is given no name or a mask. The answer is queued before
 * the command, since the menu reads it while the command runs. Directory and mask outlive a
 * command, so later steps build on earlier ones.
 */
#include <gtest/gtest.h>

#include "command/file_menu_screen.h"
#include "support/command_session.h"

namespace vx {
namespace {

using testing::CommandSession;
using testing::ScratchWorkingDirectory;

// A 2 x 4 8-bit image with a keyword label.
std::string small_image() {
  std::string label =
      "RECORD_TYPE = FIXED_LENGTH\r\nRECORD_BYTES = 4\r\nLABEL_RECORDS = 64\r\n^IMAGE = "
      "65\r\nOBJECT = IMAGE\r\n"
      "LINES = 2\r\nLINE_SAMPLES = 4\r\nSAMPLE_BITS = 8\r\nEND_OBJECT\r\nEND\r\n";
  return label + std::string(256 - label.size(), ' ') + "ABCDEFGH";
}

TEST(FileSelection, FileWithoutANameOpensTheChosenFile) {
  ScratchWorkingDirectory dir;
  dir.make_directory("SUB");
  dir.write("B.IMG", small_image());
  dir.write("a.img", small_image());
  CommandSession session;
  // The order ignores case: a.img comes before B.IMG, which would be first by character codes.
  session.host.type_line("4");  // ROOT, PARENT, SUB, a.img
  execute_command_line(session.program, "FILE");
  EXPECT_TRUE(session.program.units.image_open);
  EXPECT_EQ(session.program.units.current_file, (dir.path() / "a.img").string());
  EXPECT_TRUE(session.host.shown("  1) ROOT      <d>  2) PARENT    <d>  3) SUB       <d>"));
}

TEST(FileSelection, MaskEntersItsDirectoryAndIsKeptOnlyWhenAFileIsChosen) {
  ScratchWorkingDirectory dir;
  dir.write("SUB/X.IMG", small_image());
  dir.write("SUB/X.LBL", "");
  CommandSession session;
  session.host.type_line("q");
  execute_command_line(session.program, "FILE sub\\*.lbl");
  // Leaving with q keeps the directory that the mask entered but not the mask itself. The next
  // command therefore finds X.IMG in SUB without naming it, and choosing it is what stores *.IMG.
  EXPECT_EQ(std::filesystem::current_path(), dir.path() / "SUB");
  EXPECT_EQ(session.program.menus.image_mask, "*.*");
  EXPECT_TRUE(session.host.shown("  3) X.LBL        "));
  EXPECT_FALSE(session.program.units.image_open);

  session.host.type_line("3");
  execute_command_line(session.program, "FILE *.IMG");
  EXPECT_EQ(session.program.menus.image_mask, "*.IMG");
  EXPECT_EQ(session.program.units.current_file, (dir.path() / "SUB" / "X.IMG").string());

  execute_command_line(session.program, "FILE NOWHERE\\*.IMG");
  EXPECT_TRUE(session.host.shown("Bad Pathname"));
  EXPECT_EQ(session.program.menus.image_mask, "*.IMG");
}

}  // namespace
}  // namespace vx
