// Whole headless runs of the built program: a start-up batch file that logs,
// nests and picks from a menu, and the shell escape writing to standard output.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "imagefile/image_fixtures.h"
#include "platform/child_process.h"
#include "support/command_session.h"

namespace vx {
namespace {

using testing::ChildProcess;
using testing::EnvironmentSetting;
using testing::ScratchWorkingDirectory;

TEST(BatchSession, StartUpBatchFileRunsNestedFilesAndAMenuChoice) {
  ScratchWorkingDirectory dir;
  dir.write("START.CMD", "LOG OPEN RUN.LOG\n; not run\nMENU CHOICES.MNU\nDONE LAST\nLOG CLOSE\n");
  dir.write("CHOICES.MNU", "INNER.CMD\nOTHER.CMD\n");
  dir.write("INNER.CMD", "HELP EXIT\n");
  ChildProcess vantix({"--headless", "START.CMD"});
  run_to_end(vantix, "1\nEXIT\n");
  EXPECT_EQ(vantix.status, 0) << vantix.err;
  EXPECT_EQ(dir.read("RUN.LOG"),
            "LOG OPEN RUN.LOG\nBATCH INNER.CMD\nBATCH INNER.CMD\nHELP EXIT\nDONE\nDONE LAST\n");
  EXPECT_NE(vantix.out.find("Menu Selection"), std::string::npos);
  EXPECT_NE(vantix.out.find("1) INNER.CMD"), std::string::npos);
}

TEST(BatchSession, ShellEscapeOutputGoesToStandardOutput) {
  ScratchWorkingDirectory dir;
  dir.write("seen.txt", "typed text\n");
  dir.write("shell.sh", "#!/bin/sh\necho from-the-shell\n");
  std::filesystem::permissions(dir.path() / "shell.sh", std::filesystem::perms::owner_all);
  EnvironmentSetting comspec("COMSPEC", (dir.path() / "shell.sh").string());
  ChildProcess vantix({"--headless"});
  run_to_end(vantix, "SYSTEM\nTYPE SEEN.TXT\nk\nDIR *.TXT\nk\nEXIT\n");
  EXPECT_EQ(vantix.status, 0) << vantix.err;
  const std::string& out = vantix.out;
  std::size_t shell = out.find("from-the-shell");
  std::size_t typed = out.find("typed text");
  std::size_t listed = out.find("seen.txt");
  ASSERT_NE(shell, std::string::npos) << out;
  ASSERT_NE(typed, std::string::npos) << out;
  ASSERT_NE(listed, std::string::npos) << out;
  EXPECT_LT(shell, typed);
  EXPECT_LT(typed, listed);
  EXPECT_NE(out.find("Successful, executed program returned."), std::string::npos);
}

}  // namespace
}  // namespace vx
