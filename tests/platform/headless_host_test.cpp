/*
 * Drives HeadlessHost from both ends: bytes placed on standard input come back as keys or console
 * lines, and frames passed to present come back through last_frame. The input tests swap the
 * process's real standard input for a pipe and put it back afterwards. The end of that pipe
 * surfaces as QuitRequest, which is how the reading loops finish.
 */
#include "platform/headless/headless_host.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "support/stops.h"

namespace vx {
namespace {

// Standard input replaced by a pipe holding the given bytes, then its end.
class HeadlessInputTest : public ::testing::Test {
 protected:
  // Call it once per test: a second call would save the first pipe as the input to restore. All
  // bytes are written before anything reads, so they must fit in the pipe's buffer or the write
  // blocks.
  void feed(const std::string& bytes) {
    int ends[2] = {-1, -1};
    ASSERT_EQ(pipe(ends), 0);
    ASSERT_EQ(write(ends[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    // With the only write end closed, a reader gets end of input after the last byte instead of
    // waiting forever.
    close(ends[1]);
    saved_stdin_ = dup(STDIN_FILENO);
    dup2(ends[0], STDIN_FILENO);
    close(ends[0]);
  }
  // Every key until the end of the input, which ends the run.
  std::vector<int> keys_to_the_end() {
    std::vector<int> keys;
    EXPECT_THROW(
        {
          for (;;) keys.push_back(host_.read_key());
        },
        QuitRequest);
    return keys;
  }
  // A negative descriptor means feed never got as far as saving the input, so there is nothing to
  // restore.
  void TearDown() override {
    if (saved_stdin_ < 0) return;
    dup2(saved_stdin_, STDIN_FILENO);
    close(saved_stdin_);
  }

  HeadlessHost host_;
  int saved_stdin_ = -1;
};

TEST_F(HeadlessInputTest, EachByteIsAKeyAndALineEndIsEnter) {
  // The carriage return and line feed together give one 13, and the bare line feed after Esc gives
  // another.
  feed("aB \r\n\x1b\n");
  EXPECT_EQ(keys_to_the_end(), (std::vector<int>{'a', 'B', ' ', 13, 27, 13}));
  EXPECT_FALSE(host_.key_waiting()) << "a script's next line is not a key pressed while drawing";
}

TEST_F(HeadlessInputTest, LastLineWithoutItsEndIsEnteredOnce) {
  // The closing 13 has no byte behind it; it is supplied at the end of the input, before
  // QuitRequest.
  feed("ok\nab");
  EXPECT_EQ(keys_to_the_end(), (std::vector<int>{'o', 'k', 13, 'a', 'b', 13}));
}

TEST_F(HeadlessInputTest, ConsoleLinesAndKeysShareTheInput) {
  // Reading "first" takes its line end too, so the next key is 'Y'. The 13 must be read as well
  // before the next console line starts cleanly.
  feed("first\r\nY\nlast without end");
  EXPECT_EQ(host_.read_console_line(), "first");
  EXPECT_EQ(host_.read_key(), 'Y');
  EXPECT_EQ(host_.read_key(), 13);
  EXPECT_EQ(host_.read_console_line(), "last without end");
  EXPECT_THROW((void)host_.read_console_line(), QuitRequest);
  EXPECT_THROW((void)host_.read_key(), QuitRequest);
}

TEST(HeadlessHost, KeepsTheLastFrameItWasShown) {
  HeadlessHost host;
  EXPECT_TRUE(host.last_frame().levels.empty());
  PaletteColours palette{};
  palette[2] = {9, 8, 7};
  std::vector<std::uint8_t> levels = {2, 0, 0, 2};
  host.present(Frame{levels, 2, 2, &palette});
  levels.assign(4, 0);  // the program moves on; the copy stays
  palette[2] = {};
  Frame kept = host.last_frame();
  ASSERT_EQ(kept.width, 2);
  ASSERT_EQ(kept.height, 2);
  EXPECT_EQ(std::vector<std::uint8_t>(kept.levels.begin(), kept.levels.end()),
            (std::vector<std::uint8_t>{2, 0, 0, 2}));
  EXPECT_EQ((*kept.palette)[2], (Rgb{9, 8, 7}));
  // A frame whose levels do not cover it is not taken.
  host.present(Frame{levels, 3, 3, &palette});
  // Four levels cannot fill 3 by 3, which needs nine, so the earlier frame of width 2 remains.
  EXPECT_EQ(host.last_frame().width, 2);
}

TEST(HeadlessHost, ARunWithoutScreenshotKeepsNoFrame) {
  HeadlessHost host(false);
  std::vector<std::uint8_t> levels = {1, 2, 3, 4};
  host.present(Frame{levels, 2, 2, nullptr});
  EXPECT_TRUE(host.last_frame().levels.empty());
}

}  // namespace
}  // namespace vx
