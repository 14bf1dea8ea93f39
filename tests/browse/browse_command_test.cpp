/*
 * Checks the command that shows many pictures in cells on the screen. It turns a request into a
 * batch file of display lines and then runs that file, so most tests compare the file's text and a
 * few look at the pixels or the log it leaves. Selecting adds a second path, where names chosen by
 * key go to a list file that a later request reads. The picture files must be in the scratch
 * directory before the command is given.
 */
#include "browse/browse_command.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "imagefile/image_fixtures.h"
#include "support/command_session.h"

namespace vx {
namespace {

using testing::CommandSession;
using testing::EnvironmentSetting;
using testing::ScratchWorkingDirectory;

// A picture of one level in an LBLSIZE header: browse files name these.
std::string flat_image(int size, std::uint8_t level) {
  std::string header = "LBLSIZE=512  FORMAT='BYTE'  TYPE='IMAGE'  RECSIZE=" + std::to_string(size) +
                       "  NL=" + std::to_string(size) + "  NS=" + std::to_string(size);
  // The pixels must start right at byte 512, as LBLSIZE says, so the shorter text is filled up
  // with zero bytes.
  header.resize(512, '\0');
  return header + std::string(static_cast<std::size_t>(size * size), static_cast<char>(level));
}

// A scratch directory that is drive C: too, so that C:\BROWSE.CMD lies in it.
struct BrowseDrive {
  // dir must stay declared before drive: members are initialised in that order, and drive takes
  // its value from the path of dir.
  ScratchWorkingDirectory dir;
  EnvironmentSetting drive{"VXDRIVE_C", dir.path().string()};
  [[nodiscard]] std::string browse_file() const { return dir.read("BROWSE.CMD"); }
};

// The browse file a BROWSE line writes (the batch run it starts stops at once).
std::string browse_file_of(BrowseDrive& drive, const std::string& line,
                           int display_type = testing::kVga) {
  CommandSession session(display_type);
  session.run({line});
  return drive.browse_file();
}

// The cases share one drive and their order matters: the first leaves BROWSE.CMD there, which
// later requests without a pattern find too. With SIZE 300 the second cell and its label start at
// sample 301. AUT without a number becomes auto 5, and DNHIGH alone gets a low limit of 0. ALL
// goes down into DEEP but passes by .HIDDEN. A pause stands between screens, so none follows the
// last picture.
TEST(Browse, WritesTheLineFormsOfEachRequest) {
  BrowseDrive drive;
  for (const char* name : {"A.IMG", "B.IMG", "NOTES.TXT"}) drive.dir.write(name, "x");
  drive.dir.write("DEEP/C.IMG", "x");
  drive.dir.write("DEEP/.HIDDEN/D.IMG", "x");
  const std::string header = "text line 459 samp 1 'C:\\'\n";
  struct Case {
    std::string line;
    std::string file;
  } cases[] = {
      {"BROWSE *.IMG", header +
                           "file C:\\A.IMG nom\ndisp dsl 1 dss 1 sub 1\ntext line 20 samp 1 'A'\n"
                           "file C:\\B.IMG nom\ndisp dsl 1 dss 1 sub 1\ntext line 20 samp 1 'B'\n"},
      {"BROWSE *.IMG SIZE 300 LO 10 HI 200 AUT",
       header + "file C:\\A.IMG nom\nset dnlo 10 dnhi 200\ndisp dsl 1 dss 1 sub 1 auto 5\n"
                "text line 20 samp 1 'A'\nfile C:\\B.IMG nom\nset dnlo 10 dnhi 200\n"
                "disp dsl 1 dss 301 sub 1 auto 5\ntext line 20 samp 301 'B'\n"},
      {"BROWSE C:\\*.IMG ALL NOL AUTO 2 DNHIGH 99",
       header + "file C:\\A.IMG nom\nset dnlo 0 dnhi 99\ndisp dsl 1 dss 1 sub 1 auto 2\n"
                "file C:\\B.IMG nom\nset dnlo 0 dnhi 99\ndisp dsl 1 dss 1 sub 1 auto 2\n"
                "text line 459 samp 1 'C:\\DEEP'\n"
                "file C:\\DEEP\\C.IMG nom\nset dnlo 0 dnhi 99\ndisp dsl 1 dss 1 sub 1 auto 2\n"},
      // The browse file itself lies in the directory too.
      {"BROWSE PAUSE 3 NOL", header + "file C:\\A.IMG nom\ndisp dsl 1 dss 1 sub 1\npause 3\n"
                                      "file C:\\B.IMG nom\ndisp dsl 1 dss 1 sub 1\npause 3\n"
                                      "file C:\\BROWSE.CMD nom\ndisp dsl 1 dss 1 sub 1\npause 3\n"
                                      "file C:\\NOTES.TXT nom\ndisp dsl 1 dss 1 sub 1\n"},
      {"BROWSE SUB=2 NOL", header + "file C:\\A.IMG nom\ndisp dsl 1 dss 1 sub 2\n"
                                    "file C:\\B.IMG nom\ndisp dsl 1 dss 1 sub 2\n"
                                    "file C:\\BROWSE.CMD nom\ndisp dsl 1 dss 1 sub 2\n"
                                    "file C:\\NOTES.TXT nom\ndisp dsl 1 dss 1 sub 2\n"},
      // Limits past 2^31, for unsigned 32-bit images.
      {"BROWSE A.IMG NOL DNLOW 3000000000 DNHIGH 4294967295",
       header +
           "file C:\\A.IMG nom\nset dnlo 3000000000 dnhi 4294967295\ndisp dsl 1 dss 1 sub 1\n"},
      {"browse deep\\c.img nol",
       "text line 459 samp 1 'C:\\DEEP'\n"
       "file C:\\DEEP\\C.IMG nom\ndisp dsl 1 dss 1 sub 1\n"},
      // Last: its run makes the selection file, which *.* would find.
      {"BROWSE *.IMG SIZE 128 SUB 4 NOL SEL", "SELECT\n" + header +
                                                  "file C:\\A.IMG nom\ndisp dsl 1 dss 1 sub 4\n"
                                                  "file C:\\B.IMG nom\ndisp dsl 1 dss 129 sub 4\n"},
  };
  for (const Case& k : cases) {
    // Patterns without a path are looked up in the working directory, so each case starts from the
    // top of the drive.
    std::filesystem::current_path(drive.dir.path());
    EXPECT_EQ(browse_file_of(drive, k.line), k.file) << k.line;
  }
}

constexpr int k256Colours = 6;  // 640 x 480, levels as the DN of 8-bit images

// 640 x 480 with text of 9: 5 columns and 3 rows of 128, a new screen at picture 15.
TEST(Browse, CellsFillTheScreenRowByRowAndStartAgainAfterFifteen) {
  BrowseDrive drive;
  for (int i = 0; i < 17; ++i) drive.dir.write("P" + std::string(1, char('A' + i)) + ".IMG", "x");
  const std::string file = browse_file_of(drive, "BROWSE *.IMG SIZE 128 PAU NOL");
  EXPECT_NE(file.find("file C:\\PE.IMG nom\ndisp dsl 1 dss 513 sub 1\n"), std::string::npos);
  EXPECT_NE(file.find("file C:\\PF.IMG nom\ndisp dsl 129 dss 1 sub 1\n"), std::string::npos);
  EXPECT_NE(file.find("file C:\\PO.IMG nom\ndisp dsl 257 dss 513 sub 1\npause\n"
                      "file C:\\PP.IMG nom\ndisp dsl 1 dss 1 sub 1\n"),
            std::string::npos);
  // This would also hold with no pause at all, but the match above needs one.
  EXPECT_EQ(file.find("pause"), file.rfind("pause"));  // one screen break only
}

TEST(Browse, BuffersTakeCellsOnlyWhenTheyHoldAPicture) {
  BrowseDrive drive;
  CommandSession session;
  ASSERT_TRUE(session.program.buffers.create(*BufferIndex::named("B"), 4, 4));
  ASSERT_TRUE(session.program.buffers.create(*BufferIndex::named("Q"), 4, 4));
  session.run({"BROWSE BUFFERS SIZE 600 PAUSE"});
  EXPECT_EQ(drive.browse_file(),
            "disp B dsl 1 dss 1 sub 1\ntext line 20 samp 1 'B'\n"
            "pause\npause\ndisp Q dsl 1 dss 1 sub 1\ntext line 20 samp 1 'Q'\n");
}

// The file line puts the path in double quotes, so its blanks and semicolons stay part of the
// name. The labels stand in apostrophes and keep the one inside the name as it is.
TEST(Browse, NamesWithBlanksApostrophesAndSemicolonsShowAndLabelTheirPicture) {
  BrowseDrive drive;
  drive.dir.write("it's; a dir/my pic;1.img", flat_image(40, 200));
  CommandSession session(k256Colours);
  session.run({"BROWSE \"it's; a dir/*.img\" SIZE 64", "EXIT"});
  EXPECT_EQ(drive.browse_file(),
            "text line 459 samp 1 'C:\\it's; a dir'\n"
            "file \"C:\\it's; a dir\\my pic;1.img\" nom\ndisp dsl 1 dss 1 sub 1\n"
            "text line 20 samp 1 'my pic;1'\n");
  EXPECT_EQ(session.program.device.read_pixel(35, 35), 200);
  EXPECT_EQ(session.program.units.current_file.find("my pic;1.img") != std::string::npos, true);
  EXPECT_EQ(session.count_shown("Bad file name in batch file, aborting batch."), 0);
}

// A batch command is one line of text, so a line end inside a name would split it. One skipped
// name must not stop the rest: fine.img is still listed.
TEST(Browse, NamesNoLineCanCarryAreSkippedWithAMessage) {
  BrowseDrive drive;
  drive.dir.write("quote\".img", "x");
  drive.dir.write("line\nend.img", "x");
  // The escape \x7f ends here because o is not a hexadecimal digit; a letter from a to f would
  // become part of the number.
  drive.dir.write("rub\x7fout.img", "x");
  drive.dir.write(std::string(120, 'L') + ".img", "x");
  drive.dir.write("fine.img", "x");
  CommandSession session(testing::kVga);
  session.run({"BROWSE *.img NOL"});
  EXPECT_EQ(drive.browse_file(),
            "text line 459 samp 1 'C:\\'\nfile C:\\fine.img nom\ndisp dsl 1 dss 1 sub 1\n");
  // The message shows a control byte or DEL of the name as "?".
  for (const char* shown : {"quote\".img", "line?end.img", "rub?out.img"})
    EXPECT_EQ(
        session.count_shown(std::string("Name can not be put in browse file, skipped: ") + shown),
        1)
        << shown;
}

// Cells of 128 put DARK at sample 1 and LIGHT at 129. This display type keeps levels as they are
// in the file, so 40 and 220 can be compared directly.
TEST(Browse, RunsTheFileAndShowsEachPictureInItsCell) {
  BrowseDrive drive;
  drive.dir.write("DARK.IMG", flat_image(100, 40));
  drive.dir.write("LIGHT.IMG", flat_image(100, 220));
  CommandSession session(k256Colours);
  session.run({"BROWSE *.IMG SIZE 128", "EXIT"});
  const Device& screen = session.program.device;
  EXPECT_EQ(screen.read_pixel(50, 50), 40);
  EXPECT_EQ(screen.read_pixel(50, 129 + 50), 220);
  EXPECT_EQ(screen.read_pixel(50, 257 + 50), 0);  // no third picture
  int label_pixels = 0;                           // the name is written over the picture
  for (int line = 11; line <= 20; ++line)
    for (int sample = 1; sample <= 40; ++sample)
      label_pixels += screen.read_pixel(line, sample) != 40;
  // The exact number depends on the letter shapes, so a low bound is enough.
  EXPECT_GT(label_pixels, 10);
}

// Each picture takes one key, in upper or lower case: Y chooses it, N passes over it and Q ends
// the choice, so "nyq" takes B and stops before C.
TEST(Browse, SelectionWritesTheChosenNamesAndBrowsesThemAgain) {
  struct Case {
    const char* keys;
    std::vector<std::string> chosen;
  } cases[] = {
      {"YNY", {"A", "C"}},
      {"nyq", {"B"}},
      {"Q", {}},
  };
  for (const Case& c : cases) {
    BrowseDrive drive;
    for (const char* name : {"A.IMG", "B.IMG", "C.IMG"}) drive.dir.write(name, flat_image(8, 9));
    CommandSession session;
    session.host.type_line("BROWSE *.IMG SEL SIZE 64");
    session.host.type(c.keys);
    session.run({"EXIT"});
    std::string expected;
    for (const std::string& name : c.chosen) expected += "C:\\" + name + ".IMG\n";
    EXPECT_EQ(drive.dir.read("VANTIX.SEL"), expected) << c.keys;
    if (c.chosen.empty()) continue;
    CommandSession again;
    again.run({"BROWSE FILE=C:\\VANTIX.SEL NOL SIZE 64"});
    std::string file;
    for (const std::string& name : c.chosen) file += "file C:\\" + name + ".IMG nom\n";
    std::string written = drive.browse_file();
    std::string names;
    // Collects just the file lines, each with its line end. Moving on by one keeps the search from
    // finding the same line again.
    for (std::size_t at = 0; (at = written.find("file ", at)) != std::string::npos; ++at)
      names += written.substr(at, written.find('\n', at) + 1 - at);
    EXPECT_EQ(names, file) << c.keys;
  }
}

// A name of 80 letters is turned down as a bad path, not as a pattern that finds nothing.
TEST(Browse, BadRequestsRunNothingAndSayWhy) {
  BrowseDrive drive;
  drive.dir.write("A.IMG", "x");
  drive.dir.make_directory("LOCKED");
  ::chmod((drive.dir.path() / "LOCKED").c_str(), 0);
  // A search that followed this link each time it met it would go round the same tree and list
  // A.IMG more than once.
  std::filesystem::create_directory_symlink(drive.dir.path(), drive.dir.path() / "LOOP");
  struct Case {
    std::string line;
    const char* message;
  } cases[] = {
      {"BROWSE *.XYZ", "No files found for browse file specification."},
      {"BROWSE NOWHERE\\*.IMG", "Bad Pathname, Try Again"},
      {"BROWSE FILE=MISSING.LST", "File can not be opened."},
      {"BROWSE " + std::string(80, 'M') + ".IMG", "Bad Pathname, Try Again"},
  };
  for (const Case& c : cases) {
    std::filesystem::current_path(drive.dir.path());
    CommandSession session;
    session.run({c.line});
    EXPECT_EQ(session.count_shown(c.message), 1) << c.line;
    EXPECT_FALSE(session.program.batch.active()) << c.line;
  }
  // The link back to the top is searched once; a directory that cannot be
  // read is passed by.
  std::filesystem::current_path(drive.dir.path());
  // With EXPECT, a failure still reaches the chmod below, which opens LOCKED again.
  EXPECT_EQ(browse_file_of(drive, "BROWSE *.IMG ALL NOL"),
            "text line 459 samp 1 'C:\\'\nfile C:\\A.IMG nom\ndisp dsl 1 dss 1 sub 1\n");
  ::chmod((drive.dir.path() / "LOCKED").c_str(), 0700);
}

TEST(Browse, BrowseFileThatCannotBeMadeRunsNothing) {
  BrowseDrive drive;
  drive.dir.write("A.IMG", "x");
  CommandSession session;
  // The directory does not exist, so the file cannot be made although the request itself finds
  // A.IMG.
  session.program.state.browse_file = "C:\\NO\\SUCH\\DIR\\B.CMD";
  session.run({"BROWSE *.IMG"});
  EXPECT_EQ(session.count_shown("File can not be opened. Use SET BROWSE filename"), 1);
  EXPECT_FALSE(session.program.batch.active());
}

// The log holds the BATCH line that stands for the BROWSE, then the lines run.
TEST(Browse, LogHoldsTheBatchLineAndTheBrowseFile) {
  BrowseDrive drive;
  drive.dir.write("A.IMG", flat_image(8, 1));
  CommandSession session;
  // LOG ON is logged itself, while LOG OFF leaves no line of its own.
  session.run({"LOG ON", "BROWSE *.IMG NOL", "LOG OFF"});
  EXPECT_EQ(drive.dir.read("VANTIX.LOG"),
            "LOG ON\nBATCH C:\\BROWSE.CMD\ntext line 459 samp 1 'C:\\'\nfile C:\\A.IMG nom\n"
            "disp dsl 1 dss 1 sub 1\nDONE\n");
}

TEST(Browse, SizesBelowOneTakeTheWholeScreen) {
  BrowseDrive drive;
  drive.dir.write("A.IMG", "x");
  drive.dir.write("B.IMG", "x");
  for (const char* line : {"BROWSE *.IMG SIZE 0 NOL", "BROWSE *.IMG SIZE -5 NOL"})
    EXPECT_EQ(browse_file_of(drive, line),
              "text line 459 samp 1 'C:\\'\nfile C:\\A.IMG nom\ndisp dsl 1 dss 1 sub 1\n"
              "file C:\\B.IMG nom\ndisp dsl 1 dss 1 sub 1\n")
        << line;
}

TEST(Browse, ListFileOfManyWordsBrowsesEachOnce) {
  BrowseDrive drive;
  drive.dir.write("A.IMG", "x");
  std::string words;
  // Gives 5000 words each of two spellings, parted by blanks and line ends. Repeats of a spelling
  // are dropped, but A.IMG and a.img count as two words, so the one file is listed twice, under
  // its name on disk.
  for (int i = 0; i < 10000; ++i) words += (i % 2 ? "a.img " : "A.IMG\n");
  drive.dir.write("MANY.LST", words);
  const std::string file = browse_file_of(drive, "BROWSE FILE MANY.LST NOL");
  EXPECT_EQ(file,
            "text line 459 samp 1 'C:\\'\nfile C:\\A.IMG nom\ndisp dsl 1 dss 1 sub 1\n"
            "text line 459 samp 1 'C:\\'\nfile C:\\A.IMG nom\ndisp dsl 1 dss 1 sub 1\n");
}

}  // namespace
}  // namespace vx
