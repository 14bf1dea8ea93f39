/*
 * Checks how DOS-style names turn into real paths: drive letters, either separator, names matched
 * without regard to case, file masks and directory tests. The fixture builds a small tree in a
 * scratch directory and maps drive D: to it through an environment variable, so expected paths can
 * be spelled out exactly. Some tests change the process's current directory, which the fixture
 * puts back. The mask, containment and sibling-name tests at the end work on strings alone.
 */
#include "platform/paths.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "imagefile/image_fixtures.h"

namespace vx {
namespace {

using testing::EnvironmentSetting;
using testing::ScratchDirectory;

class PathsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(scratch.file("VxData/sub"));
    scratch.write("VxData/sub/Image.lbl", {});
  }
  // Runs before the members are destroyed, so the process has left the scratch tree by the time
  // scratch goes away.
  void TearDown() override { std::filesystem::current_path(start); }

  // The order of these members matters: drive_d takes its value from scratch.path(), so scratch
  // must be built first, and it is then destroyed after drive_d.
  ScratchDirectory scratch;
  EnvironmentSetting drive_d{"VXDRIVE_D", scratch.path()};
  // Taken while the fixture is constructed, before any test body can change directory.
  std::filesystem::path start = std::filesystem::current_path();
};

// Both spellings must yield the case stored on disk, not the case asked for.
TEST_F(PathsTest, DriveLettersAndEitherSeparatorFindNamesWithoutRegardToCase) {
  std::string expected = scratch.file("VxData/sub/Image.lbl");
  EXPECT_EQ(resolve_path("D:\\VXDATA\\SUB\\IMAGE.LBL"), expected);
  EXPECT_EQ(resolve_path("d:/vxdata/SUB/image.LBL"), expected);
  // What does not exist keeps the case it was given, below the part that does.
  EXPECT_EQ(resolve_path("D:\\VXDATA\\NEW\\OUT.IMG"), scratch.file("VxData/NEW/OUT.IMG"));
}

TEST_F(PathsTest, RelativeNamesStartAtTheCurrentDirectory) {
  ASSERT_TRUE(change_directory("D:\\VXDATA"));
  // Both sides are made canonical because the scratch path may run through a symbolic link, which
  // the system resolves when it reports the current directory.
  EXPECT_EQ(std::filesystem::path(current_directory()),
            std::filesystem::canonical(scratch.file("VxData")));
  EXPECT_EQ(std::filesystem::canonical(resolve_path("SUB\\IMAGE.LBL")),
            std::filesystem::canonical(scratch.file("VxData/sub/Image.lbl")));
  // A rooted DOS name starts at the root of the current drive.
  EXPECT_EQ(std::filesystem::canonical(resolve_path("\\VXDATA\\SUB")),
            std::filesystem::canonical(scratch.file("VxData/sub")));
  EXPECT_FALSE(change_directory("D:\\NOWHERE"));
}

// A drive without a directory answers with an empty string, and so does a path on it, which
// callers can test for. Letters work in either case, as 'c' and 'd' show.
TEST_F(PathsTest, DrivesMapThroughTheEnvironment) {
  ScratchDirectory temporary;
  EnvironmentSetting no_c{"VXDRIVE_C", std::nullopt};
  EnvironmentSetting tmpdir{"TMPDIR", temporary.path()};
  EnvironmentSetting no_q{"VXDRIVE_Q", std::nullopt};
  // C: is the user's own directory inside the temporary one.
  const std::string own = temporary.path() + "/vantix-" + std::to_string(getuid());
  EXPECT_EQ(drive_directory('c'), own);
  EXPECT_EQ(resolve_path("C:\\BROWSE.CMD"), own + "/BROWSE.CMD");
  EXPECT_EQ(drive_directory('Q'), "");
  EXPECT_EQ(resolve_path("Q:\\X.IMG"), "");
  EXPECT_FALSE(select_drive('Q'));
  // Selecting a drive also moves the process there, so the next check means nothing if this fails.
  ASSERT_TRUE(select_drive('d'));
  EXPECT_EQ(std::filesystem::path(current_directory()), std::filesystem::canonical(scratch.path()));
}

TEST_F(PathsTest, DriveCIsRefusedWhenItsDirectoryIsOpenToOthers) {
  ScratchDirectory temporary;
  EnvironmentSetting no_c{"VXDRIVE_C", std::nullopt};
  EnvironmentSetting tmpdir{"TMPDIR", temporary.path()};
  const std::string own = temporary.path() + "/vantix-" + std::to_string(getuid());
  std::filesystem::create_directory(own);
  // Opening the directory to everyone is the one thing that differs from the accepted C: above,
  // and it turns the answer into an empty string.
  std::filesystem::permissions(own, std::filesystem::perms::all);
  EXPECT_EQ(drive_directory('C'), "");
  EXPECT_EQ(resolve_path("C:\\REFRESH.TMP"), "");
}

// The name asked for equals neither file exactly, so the choice cannot come from an exact match.
// The expected CASE.TXT is first in byte order, as 'A' is 65 and 'a' is 97. The test needs a file
// system that tells the two names apart.
TEST_F(PathsTest, SeveralMatchesGiveTheSameChoiceEveryTime) {
  scratch.write("VxData/CASE.TXT", {});
  scratch.write("VxData/case.txt", {});
  EXPECT_EQ(resolve_path("D:\\VXDATA\\Case.Txt"), scratch.file("VxData/CASE.TXT"));
}

// As in DOS, "*.*" also takes names without a dot, such as README. A "?" stands for exactly one
// character here, so "A?.LBL" refuses abc.lbl and "?" refuses an empty name.
TEST(MaskMatches, DosMasksWithoutRegardToCase) {
  struct Case {
    const char* mask;
    const char* name;
    bool matches;
  };
  const Case cases[] = {
      {"*.*", "image.lbl", true},    {"*.*", "README", true},    {"*.IMG", "frame.img", true},
      {"*.IMG", "frame.lbl", false}, {"A?.LBL", "ab.lbl", true}, {"A?.LBL", "abc.lbl", false},
      {"F*.*", "FRAME", true},       {"*", "anything.x", true},  {"*1*.QLK", "x12.qlk", true},
      {"*1*.QLK", "x22.qlk", false}, {"?", "", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(mask_matches(c.mask, c.name), c.matches) << c.mask << " " << c.name;
}

// A shared prefix is not enough: /database begins with /data but is another component. A directory
// lies in itself, a trailing slash makes no difference, and an empty directory contains nothing.
TEST(LiesIn, WholeComponentsOnly) {
  struct Case {
    const char* directory;
    const char* path;
    bool lies_in;
  } cases[] = {
      {"/data", "/data", true},      {"/data", "/data/sub", true}, {"/data", "/database", false},
      {"/data/", "/data/sub", true}, {"/", "/data", true},         {"/data/sub", "/data", false},
      {"", "/data", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(lies_in(c.directory, c.path), c.lies_in) << c.directory << " " << c.path;
}

// Everything up to the last separator or the drive colon is kept and the name appended, so
// "C:IMAGE.LBL" gives "C:IMAGE.IMG". A name with its own drive or directory is returned as it is,
// and an empty name leaves just the directory part.
TEST(BesideFile, NamesWithoutADirectoryStandBesideTheFile) {
  struct Case {
    const char* file;
    const char* name;
    const char* path;
  } cases[] = {
      {"D:\\DATA\\IMAGE.LBL", "IMAGE.IMG", "D:\\DATA\\IMAGE.IMG"},
      {"data/image.lbl", "image.img", "data/image.img"},
      {"C:IMAGE.LBL", "IMAGE.IMG", "C:IMAGE.IMG"},
      {"IMAGE.LBL", "IMAGE.IMG", "IMAGE.IMG"},
      {"D:\\DATA\\IMAGE.LBL", "E:\\X.IMG", "E:\\X.IMG"},
      {"D:\\DATA\\IMAGE.LBL", "sub/x.img", "sub/x.img"},
      {"D:\\DATA\\", "", "D:\\DATA\\"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(beside_file(c.file, c.name), c.path) << c.file << " " << c.name;
}

}  // namespace
}  // namespace vx
