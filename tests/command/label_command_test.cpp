/*
 * Runs the LABEL command against small image files written to a scratch directory and inspects
 * what reaches the host's text console. Helpers build a label of a chosen length, open the file
 * into the session's program and count pieces of output. Keys must be queued before the command
 * runs, because it reads them at its page and return prompts. The cases cover attached, detached
 * and compressed images, leaving early, and having no image open.
 */
#include "command/label_command.h"

#include <gtest/gtest.h>

#include "imagefile/coded_fixtures.h"
#include "imagefile/label_fixtures.h"
#include "support/command_session.h"

namespace vx {
namespace {

using testing::CommandSession;
using testing::ScratchWorkingDirectory;

// A keyword label of exactly label_lines lines (NOTE_k on line k - 1, the END
// line the last), for a 2 x 4 image of 8-bit samples in records of 4 bytes, or
// in a detached file.
std::string label_of(int label_lines, const std::string& pointer) {
  // Eight fixed lines come first and two closing lines last, so the loop from 10 adds label_lines
  // - 10 notes. For 30 lines that is NOTE_10 to NOTE_29: 8 + 20 + 2 = 30. The count holds only for
  // label_lines of 10 or more.
  std::string text =
      "RECORD_TYPE = FIXED_LENGTH\r\nRECORD_BYTES = 4\r\nLABEL_RECORDS = 256\r\n^IMAGE = " +
      pointer + "\r\nOBJECT = IMAGE\r\nLINES = 2\r\nLINE_SAMPLES = 4\r\nSAMPLE_BITS = 8\r\n";
  for (int k = 10; k < label_lines; ++k) text += "NOTE_" + std::to_string(k) + " = 1\r\n";
  return text + "END_OBJECT\r\nEND\r\n";
}

void open_image(CommandSession& session, const std::string& path) {
  testing::ScriptedDialogue dialogue;
  Program& p = session.program;
  // A failed assertion returns from this helper only, and the calling test goes on.
  ASSERT_EQ(
      open_image_for_reading(p.units, p.allocator, p.store, 0, path, label_reading_with(dialogue))
          .message,
      "");
  // Set by hand, since the image is opened here directly and not through a command line.
  p.units.image_open = true;
}

int count_of(const std::string& text, const std::string& piece) {
  int n = 0;
  // The search resumes one character after the last hit, so overlapping occurrences would be
  // counted too.
  for (std::size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1))
    ++n;
  return n;
}

constexpr char kPagePrompt[] = "<< Hit Q to quit, or any other key to continue... >>";
constexpr char kReturnPrompt[] = "<< Press any key to return to command line >>";

TEST(Label, ThirtyLinesPauseOnceAndReturnToTheSamePalette) {
  ScratchWorkingDirectory dir;
  std::string label = label_of(30, "257");
  // The label fills 256 records of 4 bytes, which is 1024 bytes. The pointer 257 therefore names
  // the record right after the padding, where the 2 x 4 samples stand.
  dir.write("IMG.IMG", label + std::string(1024 - label.size(), ' ') + "ABCDEFGH");
  CommandSession session;
  open_image(session, "IMG.IMG");
  PaletteColours palette{};
  palette[1] = {10, 20, 30};
  session.program.device.load_palette(palette);
  // A plain auto makes a copy, so the later comparison is with the palette as it was before the
  // command.
  auto in_force = session.program.device.palette_in_force();
  // The x answers the page prompt and the y the return prompt.
  session.host.type("xy");
  execute_command_line(session.program, "LABEL");
  const std::string& console = session.host.console;
  EXPECT_EQ(count_of(console, kPagePrompt), 1);
  EXPECT_EQ(count_of(console, kReturnPrompt), 1);
  EXPECT_LT(console.find("NOTE_23"), console.find(kPagePrompt));
  EXPECT_LT(console.find(kPagePrompt), console.find("NOTE_24"));
  EXPECT_LT(console.find("END_OBJECT\nEND\n"), console.find(kReturnPrompt));
  // The samples are printable letters, so listing beyond the END line would show up here.
  EXPECT_EQ(console.find("ABCDEFGH"), std::string::npos);
  EXPECT_EQ(console.find('\r'), std::string::npos);
  EXPECT_TRUE(session.program.device.graphics_active());
  EXPECT_EQ(session.program.device.palette_in_force(), in_force);
  // The console starts with 24 line breaks before any label text.
  EXPECT_EQ(session.host.console.substr(0, 24), std::string(24, '\n'));
}

TEST(Label, QAtThePagePromptEndsWithoutTheReturnPrompt) {
  ScratchWorkingDirectory dir;
  std::string label = label_of(30, "257");
  dir.write("IMG.IMG", label + std::string(1024 - label.size(), ' ') + "ABCDEFGH");
  CommandSession session;
  open_image(session, "IMG.IMG");
  // One key is enough, because q at the page prompt ends the listing with no second wait.
  session.host.type("q");
  execute_command_line(session.program, "LABEL");
  EXPECT_EQ(count_of(session.host.console, kReturnPrompt), 0);
  EXPECT_EQ(session.host.console.find("NOTE_24"), std::string::npos);
  EXPECT_TRUE(session.program.device.graphics_active());
}

TEST(Label, DetachedImageListsTheLabelFile) {
  ScratchWorkingDirectory dir;
  dir.write("IMG.LBL", label_of(12, "\"IMG.DAT\""));
  // Readable text stands in for the samples, so that listing the data file instead of the label
  // would be noticed.
  dir.write("IMG.DAT", "NOT A LABEL LINE");
  CommandSession session;
  open_image(session, "IMG.LBL");
  session.host.type("x");
  execute_command_line(session.program, "LABEL");
  EXPECT_NE(session.host.console.find("^IMAGE = \"IMG.DAT\"\n"), std::string::npos);
  EXPECT_EQ(session.host.console.find("NOT A LABEL"), std::string::npos);
  EXPECT_EQ(count_of(session.host.console, kReturnPrompt), 1);
}

TEST(Label, CompressedImageListsItsRecordsAsLines) {
  ScratchWorkingDirectory dir;
  testing::DecodedLines lines(2, std::vector<std::uint8_t>{1, 2, 3, 4});
  std::vector<std::uint8_t> file = testing::coded_file(testing::coded_parts(lines));
  dir.write("IMG.IMQ", std::string(file.begin(), file.end()));
  CommandSession session;
  open_image(session, "IMG.IMQ");
  session.host.type("x");
  execute_command_line(session.program, "LABEL");
  const std::string& console = session.host.console;
  EXPECT_NE(console.find("\nRECORD_TYPE = VARIABLE_LENGTH\n"), std::string::npos) << console;
  EXPECT_LT(console.find(" ENCODING_TYPE = HUFFMAN_FIRST_DIFFERENCE\n"),
            console.find("END_OBJECT\nEND\n"));
  // The records after END are not listed, so the table's heading must not appear.
  EXPECT_EQ(console.find("ENGINEERING TABLE RECORD"), std::string::npos);
  EXPECT_EQ(count_of(console, kReturnPrompt), 1);
}

TEST(Label, WithoutAnImageItSaysSoAndStaysInGraphics) {
  CommandSession session;
  execute_command_line(session.program, "LABEL");
  EXPECT_TRUE(session.host.shown("Use the 'FILE fname' command to select image"));
  EXPECT_TRUE(session.program.device.graphics_active());
  EXPECT_TRUE(session.host.console.empty());
}

}  // namespace
}  // namespace vx
