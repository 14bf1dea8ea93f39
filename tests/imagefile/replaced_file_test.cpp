/*
 * Checks that a file is replaced whole or not at all: writers fill a temporary file beside the
 * target, and the target changes when commit is called. Dropping a ReplacedFile without a commit
 * removes the temporary file and leaves the target as it was. Links are followed, devices are
 * written directly, and names that cannot be replaced give an object whose made() is false and
 * whose commit returns a message. Several tests count the directory's entries to show that nothing
 * is left behind.
 */
#include "imagefile/replaced_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include "imagefile/image_fixtures.h"

namespace vx {
namespace {

TEST(ReplacedFile, TargetChangesOnlyWhenCommitted) {
  testing::ScratchDirectory dir;
  std::string target = dir.file("SAVED.IMG");
  std::ofstream(target) << "earlier";
  {
    ReplacedFile abandoned(target);
    std::ofstream(abandoned.temporary_path()) << "half written";
    EXPECT_EQ(testing::file_text(target), "earlier");
  }
  EXPECT_EQ(testing::file_text(target), "earlier");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
  {
    ReplacedFile finished(target);
    std::ofstream(finished.temporary_path()) << "complete";
    EXPECT_EQ(finished.commit(), "");
  }
  EXPECT_EQ(testing::file_text(target), "complete");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

TEST(ReplacedFile, LinksAndDevicesStayWhatTheyAre) {
  testing::ScratchDirectory dir;
  std::string real = dir.file("real.img");
  std::ofstream(real) << "earlier";
  std::filesystem::create_symlink(real, dir.file("LINK.IMG"));
  {
    ReplacedFile through_link(dir.file("LINK.IMG"));
    std::ofstream(through_link.temporary_path()) << "new";
    EXPECT_EQ(through_link.commit(), "");
  }
  // Replacing the link's own name would leave an ordinary file here and real.img unchanged.
  EXPECT_TRUE(std::filesystem::is_symlink(dir.file("LINK.IMG")));
  EXPECT_EQ(testing::file_text(real), "new");

  ReplacedFile device("/dev/null");
  // A device has no temporary file; its own path is handed out, so writes go straight to it.
  EXPECT_EQ(device.temporary_path(), "/dev/null");
  EXPECT_EQ(device.commit(), "");
  EXPECT_TRUE(std::filesystem::is_character_file("/dev/null"));

  // Nothing is written to a pipe (its open waits for a reader) or a directory.
  ASSERT_EQ(::mkfifo(dir.file("PIPE.IMG").c_str(), 0600), 0);
  std::filesystem::create_directory(dir.file("FOLDER.IMG"));
  for (const char* name : {"PIPE.IMG", "FOLDER.IMG"}) {
    ReplacedFile refused(dir.file(name));
    EXPECT_FALSE(refused.made()) << name;
    EXPECT_NE(refused.commit(), "") << name;
  }
  EXPECT_EQ(ReplacedFile(dir.file("FOLDER.IMG")).failure(), EISDIR);
  EXPECT_TRUE(std::filesystem::is_fifo(dir.file("PIPE.IMG")));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 4);
}

// Returns the permission bits without the file type, and 0 when the file cannot be examined, a
// value that no case below expects.
mode_t mode_of(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

TEST(ReplacedFile, EachWriterHasATemporaryFileOfItsOwn) {
  testing::ScratchDirectory dir;
  std::string target = dir.file("SAME.IMG");
  ReplacedFile first(target);
  ReplacedFile second(target);
  ASSERT_TRUE(first.made());
  ASSERT_TRUE(second.made());
  EXPECT_NE(first.temporary_path(), second.temporary_path());
  for (const ReplacedFile* file : {&first, &second}) {
    EXPECT_TRUE(file->temporary_path().starts_with(target + "."));
    EXPECT_TRUE(std::filesystem::is_regular_file(file->temporary_path()));
  }
  // Messages raised while writing carry the temporary name, which means nothing to the user;
  // as_target puts the target's name back.
  EXPECT_EQ(first.as_target("Error writing to file : " + first.temporary_path()),
            "Error writing to file : " + target);
}

// The temporary file is never more open than the file it will replace.
TEST(ReplacedFile, ReplacementKeepsThePermissionBits) {
  struct Case {
    std::optional<mode_t> earlier;
    mode_t umask;
    mode_t expected;
  };
  // An earlier file's bits win over the umask: 0640 stays 0640 under 077. With no earlier file the
  // usual creation rule holds, 0666 less 022 giving 0644.
  const Case cases[] = {
      {0600, 022, 0600}, {0640, 077, 0640},         {0755, 022, 0755},
      {0444, 022, 0444}, {std::nullopt, 022, 0644}, {std::nullopt, 077, 0600},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << std::oct << "earlier " << c.earlier.value_or(0) << " umask " << c.umask);
    testing::ScratchDirectory dir;
    std::string target = dir.file("MODE.IMG");
    if (c.earlier) {
      std::ofstream(target) << "earlier";
      ASSERT_EQ(::chmod(target.c_str(), *c.earlier), 0);
    }
    // The umask belongs to the whole process, so it is changed for the constructor alone, which
    // creates the file, and put back before an assertion can leave the test.
    const mode_t kept = ::umask(c.umask);
    ReplacedFile file(target);
    ::umask(kept);
    ASSERT_TRUE(file.made());
    EXPECT_EQ(mode_of(file.temporary_path()), c.expected);
    std::ofstream(file.temporary_path()) << "complete";
    EXPECT_EQ(file.commit(), "");
    EXPECT_EQ(mode_of(target), c.expected);
  }
}

// A drive letter with no directory, or a directory that is not there, gives
// nothing to write; no file of any name appears in the working directory.
TEST(ReplacedFile, NamesThatStandForNothingMakeNoFile) {
  testing::ScratchDirectory dir;
  testing::EnvironmentSetting no_drive("VXDRIVE_D", std::nullopt);
  // Drive C: stands for a directory made in TMPDIR, here one that cannot be.
  testing::EnvironmentSetting no_c("VXDRIVE_C", std::nullopt);
  testing::EnvironmentSetting no_temporary("TMPDIR", dir.file("no/such/dir"));
  std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(dir.path());
  // A temporary name built from an empty path could come out as .partial in the working directory,
  // so a file of that name must keep its text.
  std::ofstream(dir.file(".partial")) << "someone's";
  for (std::string name : {"D:\\X.IMG", "C:\\X.IMG", "NoDir/X.IMG"}) {
    SCOPED_TRACE(name);
    ReplacedFile file(name);
    EXPECT_FALSE(file.made());
    EXPECT_EQ(file.temporary_path(), "");
    EXPECT_EQ(file.commit(), "Cannot replace file " + name);
  }
  // Back out before the scratch directory goes away, and because later tests in the process share
  // the working directory.
  std::filesystem::current_path(before);
  EXPECT_EQ(testing::file_text(dir.file(".partial")), "someone's");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

}  // namespace
}  // namespace vx
