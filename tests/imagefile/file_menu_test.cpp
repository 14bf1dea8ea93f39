/*
 * Drives the file selection menu with scripted answers and checks what it lists, what it returns
 * and which directory it leaves current. The scripted screen feeds one answer per question and
 * records each screen, so a test can look at the listing produced after any step. Menu moves
 * change the working directory of the whole process, so the tests work inside a scratch directory
 * and build their files there. The mask is passed by reference and may come back changed, and the
 * allocator must be empty once the menu is left.
 */
#include "imagefile/file_menu.h"

#include <gtest/gtest.h>

#include <deque>

#include "imagefile/image_fixtures.h"
#include "support/command_session.h"

namespace vx {
namespace {

using testing::EnvironmentSetting;
using testing::ScratchWorkingDirectory;

// Answers from a script; records every line and each screen's entry rows.
class ScriptedMenuScreen : public FileMenuScreen {
 public:
  ScriptedMenuScreen(int rows, std::deque<std::string> answers)
      : rows_(rows), answers_(std::move(answers)) {}
  int text_rows() override { return rows_; }
  void clear() override { screens.emplace_back(); }
  void write_line(std::string_view text) override {
    // Text may arrive before the first clear, so a screen is made for it when there is none.
    if (screens.empty()) screens.emplace_back();
    screens.back().emplace_back(text);
  }
  std::string ask(std::string_view prompt) override {
    // The question is recorded like any other line, which lets rows_of use the options line as the
    // end of a listing.
    write_line(prompt);
    // Quits once the script runs out, so a script that is too short ends the menu instead of
    // looping for ever.
    if (answers_.empty()) return "Q";
    std::string answer = answers_.front();
    answers_.pop_front();
    return answer;
  }
  void show_error(std::string_view text) override { errors.emplace_back(text); }
  void wait_key() override {}
  bool spacer_line() override { return false; }

  // The entry rows of the n-th listing (lines between the path and the options).
  std::vector<std::string> rows_of(std::size_t n) const {
    std::vector<std::string> out;
    std::size_t seen = 0;
    for (const auto& screen : screens) {
      // Only screens that begin with the path line are listings. Others are skipped without being
      // counted, so n stays the number of the listing, from 0. An n past the last one gives an
      // empty result.
      if (screen.empty() || !screen.front().starts_with("Current Path: ")) continue;
      if (seen++ != n) continue;
      for (std::size_t i = 1; i < screen.size() && !screen[i].starts_with("<#>"); ++i)
        out.push_back(screen[i]);
    }
    return out;
  }
  std::vector<std::vector<std::string>> screens;
  std::vector<std::string> errors;

 private:
  int rows_;
  std::deque<std::string> answers_;
};

// A directory with subdirectories and files, in no particular order.
void make_tree(const ScratchWorkingDirectory& dir) {
  // With ROOT and PARENT, which the menu adds, the 3 directories and 4 files make 9 entries. The
  // file inside mid shows up only after moving into it.
  for (const char* name : {"zeta", "Alpha", "mid"}) dir.make_directory(name);
  for (const char* name : {"b.img", "A.IMG", "c.lbl", "d.IMG"}) dir.write(name, "x");
  dir.write("mid/inner.img", "x");
}

TEST(FileMenu, DirectoriesComeFirstThenFilesEachSortedByName) {
  ScratchWorkingDirectory dir;
  make_tree(dir);
  Allocator allocator;
  std::string mask = "*.*";
  ScriptedMenuScreen screen(20, {"q"});
  EXPECT_FALSE(select_file(screen, allocator, mask).has_value());
  EXPECT_EQ(screen.rows_of(0),
            (std::vector<std::string>{"  1) ROOT      <d>  2) PARENT    <d>  3) Alpha     <d>",
                                      "  4) mid       <d>  5) zeta      <d>  6) A.IMG        ",
                                      "  7) b.img          8) c.lbl          9) d.IMG        "}));
  EXPECT_EQ(screen.screens.front().front(), "Current Path: " + dir.path().string() + " #files: 9");
  EXPECT_TRUE(allocator.empty());
}

TEST(FileMenu, ControlBytesAndDelInNamesShowAsQuestionMarks) {
  ScratchWorkingDirectory dir;
  dir.write("a\tb.img", "x");
  // The name is split into two literals because a hex escape takes in as many hex digits as follow
  // it: written as one, the d of d.img would become part of the escape.
  dir.write(
      "c\x7f"
      "d.img",
      "x");
  Allocator allocator;
  std::string mask = "*.img";
  ScriptedMenuScreen screen(20, {"q"});
  (void)select_file(screen, allocator, mask);
  EXPECT_EQ(screen.rows_of(0),
            (std::vector<std::string>{"  1) ROOT      <d>  2) PARENT    <d>  3) a?b.img      ",
                                      "  4) c?d.img      "}));
}

TEST(FileMenu, MaskKeepsEverySubdirectoryAndTheMatchingFiles) {
  ScratchWorkingDirectory dir;
  make_tree(dir);
  Allocator allocator;
  std::string mask = "*.*";
  // The answers are M for a new mask, the mask itself, then quit. The second listing is the one
  // checked: it drops c.lbl, keeps the directories, and has A.IMG and d.IMG because matching
  // ignores case.
  ScriptedMenuScreen screen(20, {"M", "*.img", "q"});
  (void)select_file(screen, allocator, mask);
  EXPECT_EQ(mask, "*.img");
  EXPECT_EQ(screen.rows_of(1),
            (std::vector<std::string>{"  1) ROOT      <d>  2) PARENT    <d>  3) Alpha     <d>",
                                      "  4) mid       <d>  5) zeta      <d>  6) A.IMG        ",
                                      "  7) b.img          8) d.IMG        "}));
}

TEST(FileMenu, PagesHoldThreeEntriesPerRowBelowTheFiveReservedRows) {
  ScratchWorkingDirectory dir;
  for (int k = 0; k < 20; ++k) dir.write("F" + std::to_string(100 + k) + ".IMG", "x");
  Allocator allocator;
  std::string mask = "*.*";
  // Of the 7 rows 5 are reserved, and the other 2 hold 3 entries each. The 20 files with ROOT and
  // PARENT make 22 entries, so pages start at 1, 7, 13 and 19, and the last has 4. Three times N
  // reaches 19, and P goes back to 13.
  ScriptedMenuScreen screen(7, {"N", "N", "N", "P", "q"});  // 6 entries a page of 22
  (void)select_file(screen, allocator, mask);
  auto first_number = [&](std::size_t n) { return std::stoi(screen.rows_of(n).front()); };
  auto entry_count = [&](std::size_t n) {
    int count = 0;
    // Each entry has a single closing bracket, after its number, so counting brackets counts
    // entries.
    for (const auto& row : screen.rows_of(n))
      count += static_cast<int>(std::count(row.begin(), row.end(), ')'));
    return count;
  };
  EXPECT_EQ(first_number(0), 1);
  EXPECT_EQ(entry_count(0), 6);
  EXPECT_EQ(first_number(1), 7);
  EXPECT_EQ(first_number(3), 19);
  EXPECT_EQ(entry_count(3), 4);
  EXPECT_EQ(first_number(4), 13);
}

TEST(FileMenu, ChoosingWalksIntoDirectoriesAndGivesTheFullPath) {
  ScratchWorkingDirectory dir;
  make_tree(dir);
  Allocator allocator;
  std::string mask = "*.*";
  // Inside mid the list is ROOT, PARENT and inner.img, which makes the file number 3. The 99 in
  // between must only lead to another question.
  ScriptedMenuScreen screen(20, {"4", "99", "3"});  // mid, a number off the list, inner.img
  auto chosen = select_file(screen, allocator, mask);
  ASSERT_TRUE(chosen.has_value());
  EXPECT_EQ(*chosen, (dir.path() / "mid" / "inner.img").string());
  EXPECT_TRUE(allocator.empty());
}

TEST(FileMenu, RootIsTheCurrentDrivesDirectoryAndParentGoesUp) {
  ScratchWorkingDirectory dir;
  make_tree(dir);
  EnvironmentSetting drive("VXDRIVE_Q", dir.path().string());
  // Starting one level below the drive's directory makes the ROOT step visible: 1 moves up to that
  // directory, and 2 then moves to its parent.
  std::filesystem::current_path(dir.path() / "mid");
  Allocator allocator;
  std::string mask = "*.*";
  ScriptedMenuScreen screen(20, {"1", "2", "q"});
  (void)select_file(screen, allocator, mask);
  // The 14 is the length of "Current Path: ". Only that much and the path are compared, since the
  // file count follows on the same line.
  EXPECT_EQ(screen.screens[1].front().substr(0, 14 + dir.path().string().size()),
            "Current Path: " + dir.path().string());
  EXPECT_EQ(std::filesystem::current_path(), dir.path().parent_path());
}

TEST(FileMenu, DriveAnswerMakesTheDrivesDirectoryCurrent) {
  ScratchWorkingDirectory dir;
  make_tree(dir);
  EnvironmentSetting drive("VXDRIVE_Q", (dir.path() / "zeta").string());
  Allocator allocator;
  std::string mask = "*.*";
  // The drive letter is accepted in lower case and finds the setting for Q. The second D gets an
  // empty answer, which must leave the directory as it is.
  ScriptedMenuScreen screen(20, {"D", "q:", "D", "", "q"});
  (void)select_file(screen, allocator, mask);
  EXPECT_EQ(std::filesystem::current_path(), dir.path() / "zeta");
}

TEST(FileMenu, TooManyFilesAreRefusedWithTheMessage) {
  ScratchWorkingDirectory dir;
  // This many files is already refused. Their names have no dot, yet they still count under the
  // mask *.*.
  for (int k = 0; k < kFileMenuEntriesMax; ++k) dir.write("F" + std::to_string(k), "");
  Allocator allocator;
  std::string mask = "*.*";
  ScriptedMenuScreen screen(20, {"q"});
  EXPECT_FALSE(select_file(screen, allocator, mask).has_value());
  EXPECT_EQ(screen.errors, std::vector<std::string>{"Too many files in directory."});
  EXPECT_TRUE(allocator.empty());
}

TEST(FileMenu, ChangeToPathEntersTheDirectoryPartOfAMask) {
  ScratchWorkingDirectory dir;
  make_tree(dir);
  // A mask without a directory part succeeds and changes nothing.
  EXPECT_TRUE(change_to_path("*.IMG"));
  EXPECT_EQ(std::filesystem::current_path(), dir.path());
  // A backslash works as a separator, and MID finds mid although the case differs.
  EXPECT_TRUE(change_to_path("MID\\*.IMG"));
  EXPECT_EQ(std::filesystem::current_path(), dir.path() / "mid");
  // On failure the directory must stay as it was, so the path is checked again afterwards.
  EXPECT_FALSE(change_to_path("NOWHERE/*.IMG"));
  EXPECT_EQ(std::filesystem::current_path(), dir.path() / "mid");
}

}  // namespace
}  // namespace vx
