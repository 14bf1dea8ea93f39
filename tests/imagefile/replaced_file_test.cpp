#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "imagefile/image_fixtures.h"
#include "imagefile/replaced_file.h"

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

}  // namespace
}  // namespace vx
