// Headless runs as scripts drive them: pages turn without taking a byte of
// the script, key dialogues leave no half line behind, typed lines are echoed.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "imagefile/image_fixtures.h"
#include "platform/child_process.h"
#include "platform/png_read.h"

namespace vx {
namespace {

using testing::ChildProcess;

// Starts the program as a headless child process, hands it a whole script and judges the run by
// exit status, printed transcript and final screenshot. run_script gathers these three into a
// ScriptRun, expect_in_order reads the transcript and expect_image_shown reads the picture. One
// test drives six scripts with pauses or key dialogues over a single image whose label needs
// paging. The other builds a small FITS file and looks for its header cards in the output of
// LABEL.
constexpr int kImageSide = 64;
// The LABEL case looks for "NOTE_39 = ", the last note, as proof that the second page came, so a
// new count needs a new text there.
constexpr int kNoteLines = 40;  // the label fills two pages of LABEL

// A white 64 x 64 image whose keyword label is longer than a page.
std::vector<std::uint8_t> long_label_image() {
  // The finished label must fit the one 4096-byte record that LABEL_RECORDS = 1 and ^IMAGE = 2
  // promise; with 40 notes it takes 1677 bytes.
  std::string label =
      "RECORD_TYPE = FIXED_LENGTH\r\nRECORD_BYTES = 4096\r\nLABEL_RECORDS = 1\r\n^IMAGE = 2\r\n";
  for (int i = 0; i < kNoteLines; ++i)
    label += "NOTE_" + std::to_string(i) + " = 'a note of the long label'\r\n";
  label +=
      "OBJECT = IMAGE\r\n  LINES = 64\r\n  LINE_SAMPLES = 64\r\n  SAMPLE_BITS = 8\r\n"
      "END_OBJECT\r\nEND\r\n";
  // The 4096 samples are 64 x 64 bytes of 255, so a correctly shown image has no dark pixel.
  return testing::labelled_file(label, 4096, std::vector<std::uint8_t>(4096, 255));
}

struct ScriptRun {
  int status = -1;
  std::string out;
  std::string err;
  testing::RgbPicture screen;
};

// The screenshot is read only after run_to_end, since the child has to finish before its file is
// complete. The returned braces fill ScriptRun by position, so its fields must keep their order.
ScriptRun run_script(const testing::ScratchDirectory& dir, const std::string& script,
                     std::vector<std::string> arguments = {}) {
  testing::EnvironmentSetting type{"VANTIX", "vesa"};
  const std::string shot = dir.file("screen.png");
  std::vector<std::string> words{"--headless", "--screenshot", shot};
  words.insert(words.end(), arguments.begin(), arguments.end());
  ChildProcess child(words);
  testing::run_to_end(child, script);
  return {child.status, child.out, child.err, testing::read_png(shot)};
}

// The red component at a screen position counted from 1.
int red_at(const testing::RgbPicture& screen, int line, int sample) {
  return screen.rgb[(static_cast<std::size_t>(line - 1) * static_cast<std::size_t>(screen.width) +
                     static_cast<std::size_t>(sample - 1)) *
                    3];
}

// The image stands in the top left corner: below the top message line every
// pixel of it is lit (text left on the screen is never that dense).
void expect_image_shown(const testing::RgbPicture& screen, const std::string& name) {
  // A failed ASSERT leaves only this helper; the calling test goes on with its next case.
  ASSERT_EQ(screen.width, 1024) << name;
  int dark = 0;
  for (int line = 30; line <= kImageSide; ++line)
    for (int sample = 1; sample <= kImageSide; ++sample) dark += red_at(screen, line, sample) < 200;
  EXPECT_EQ(dark, 0) << name;
}

void expect_in_order(const std::string& out, const std::vector<std::string>& texts,
                     const std::string& name) {
  std::size_t from = 0;
  for (const std::string& text : texts) {
    std::size_t at = out.find(text, from);
    ASSERT_NE(at, std::string::npos)
        << name << ": no \"" << text << "\" after offset " << from << " in\n"
        << out;
    // The search goes on behind the text just found, so a text listed twice must appear twice, and
    // other output may stand between the texts.
    from = at + text.size();
  }
}

TEST(HeadlessScript, PagesAndPausesTakeNothingFromTheScript) {
  testing::ScratchDirectory dir;
  const std::string image = dir.write("LONG.IMG", long_label_image());
  dir.write("PAUSE.CMD", testing::text_bytes("PAUSE\nDISPLAY\n"));
  const std::string file_line = "Command: FILE " + image + "\n";
  struct Case {
    std::string name;
    std::string script;
    std::vector<std::string> transcript;  // lines that must come in this order
  };
  // A pause that took a byte would turn the next echo into "Command: ILE ...", and file_line would
  // not be found. In the PAUSE case DISPLAY comes from PAUSE.CMD, so the transcript expects no
  // echo of it. In the PLOT case the DISPLAY expected is the second one, because the search has
  // already passed PLOT.
  const std::vector<Case> cases = {
      {"HELP then FILE",
       "HELP\nFILE " + image + "\nDISPLAY\nEXIT\n",
       {"Command: HELP\n", "Press any key to continue>>\n", file_line, "Lines :    64",
        "Command: DISPLAY\n", "Command: EXIT\n"}},
      {"LABEL then DISPLAY",
       "FILE " + image + "\nLABEL\nDISPLAY\nEXIT\n",
       {file_line, "NOTE_0 = ", "<< Hit Q to quit", "NOTE_39 = ", "END\n",
        "<< Press any key to return to command line >>\n", "Command: DISPLAY\n",
        "Command: EXIT\n"}},
      {"DIR then DISPLAY",
       "FILE " + image + "\nDIR " + dir.path() + "\nDISPLAY\nEXIT\n",
       {file_line, "Command: DIR " + dir.path() + "\n", "LONG.IMG", "Type any key to continue:\n",
        "Command: DISPLAY\n", "Command: EXIT\n"}},
      {"PAUSE then DISPLAY",
       "FILE " + image + "\nBATCH " + dir.file("PAUSE.CMD") + "\nEXIT\n",
       {file_line, "Pausing - Type any key to continue...\n", "Command: EXIT\n"}},
      {"CURSOR ended by its line",
       "FILE " + image + "\nDISPLAY\nCURSOR\n66.\nEXIT\n",
       {file_line, "Command: CURSOR\n", "Line :", "Command: EXIT\n"}},
      {"PLOT's zoom answered by a line",
       "FILE " + image + "\nDISPLAY\nPLOT LIN 10 ZOOM\n666.\n66.\nn\nDISPLAY\nEXIT\n",
       {file_line, "Command: PLOT LIN 10 ZOOM\n", "Command: DISPLAY\n", "Command: EXIT\n"}},
  };
  for (const Case& c : cases) {
    ScriptRun run = run_script(dir, c.script);
    EXPECT_EQ(run.status, 0) << c.name << "\n" << run.err;
    expect_in_order(run.out, c.transcript, c.name);
    // The ordered search skips over unexpected output, so this message has to be ruled out
    // separately.
    EXPECT_EQ(run.out.find("INVALID!"), std::string::npos) << c.name << "\n" << run.out;
    expect_image_shown(run.screen, c.name);
  }
}

TEST(HeadlessScript, FitsHeaderIsListedOneCardPerLine) {
  testing::ScratchDirectory dir;
  const std::vector<std::string> cards = {
      "SIMPLE  =                    T", "BITPIX  =                    8",
      "NAXIS   =                    2", "NAXIS1  =                    4",
      "NAXIS2  =                    4", "END"};
  std::string header;
  // The loop copies each card because append changes it; the array must stay unpadded for the
  // listing below.
  for (std::string card : cards) header += card.append(80 - card.size(), ' ');
  // A FITS header fills whole blocks of 2880 bytes: the six cards take 480, blanks the rest.
  header.resize(2880, ' ');
  std::vector<std::uint8_t> file = testing::text_bytes(header);
  file.resize(2880 * 2, 7);
  const std::string path = dir.write("CARDS.FIT", file);
  ScriptRun run = run_script(dir, "FILE " + path + "\nLABEL\nEXIT\n");
  EXPECT_EQ(run.status, 0) << run.err;
  std::string listing;
  for (std::string card : cards) listing += card.append(80 - card.size(), ' ') + "\n";
  // The leading line break makes the first card start a line, and the single search text demands
  // all six cards in a row with their trailing blanks.
  EXPECT_NE(run.out.find("\n" + listing), std::string::npos) << run.out;
}

}  // namespace
}  // namespace vx
