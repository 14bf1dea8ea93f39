/*
 * Checks the commands that leave the picture for a text console: directory listings, typed files,
 * a shell and a change of directory. Most tests call execute_command_line directly, with a key
 * queued first where the command waits before going back to the picture. What the command writes
 * is looked for on the host's console, while its result message is looked for on the graphics
 * screen. Scratch directories and the COMSPEC variable decide which files and which shell a
 * command finds.
 */
#include "command/dos_commands.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>

#include "display/refresh_buffer.h"
#include "imagefile/image_fixtures.h"
#include "support/command_session.h"

namespace vx {
namespace {

using testing::CommandSession;
using testing::EnvironmentSetting;
using testing::ScratchWorkingDirectory;

// Returns a copy, so a picture taken before a command can be compared with the one after it.
std::vector<std::uint8_t> screen_of(const CommandSession& s) {
  auto levels = s.program.device.frame().levels;
  return {levels.begin(), levels.end()};
}

// A stand-in shell that writes the words it was given to ARGS.TXT.
std::string recording_shell(const ScratchWorkingDirectory& dir) {
  // The words are written between brackets, so a shell started without any leaves "[]" and not an
  // empty line.
  dir.write("shell.sh",
            "#!/bin/sh\necho \"[$*]\" > \"" + (dir.path() / "ARGS.TXT").string() + "\"\n");
  std::string path = (dir.path() / "shell.sh").string();
  ::chmod(path.c_str(), 0755);
  return path;
}

TEST(DosCommands, DirListsMatchingNamesAndReturnsToThePicture) {
  ScratchWorkingDirectory dir;
  for (const char* name : {"moon.img", "MARS.IMG", "notes.txt"}) dir.write(name, "12345");
  dir.make_directory("DATA.IMG");
  CommandSession session;
  execute_command_line(session.program, "TEXT 'PICTURE' LINE 100 SAMPLE 50");
  auto before = screen_of(session);
  auto palette = session.program.device.palette_in_force();
  session.host.type("k");
  execute_command_line(session.program, "DIR *.img");
  const std::string& console = session.host.console;
  EXPECT_NE(console.find("moon.img"), std::string::npos);
  EXPECT_NE(console.find("MARS.IMG"), std::string::npos);
  EXPECT_NE(console.find("<DIR>"), std::string::npos);
  EXPECT_EQ(console.find("notes.txt"), std::string::npos);
  EXPECT_NE(console.find("Type any key to continue:"), std::string::npos);
  EXPECT_TRUE(session.program.device.graphics_active());
  EXPECT_EQ(session.program.device.palette_in_force(), palette);
  EXPECT_TRUE(session.host.shown("Successful, executed program returned."));
  auto after = screen_of(session);
  // The picture is back; only the result message was added at the top.
  const std::ptrdiff_t top_rows = 2 * 14 * session.program.device.samples();
  // There must be something drawn below the first 28 screen lines, or the comparison that follows
  // would hold for an empty picture too.
  ASSERT_TRUE(
      std::any_of(before.begin() + top_rows, before.end(), [](std::uint8_t v) { return v != 0; }));
  EXPECT_TRUE(std::equal(before.begin() + top_rows, before.end(), after.begin() + top_rows));
}

TEST(DosCommands, WithARefreshBufferThePictureIsRebuiltFromIt) {
  ScratchWorkingDirectory dir;
  CommandSession session;
  Program& p = session.program;
  ASSERT_GT(p.refresh.activate(p.device.samples(), p.device.lines(), false, "REFRESH.TMP"), 0);
  std::vector<std::uint8_t> run(static_cast<std::size_t>(p.device.samples()), 5);
  write_screen_run(p.device, p.refresh, run, 300, 1);
  execute_command_line(p, "TEXT 'OVER' LINE 200 SAMPLE 50");  // on the screen only
  session.host.type("k");
  execute_command_line(p, "DIR");
  EXPECT_EQ(p.device.read_pixel(300, 1), 5);
  EXPECT_EQ(p.device.read_pixel(300, p.device.samples()), 5);
  auto levels = screen_of(session);
  const std::ptrdiff_t row = p.device.samples();
  EXPECT_TRUE(std::all_of(levels.begin() + 150 * row, levels.begin() + 210 * row,
                          [](std::uint8_t v) { return v == 0; }));
  p.refresh.release();
}

TEST(DosCommands, DirTakesADirectoryOrAPathWithAMask) {
  ScratchWorkingDirectory dir;
  dir.write("sub/one.lbl", "");
  dir.write("sub/two.img", "");
  struct Case {
    const char* line;
    bool one;
    bool two;
  } cases[] = {
      {"DIR SUB", true, true}, {"DIR sub\\*.LBL", true, false}, {"DIR Sub/T*", false, true}};
  for (const auto& c : cases) {
    CommandSession session;
    session.host.type("k");
    execute_command_line(session.program, c.line);
    EXPECT_EQ(session.host.console.find("one.lbl") != std::string::npos, c.one) << c.line;
    EXPECT_EQ(session.host.console.find("two.img") != std::string::npos, c.two) << c.line;
  }
}

TEST(DosCommands, MasksWithShellCharactersRunNothing) {
  // A shell turns ${IFS} into a blank, so these masks need no blank of their own to stay one word.
  // If one reached a shell, touch would create PWNED, and the file's absence shows that none did.
  ScratchWorkingDirectory dir;
  for (const char* line :
       {"DIR $(touch${IFS}PWNED)", "DIR `touch${IFS}PWNED`", "DIR *;touch${IFS}PWNED",
        "DIR *|touch${IFS}PWNED", "DIR *&&touch${IFS}PWNED", "TYPE x;touch${IFS}PWNED"}) {
    CommandSession session;
    session.host.type("k");
    execute_command_line(session.program, line);
    EXPECT_FALSE(dir.exists("PWNED")) << line;
    EXPECT_FALSE(dir.exists("pwned")) << line;
  }
}

TEST(DosCommands, TypeShowsTheTextWithControlBytesAsBlanks) {
  ScratchWorkingDirectory dir;
  // The array size is used below because the text holds a NUL, at which a plain string would end.
  // ESC and NUL each become one blank, so the terminal sequence that clears the screen is shown as
  // the harmless text [2J. The carriage return is dropped, and the last line is shown without a
  // line end.
  const char text[] = "first line\r\nsecond\x1b[2J\0line\nno end";
  dir.write("Notes.txt", std::string(text, sizeof text - 1));
  CommandSession session;
  session.host.type("k");
  execute_command_line(session.program, "TYPE NOTES.TXT");
  EXPECT_NE(session.host.console.find("first line\nsecond [2J line\nno end"), std::string::npos);
  EXPECT_TRUE(session.program.device.graphics_active());

  CommandSession missing;
  missing.host.type("k");
  execute_command_line(missing.program, "TYPE NOWHERE.TXT");
  EXPECT_NE(missing.host.console.find("File not found"), std::string::npos);
}

TEST(DosCommands, SystemAndGreaterStartAnInteractiveShellIgnoringWords) {
  ScratchWorkingDirectory dir;
  EnvironmentSetting shell("COMSPEC", recording_shell(dir));
  struct Case {
    const char* line;
    const char* words;
    bool greeting;
  } cases[] = {
      {"SYSTEM myprog", "[]\n", true}, {">", "[]\n", true}, {"> echo Mixed Case", "[]\n", true}};
  for (const auto& c : cases) {
    CommandSession session;
    execute_command_line(session.program, c.line);
    EXPECT_EQ(dir.read("ARGS.TXT"), c.words) << c.line;
    EXPECT_EQ(session.host.console.find("Type 'exit' to return to VANTIX.\n") != std::string::npos,
              c.greeting);
    EXPECT_TRUE(session.host.shown("Successful, executed program returned."));
    EXPECT_TRUE(session.program.device.graphics_active());
  }
}

TEST(DosCommands, ShellThatCannotStartIsReported) {
  ScratchWorkingDirectory dir;
  dir.write("plain.txt", "not a program");
  // This file may be executed but is in no format the system can start, whereas plain.txt lacks
  // the permission itself. Together with the missing path, that gives a different error text for
  // each cause.
  dir.write("garbage", std::string("\x7f\x01\x02 no program", 14));
  std::filesystem::permissions(dir.path() / "garbage", std::filesystem::perms::owner_all);
  struct Case {
    std::string shell;
    const char* text;
  } cases[] = {{(dir.path() / "NOWHERE").string(), "Program file not found."},
               {(dir.path() / "plain.txt").string(), "Access to program file denied."},
               {(dir.path() / "garbage").string(), "Bad format."}};
  for (const auto& c : cases) {
    EnvironmentSetting shell("COMSPEC", c.shell);
    CommandSession session;
    execute_command_line(session.program, "SYSTEM");
    EXPECT_TRUE(session.host.shown("DOS EXEC call failed.  Error is: ")) << c.shell;
    EXPECT_TRUE(session.host.shown(c.text)) << c.shell;
  }
}

TEST(DosCommands, OpenImageIsOpenedAgainAndItsFileLineLogged) {
  ScratchWorkingDirectory dir;
  // 64 label records of 4 bytes fill 256 bytes, so the image at record 65 starts right after the
  // padding. Its 2 lines of 4 samples are the 8 letters.
  std::string label =
      "RECORD_TYPE = FIXED_LENGTH\r\nRECORD_BYTES = 4\r\nLABEL_RECORDS = 64\r\n^IMAGE = "
      "65\r\nOBJECT = IMAGE\r\n"
      "LINES = 2\r\nLINE_SAMPLES = 4\r\nSAMPLE_BITS = 8\r\nEND_OBJECT\r\nEND\r\n";
  dir.write("Moon Map.img", label + std::string(256 - label.size(), ' ') + "ABCDEFGH");
  struct Case {
    const char* open;
    const char* logged;
  } cases[] = {{"FILE \"Moon Map.img\"", "FIL \"Moon Map.img\"\n"},
               {"FILE \"Moon Map.img\" NOM", "FIL \"Moon Map.img\" NOM\n"}};
  for (const auto& c : cases) {
    CommandSession session;
    for (const char* line : {c.open, "LOG ON", "DIR"}) session.host.type_line(line);
    session.host.type("k");
    session.run({});
    session.program.batch.log.reset();
    // The image was opened before LOG ON, so a replay would not know about it. DIR itself is not
    // logged; in its place stands the FIL line of the reopened image, with the quotes its blank
    // needs and with NOM if it was given.
    EXPECT_EQ(dir.read("VANTIX.LOG"), std::string("LOG ON\n") + c.logged);
    EXPECT_TRUE(session.program.units.image_open) << c.open;
    EXPECT_EQ(session.program.units.current_file, "Moon Map.img");
  }
}

TEST(DosCommands, CdChangesTheDirectoryAndIgnoresBadPaths) {
  ScratchWorkingDirectory dir;
  dir.make_directory("Sub");
  CommandSession session;
  // CD\SUB starts at the root, so it does not find the Sub in the current directory. None of the
  // three lines moves the directory or shows a message, while CD SUB finds Sub in spite of its
  // case.
  for (const char* line : {"CD", "CD NOWHERE", "CD\\SUB"})
    execute_command_line(session.program, line);
  EXPECT_EQ(std::filesystem::current_path(), dir.path());
  execute_command_line(session.program, "CD SUB");
  EXPECT_EQ(std::filesystem::current_path(), dir.path() / "Sub");
  EXPECT_TRUE(session.host.messages.empty());
}

}  // namespace
}  // namespace vx
