#include "imagefile/replaced_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "imagefile/image_fixtures.h"

namespace vx {
namespace {

std::string contents(const std::string& path) {
  std::ifstream in(path);
  std::string text;
  std::getline(in, text);
  return text;
}

TEST(ReplacedFile, TargetChangesOnlyWhenCommitted) {
  testing::ScratchDirectory dir;
  std::string target = dir.file("SAVED.IMG");
  std::ofstream(target) << "earlier";
  {
    ReplacedFile abandoned(target);
    std::ofstream(abandoned.temporary_path()) << "half written";
    EXPECT_EQ(contents(target), "earlier");
  }
  EXPECT_EQ(contents(target), "earlier");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
  {
    ReplacedFile finished(target);
    std::ofstream(finished.temporary_path()) << "complete";
    EXPECT_EQ(finished.commit(), "");
  }
  EXPECT_EQ(contents(target), "complete");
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
  EXPECT_TRUE(std::filesystem::is_symlink(dir.file("LINK.IMG")));
  EXPECT_EQ(contents(real), "new");

  ReplacedFile device("/dev/null");
  EXPECT_EQ(device.temporary_path(), "/dev/null");
  EXPECT_EQ(device.commit(), "");
  EXPECT_TRUE(std::filesystem::is_character_file("/dev/null"));
}

}  // namespace
}  // namespace vx
