/*
 * Checks how batch files and the command log behave when lines are fed through a whole session. A
 * test writes command files into a scratch directory, queues typed lines and keys on the session's
 * host, runs it, and compares the log, the messages shown or the batch state. The log serves as
 * the trace of execution: a line read from a file shows up there once it is run, and the end of a
 * file shows up as a bare DONE.
 */
#include "command/batch_commands.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/working_file.h"
#include "support/command_session.h"

namespace vx {
namespace {

using testing::CommandSession;
using testing::ScratchWorkingDirectory;

// Runs the lines with the log on and answers what the log holds.
std::string logged_run(CommandSession& session, const ScratchWorkingDirectory& dir,
                       std::vector<std::string> lines) {
  // LOG ON goes first, so expected logs begin with it; LOG OFF closes the log before it is read
  // and leaves no line of its own.
  lines.insert(lines.begin(), "LOG ON");
  lines.push_back("LOG OFF");
  session.run(lines);
  return dir.read("VANTIX.LOG");
}

TEST(Batch, NestedFilesRunInOrderWithADoneForEachEnd) {
  ScratchWorkingDirectory dir;
  dir.write("OUTER.CMD", "DONE O1\nBATCH inner.cmd\nDONE O2\n");
  dir.write("INNER.CMD", "DONE I1\n");
  CommandSession session;
  // BATCH inner.cmd finds INNER.CMD whatever the case and is logged as written. The first bare
  // DONE is the end of INNER.CMD, before DONE O2 runs; the second is the end of OUTER.CMD.
  EXPECT_EQ(logged_run(session, dir, {"BATCH OUTER.CMD"}),
            "LOG ON\nBATCH OUTER.CMD\nDONE O1\nBATCH inner.cmd\nDONE I1\nDONE\nDONE O2\nDONE\n");
  EXPECT_FALSE(session.program.batch.active());
}

// The openings CCSD and kwen mark a label, whose lines are passed over up to a line that is END
// alone. Lower case, a trailing blank and a carriage return are accepted there, while END_OBJECT
// does not count. If a label has no such line, nothing in the file runs and the log gets just the
// DONE of its end.
TEST(Batch, LabelledFileStartsAfterItsEndLine) {
  struct Case {
    const char* file;
    const char* log;
  } cases[] = {
      {"CCSD3ZF0000100000001NJPL3IF0PDS200000001 = SFDU_LABEL\nOBJECT = X\nEND_OBJECT\nend\nDONE "
       "A\n",
       "DONE A\nDONE\n"},
      {"kwen label\r\nEND \r\nDONE B\r\n", "DONE B\nDONE\n"},
      {"DONE C\nEND\nDONE D\n", "DONE C\nEND\nDONE D\nDONE\n"},  // no label: END is just a line
      {"CCSD label without an end\nDONE E\n", "DONE\n"},
  };
  for (const auto& c : cases) {
    ScratchWorkingDirectory dir;
    dir.write("RUN.CMD", c.file);
    CommandSession session;
    std::string log = logged_run(session, dir, {"BATCH RUN.CMD"});
    EXPECT_EQ(log, std::string("LOG ON\nBATCH RUN.CMD\n") + c.log) << c.file;
  }
}

TEST(Batch, CommentsAreNeitherRunNorLoggedAndCutTheLine) {
  ScratchWorkingDirectory dir;
  dir.write("RUN.CMD", "; EXIT would end the run\nDONE X ; a remark\n;\n");
  CommandSession session;
  EXPECT_EQ(logged_run(session, dir, {"BATCH RUN.CMD"}), "LOG ON\nBATCH RUN.CMD\nDONE X \nDONE\n");
}

TEST(Batch, SemicolonsInsideQuotedNamesAndTextsAreKept) {
  ScratchWorkingDirectory dir;
  // The apostrophe in it's does not close the quoted text, or the line would be cut before ;x. The
  // blank ahead of a cut stays, hence the blanks at the line ends in the log.
  dir.write("RUN.CMD", "DONE \"A;B\" ; a remark\nDONE 'it's;x' ;y\nDONE ';' \"C;\" ;z\n");
  CommandSession session;
  EXPECT_EQ(logged_run(session, dir, {"BATCH RUN.CMD"}),
            "LOG ON\nBATCH RUN.CMD\nDONE \"A;B\" \nDONE 'it's;x' \nDONE ';' \"C;\" \nDONE\n");
}

TEST(Batch, LogHoldsTheOpeningLineAndEachCommandButNotTheClosingOne) {
  ScratchWorkingDirectory dir;
  CommandSession session;
  session.run({"LOG ON", "done one", "HOLA", "LOG OFF", "DONE after"});
  EXPECT_EQ(dir.read("VANTIX.LOG"), "LOG ON\ndone one\nHOLA\n");
  EXPECT_FALSE(session.program.batch.log_on());
}

TEST(Batch, ReplayedLogRunsWholeAndWritesItselfAgain) {
  ScratchWorkingDirectory dir;
  std::string log = "LOG ON\n";
  for (int i = 2; i <= 400; ++i) log += "DONE " + std::to_string(i) + "\n";
  dir.write("VANTIX.LOG", log);
  CommandSession session;
  // The file being replayed is also the one that its own first line, LOG ON, opens for writing, so
  // the 399 lines after it must survive that. The typed BATCH line is not in the result because no
  // log was open yet.
  session.run({"BATCH VANTIX.LOG", "LOG OFF"});
  // Every line ran and was logged again, then the end of the level.
  EXPECT_EQ(dir.read("VANTIX.LOG"), log + "DONE\n");
}

TEST(Batch, LogOpenNamesTheFileAndFailureKeepsTheLogAsItWas) {
  ScratchWorkingDirectory dir;
  // Nothing reads the pipe: opening it to write would wait for ever.
  ASSERT_EQ(::mkfifo("PIPE.LOG", 0600), 0);
  for (const char* failing : {"NO_SUCH_DIR\\X.LOG", "PIPE.LOG"}) {
    CommandSession session;
    const std::string line = std::string("LOG OPEN ") + failing;
    session.run({"LOG OPEN SESSION.TXT", "DONE 1", line, "DONE 2", "LOG CLOSE"});
    EXPECT_TRUE(session.host.shown("Couldn't open log file")) << failing;
    EXPECT_EQ(dir.read("SESSION.TXT"), "LOG OPEN SESSION.TXT\nDONE 1\n" + line + "\nDONE 2\n");
  }
}

// The disk the log is on fills up: the log stops, and says so, instead of
// taking the lines in silence.
TEST(Batch, ALogThatCannotBeWrittenEndsWithAMessage) {
  ScratchWorkingDirectory dir;
  CommandSession session;
  // /dev/full can be opened, but writes to it fail as on a full disk. The message count of 1 shows
  // that DONE 2 does not report the failure again.
  session.run({"LOG OPEN /dev/full", "DONE 1", "DONE 2"});
  EXPECT_EQ(session.count_shown("Error writing to file : /dev/full"), 1);
  EXPECT_FALSE(session.program.batch.log_on());
}

TEST(Batch, TheLogOfARunReplaysToTheSameScreen) {
  ScratchWorkingDirectory dir;
  CommandSession first;
  for (const char* line :
       {"LOG ON", "TEXT 'JUPITER' LINE 100 SAMPLE 50", "TEXT 'IO' LINE 200 SAMPLE 300 NOP"})
    first.host.type_line(line);
  first.host.type("x");  // the key NOPROMPT waits for
  first.run({"LOG OFF"});
  dir.write("REPLAY.CMD", dir.read("VANTIX.LOG"));

  CommandSession second;
  second.program.batch.prompt = false;  // the echo would add the batch lines to the screen
  second.host.type_line("BATCH REPLAY.CMD");
  // Keys are not part of the log, so the replay needs its own key for the NOP line.
  second.host.type("x");
  second.run({});
  auto levels = [](const CommandSession& s) {
    auto frame = s.program.device.frame().levels;
    return std::vector<std::uint8_t>(frame.begin(), frame.end());
  };
  // Two blank screens would also compare equal, so the text has to be seen first.
  EXPECT_TRUE(second.host.shown("JUPITER"));
  EXPECT_EQ(levels(first), levels(second));
}

TEST(Batch, PauseWaitsTheSecondsOrForAKey) {
  ScratchWorkingDirectory dir;
  dir.write("RUN.CMD", "PAUSE 3\npause\nPause 2\n");
  CommandSession session;
  session.host.type_line("BATCH RUN.CMD");
  session.host.type("k");  // for the pause without a number
  session.run({"DONE"});
  // PAUSE 3 and Pause 2 add up to 5 seconds on the host's clock. The wait for a key adds no time,
  // and it alone shows the message.
  EXPECT_EQ(session.host.clock_us(), 5'000'000);
  EXPECT_EQ(session.count_shown("Pausing - Type any key to continue..."), 1);
  EXPECT_FALSE(session.host.shown("INVALID!"));
}

TEST(Batch, PromptEchoesEachLineAndDelayWaitsAfterIt) {
  ScratchWorkingDirectory dir;
  dir.write("RUN.CMD", "DONE ONE\nDONE TWO\n");
  CommandSession session;
  session.program.batch.delay = true;
  session.run({"BATCH RUN.CMD"});
  EXPECT_TRUE(session.host.shown("DONE ONE"));
  EXPECT_TRUE(session.host.shown("DONE TWO"));
  EXPECT_EQ(session.host.clock_us(), 3 * 500'000);  // the DONE of its end too
}

TEST(Batch, SelectLineCreatesTheSelectFileAndAnyEndClosesIt) {
  ScratchWorkingDirectory dir;
  dir.write("RUN.CMD", "SELECT\nDONE\n");
  CommandSession session;
  session.program.state.select_file_name = "CHOSEN.SEL";
  dir.write("CHOSEN.SEL", "old contents");
  session.host.type_line("BATCH RUN.CMD");
  session.run({});
  EXPECT_TRUE(dir.exists("CHOSEN.SEL"));
  EXPECT_EQ(dir.read("CHOSEN.SEL"), "");
  EXPECT_EQ(session.program.batch.select_file, nullptr);

  // While another run holds it, the selection goes to a file of this run's own.
  dir.write("CHOSEN.SEL", "the other run's");
  // The holder is in this same process, and the file must count as taken even so. The run then
  // puts its process number before the extension, as in CHOSEN-1234.SEL.
  WorkingFile other_run;
  (void)other_run.take("CHOSEN.SEL");
  session.run({"BATCH RUN.CMD"});
  EXPECT_EQ(dir.read("CHOSEN.SEL"), "the other run's");
  EXPECT_TRUE(dir.exists("CHOSEN-" + std::to_string(::getpid()) + ".SEL"));

  session.program.state.select_file_name = "NO_SUCH_DIR/CHOSEN.SEL";
  session.run({"BATCH RUN.CMD"});
  EXPECT_TRUE(session.host.shown("Error in opening Select file"));
}

TEST(Batch, AbortRequestEndsOnlyTheInnermostFile) {
  ScratchWorkingDirectory dir;
  dir.write("OUTER.CMD", "BATCH INNER.CMD\nDONE OUTER\n");
  dir.write("INNER.CMD", "DONE FIRST\nDONE SKIPPED\n");
  CommandSession session;
  // execute_command_line runs a line without logging it, so neither LOG ON nor BATCH OUTER.CMD is
  // in the log. Going cycle by cycle lets the request fall between two lines of INNER.CMD.
  execute_command_line(session.program, "LOG ON");
  execute_command_line(session.program, "BATCH OUTER.CMD");
  (void)run_one_cycle(session.program);  // BATCH INNER.CMD
  (void)run_one_cycle(session.program);  // DONE FIRST
  session.program.batch.abort_request = true;
  // The three cycles are the end of INNER.CMD, DONE OUTER and the end of OUTER.CMD.
  for (int i = 0; i < 3; ++i) (void)run_one_cycle(session.program);
  session.program.batch.log.reset();
  EXPECT_EQ(dir.read("VANTIX.LOG"), "BATCH INNER.CMD\nDONE FIRST\nDONE\nDONE OUTER\nDONE\n");
  EXPECT_FALSE(session.program.batch.active());
}

TEST(Batch, MissingFileSaysFileNotFoundAndOpensNoLevel) {
  ScratchWorkingDirectory dir;
  dir.make_directory("FOLDER.CMD");
  for (const char* line : {"BATCH NOWHERE.CMD", "BATCH FOLDER.CMD"}) {
    CommandSession session;
    session.run({line});
    EXPECT_TRUE(session.host.shown("File not found.")) << line;
    EXPECT_EQ(session.program.batch.depth(), -1);
  }
}

TEST(Batch, BadInputIsRunSafely) {
  // The cut leaves 126 characters: 5 for DONE and its blank, then 121 of the 300 letters. The
  // control byte case gives the string its length of 10, since the text would otherwise stop at
  // the NUL.
  struct Case {
    std::string file;
    std::string log;
  } cases[] = {
      // A long line is cut at the command line size; the rest is not run.
      {"DONE " + std::string(300, 'A') + "\nDONE NEXT\n",
       "DONE " + std::string(121, 'A') + "\nDONE NEXT\nDONE\n"},
      // Control and NUL bytes are blanks.
      {std::string("DONE \x01X\0Y\x1b", 10) + "\n", "DONE  X Y \nDONE\n"},
      // The last line needs no line end.
      {"DONE A\nDONE LAST", "DONE A\nDONE LAST\nDONE\n"},
  };
  for (const auto& c : cases) {
    ScratchWorkingDirectory dir;
    dir.write("RUN.CMD", c.file);
    CommandSession session;
    EXPECT_EQ(logged_run(session, dir, {"BATCH RUN.CMD"}), "LOG ON\nBATCH RUN.CMD\n" + c.log);
  }
}

TEST(Batch, TenLevelsNestAndAnEleventhStopsTheRun) {
  ScratchWorkingDirectory dir;
  for (int level = 1; level <= 10; ++level)
    dir.write(
        "L" + std::to_string(level) + ".CMD",
        "DONE AT " + std::to_string(level) + "\nBATCH L" + std::to_string(level + 1) + ".CMD\n");
  dir.write("L11.CMD", "DONE NEVER\n");
  CommandSession session;
  std::string log = logged_run(session, dir, {"BATCH L1.CMD", "DONE BACK"});
  // The typed DONE BACK follows the refused line at once: the ten open files are dropped together,
  // with no DONE for their ends.
  EXPECT_NE(log.find("DONE AT 10\nBATCH L11.CMD\nDONE BACK\n"), std::string::npos);
  EXPECT_EQ(log.find("NEVER"), std::string::npos);
  EXPECT_TRUE(session.host.shown("Batch files nested more than 10 deep, batch run stopped."));
}

TEST(Batch, FileThatRunsItselfEndsAtTheDepthLimit) {
  ScratchWorkingDirectory dir;
  // If only the eleventh level were refused and the others went on, three lines per file would
  // give 3^10 = 59049 refusals. The count of 1 shows that the first one stops the whole run.
  dir.write("SELF.CMD", "BATCH SELF.CMD\nBATCH SELF.CMD\nBATCH SELF.CMD\n");
  CommandSession session;
  session.run({"BATCH SELF.CMD", "DONE"});
  EXPECT_FALSE(session.program.batch.active());
  EXPECT_EQ(session.count_shown("Batch files nested more than 10 deep, batch run stopped."), 1);
}

}  // namespace
}  // namespace vx
