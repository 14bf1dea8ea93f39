/*
 * Runs several WorkingFile objects against one fixed name in a scratch directory and checks which
 * name each ends up with. The first holder gets the fixed name; one that finds it locked gets a
 * name with the process id in it. The lock lasts as long as the open stream, the claim made by
 * take, or the process holding it. Most cases play both users inside one process, and the last one
 * forks a real second process.
 */
#include "platform/working_file.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "imagefile/image_fixtures.h"

namespace vx {
namespace {

// The fallback name puts the process id between stem and extension: for process 1234, BROWSE and
// .CMD give BROWSE-1234.CMD.
std::string own(const testing::ScratchDirectory& dir, const std::string& stem,
                const std::string& extension) {
  return dir.file(stem + "-" + std::to_string(::getpid()) + extension);
}

TEST(WorkingFile, AFileInUseIsLeftAloneAndTheOtherUserKeepsANameOfItsOwn) {
  testing::ScratchDirectory dir;
  const std::string fixed = dir.file("BROWSE.CMD");
  WorkingFile first;
  WorkingFile second;
  OwnedFile first_file = first.open(fixed, "w");
  ASSERT_NE(first_file, nullptr);
  std::fputs("first\n", first_file.get());
  std::fflush(first_file.get());
  EXPECT_EQ(first.name(), fixed);

  // Both objects belong to this process, so the lock has to hold between two opens of one process
  // as well as between processes.
  OwnedFile second_file = second.open(fixed, "w");
  ASSERT_NE(second_file, nullptr);
  EXPECT_EQ(second.name(), own(dir, "BROWSE", ".CMD"));
  EXPECT_EQ(testing::file_text(fixed), "first\n") << "a locked file is never emptied";

  // Once turned away, always the own name; the lock went with the stream.
  first_file.reset();
  second_file.reset();
  second_file = second.open(fixed, "w");
  EXPECT_EQ(second.name(), own(dir, "BROWSE", ".CMD"));
  // A fresh object is needed to see that the fixed name is free again, since the second one stays
  // with its own name.
  WorkingFile third;
  OwnedFile third_file = third.open(fixed, "w");
  EXPECT_EQ(third.name(), fixed);
  EXPECT_EQ(testing::file_text(fixed), "");
}

TEST(WorkingFile, TakenUntilReleasedAndNamesWithoutExtensions) {
  testing::ScratchDirectory dir;
  const std::string fixed = dir.file("REFRESH");
  WorkingFile holder;
  EXPECT_EQ(holder.take(fixed), fixed);
  EXPECT_EQ(holder.take(fixed), fixed) << "taking it again keeps it";
  WorkingFile other;
  EXPECT_EQ(other.take(fixed), own(dir, "REFRESH", ""));
  // The fixed name and the name with the process id are both held by now, so the next one gets -2
  // added.
  WorkingFile third;
  EXPECT_EQ(third.take(fixed), dir.file("REFRESH-" + std::to_string(::getpid()) + "-2"))
      << "runs of one process count on";
  holder.release();
  WorkingFile later;
  EXPECT_EQ(later.take(fixed), fixed);

  // No such directory: no lock, the fixed name, and the open fails as before.
  WorkingFile nowhere;
  const std::string missing = dir.file("NO/DIR/VANTIX.SEL");
  EXPECT_EQ(nowhere.take(missing), missing);
  EXPECT_EQ(nowhere.open(missing, "w"), nullptr);
}

TEST(WorkingFile, CreateMakesANewFileAndNeverWritesThroughALink) {
  testing::ScratchDirectory dir;
  const std::string fixed = dir.file("___BUFA.TMP");
  const std::string target = dir.write("target", {1, 2, 3});
  // The fixed name starts out as a link to a file with three known bytes; those bytes must survive
  // the create.
  std::filesystem::create_symlink(target, fixed);
  WorkingFile first;
  OwnedFile file = first.create(fixed);
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(first.name(), fixed);
  EXPECT_FALSE(std::filesystem::is_symlink(fixed));
  EXPECT_EQ(testing::file_text(target), std::string("\x01\x02\x03"));
  std::fputs("held", file.get());
  std::fflush(file.get());

  // In use: the other run's own name; left behind by a run that is gone: made anew.
  WorkingFile second;
  OwnedFile other = second.create(fixed);
  ASSERT_NE(other, nullptr);
  EXPECT_EQ(second.name(), own(dir, "___BUFA", ".TMP"));
  EXPECT_EQ(testing::file_text(fixed), "held");
  // Closing the stream drops the lock but leaves the file with its text on disk, so the empty file
  // below shows that it was made anew.
  file.reset();
  WorkingFile third;
  OwnedFile again = third.create(fixed);
  EXPECT_EQ(third.name(), fixed);
  EXPECT_EQ(testing::file_text(fixed), "");
  EXPECT_EQ(WorkingFile().create(dir.file("NO/DIR/___BUFB.TMP")), nullptr);
}

// Another process holds the lock while it lives; once it is gone, even
// killed, the name is free.
TEST(WorkingFile, OnlyALiveRunBlocks) {
  testing::ScratchDirectory dir;
  const std::string fixed = dir.file("VANTIX.SEL");
  // The pipe orders the two processes: the parent's read blocks until the child has taken the
  // name, otherwise the parent could get it first.
  int ready[2] = {-1, -1};
  ASSERT_EQ(::pipe(ready), 0);
  pid_t child = ::fork();
  if (child == 0) {
    WorkingFile held;
    (void)held.take(fixed);
    char byte = 1;
    (void)!::write(ready[1], &byte, 1);
    ::pause();
    ::_exit(0);
  }
  char byte = 0;
  ASSERT_EQ(::read(ready[0], &byte, 1), 1);
  WorkingFile mine;
  EXPECT_EQ(mine.take(fixed), own(dir, "VANTIX", ".SEL"));
  ::kill(child, SIGKILL);
  ::waitpid(child, nullptr, 0);
  // SIGKILL lets no destructor run in the child, so the name must come free through the end of the
  // process alone.
  WorkingFile after;
  EXPECT_EQ(after.take(fixed), fixed);
  ::close(ready[0]);
  ::close(ready[1]);
}

}  // namespace
}  // namespace vx
