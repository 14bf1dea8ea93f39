/*
 * Runs the whole program against a scripted host, from its arguments to its exit status. Lines are
 * queued before run_program starts, and the run ends at an exit word, at the end of the queued
 * input or at a fatal stop. The tests then look at the status, the messages and bells on the host,
 * the display mode, or standard output for what is printed there.
 */
#include "command/command_loop.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "command/command_table.h"
#include "command/keywords.h"
#include "support/command_session.h"
#include "support/scripted_host.h"

namespace vx {
namespace {

using testing::ScriptedHost;

struct Session {
  // The host is declared before the program, which is built on a reference to it and so must be
  // created later and destroyed earlier.
  ScriptedHost host;
  Program program{host};
  int status = -1;
  void start(const std::vector<std::string>& lines, std::vector<std::string> arguments = {}) {
    for (const auto& line : lines) host.type_line(line);
    status = run_program(program, arguments);
  }
};

TEST(CommandLoop, ExitWordsNeedTheirFirstThreeLetters) {
  struct Case {
    const char* line;
    bool ends;
  } cases[] = {{"exit", true}, {"Exit", true}, {"EXITNOW", true},
               {"QUI", true},  {"EX", false},  {"QU", false}};
  for (const auto& c : cases) {
    Session run;
    run.start({c.line, "DONE"});
    EXPECT_EQ(run.status, 0);
    // command_line still holds the first line, in upper case, if that line ended the run. For EX
    // the loop goes on to read DONE, so the two differ.
    bool ended_on_first = run.program.command_line == to_upper_ascii(c.line);
    EXPECT_EQ(ended_on_first, c.ends) << c.line;
  }
}

TEST(CommandLoop, UnrecognisedLinesSayInvalidAndRingTheBell) {
  // A trailing blank matters: "a: " is invalid, while "a:" alone is accepted in silence by the
  // next test.
  for (const char* line : {"HOLA", "", "    ", "a: "}) {
    Session run;
    run.start({line, "EXIT"});
    EXPECT_TRUE(run.host.shown("INVALID!")) << '"' << line << '"';
    EXPECT_EQ(run.host.bells, 1);
  }
}

TEST(CommandLoop, BatchOnlyLinesAndDoneAreSilent) {
  for (const char* line : {"PAUSE", "select 3", "DONE", "a:"}) {
    Session run;
    run.start({line, "EXIT"});
    EXPECT_FALSE(run.host.shown("INVALID!")) << line;
    EXPECT_EQ(run.host.bells, 0);
  }
}

TEST(CommandLoop, EndOfInputEndsTheRunAsQuit) {
  Session run;
  run.start({"DONE"});
  EXPECT_EQ(run.status, 0);
}

TEST(CommandLoop, FailedStartUpStillFailsWhenTheInputEnds) {
  testing::ScratchWorkingDirectory dir;
  // The failed opening of missing.img decides the status, whether the run ends by EXIT or by
  // running out of input.
  for (const char* last : {"EXIT", "DONE"}) {
    Session run;
    run.start({last}, {"missing.img"});
    EXPECT_EQ(run.status, kFailedRunStatus) << last;
  }
}

TEST(CommandLoop, SerialClearsTheScreenAndSaysNotImplemented) {
  Session run;
  run.start({"SERIAL", "EXIT NOC"});
  EXPECT_TRUE(run.host.shown("Not implemented yet."));
  EXPECT_TRUE(run.program.device.graphics_active());  // NOC keeps the picture
}

TEST(CommandLoop, ExitWithoutNocReturnsToTextMode) {
  Session run;
  run.start({"EXIT"});
  EXPECT_FALSE(run.program.device.graphics_active());
}

TEST(CommandLoop, MemoryStillHeldAtExitGivesStatusOneAndTheList) {
  Session run;
  // The name and number given here identify the block in the list as VANTIX(42). It is allocated
  // before the run and released only after it, so the exit check finds it.
  void* held = run.program.allocator.allocate(100, "VANTIX", 42);
  ::testing::internal::CaptureStdout();
  run.start({"EXIT"});
  std::string out = ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(out.find("*** Memory list not empty ***\n"), std::string::npos);
  EXPECT_NE(out.find("VANTIX(42)"), std::string::npos);
  run.program.allocator.release(held, "VANTIX", 43);
}

TEST(CommandLoop, FatalStopPrintsItsMessageLastWithStatusTwo) {
  Session run;
  ::testing::internal::CaptureStdout();
  run.host.type_line("DONE");
  // Ctrl-C arrives as the fatal stop from the host while a key is awaited.
  struct AbortingHost : ScriptedHost {
    int read_key() override { throw FatalStop{"User Aborted"}; }
  } aborting;
  Program p(aborting);
  int status = run_program(p, {});
  std::string out = ::testing::internal::GetCapturedStdout();
  // The expected ending is 14 characters long: 12 for the message and one line end on each side.
  EXPECT_EQ(status, 2);
  EXPECT_EQ(out.substr(out.size() - 14), "\nUser Aborted\n");
}

TEST(CommandLoop, LongTypedLinesAreCutAtTheCommandLineSize) {
  Session run;
  run.start({std::string(5000, 'X'), "EXIT"});
  EXPECT_TRUE(run.host.shown("INVALID!"));
}

TEST(CommandLoop, ArgumentWithoutDotIsRefused) {
  Session run;
  run.start({"EXIT"}, {"NODOT"});
  EXPECT_TRUE(run.host.shown("Illegal command line entry"));
}

TEST(CommandLoop, ArgumentExtensionChoosesMenuBatchOrFile) {
  testing::ScratchWorkingDirectory dir;
  dir.write("pick.mnu", "A.IMG\n");
  dir.write("RUN.BAT", "DONE FROM BAT\n");
  dir.write("run.Cmd", "DONE FROM CMD\n");
  dir.write("v1.0/deep.cmd", "DONE FROM DEEP\n");
  dir.write("v1.0/image", "");
  // The last dot of the file name decides, in any letter case: pick.mnu.img is opened as an image
  // and not as a menu, and v1.0/image has no extension at all. The typed Q answers the menu, and
  // EXIT ends the run.
  struct Case {
    const char* argument;
    const char* shown;
  } cases[] = {
      {"pick.mnu", "Menu Selection"},
      {"RUN.bat", "DONE FROM BAT"},
      {"run.Cmd", "DONE FROM CMD"},
      // The extension of the file name decides, not a dot in its directories.
      {"./run.Cmd", "DONE FROM CMD"},
      {"v1.0/deep.cmd", "DONE FROM DEEP"},
      {"../up.cmd", "File not found."},
      {"v1.0/image", "Illegal command line entry"},
      {"pick.mnu.img", "Error opening file : pick.mnu.img"},
  };
  for (const auto& c : cases) {
    Session run;
    run.start({"Q", "EXIT"}, {c.argument});
    EXPECT_TRUE(run.host.shown(c.shown)) << c.argument;
    EXPECT_FALSE(run.host.shown("Type HELP for help")) << c.argument;
  }
}

TEST(CommandLoop, TitleScreenAndHelpHint) {
  Session run;
  run.start({"EXIT NOC"});
  EXPECT_TRUE(run.host.shown("Type HELP for help"));
}

}  // namespace
}  // namespace vx
