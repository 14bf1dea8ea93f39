// DISPLAY and HISTOGRAM of an image buffer: a buffer filled (through its
// record) with the levels a display of a file put on the screen shows and
// counts as that file does.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scripted/image_session.h"

namespace vx {
namespace {

using testing::ImageSession;

constexpr int kLines = 40;
constexpr int kSamples = 60;

auto picture = [](int line, int sample) { return (line * 5 + sample * 3) % 256; };

std::vector<std::uint8_t> screen(const ImageSession& s) {
  std::span<const std::uint8_t> levels = s.p.device.frame().levels;
  return {levels.begin(), levels.end()};
}

// The file shown whole from the top left corner, then its levels kept in the buffer.
BufferIndex buffer_from_screen(ImageSession& s, char letter) {
  const BufferIndex buffer = *BufferIndex::named(std::string(1, letter));
  s.run("DISPLAY");
  EXPECT_TRUE(s.p.buffers.create(buffer, kSamples, kLines));
  std::vector<std::uint8_t> line(kSamples);
  for (int y = 1; y <= kLines; ++y) {
    for (int x = 1; x <= kSamples; ++x) line[static_cast<std::size_t>(x - 1)] = s.pixel(y, x);
    EXPECT_EQ(s.p.buffers.write_line(buffer, y, 1, line), "");
  }
  return buffer;
}

// The screen a command leaves on a cleared screen.
std::vector<std::uint8_t> screen_after(ImageSession& s, const std::string& command) {
  s.run("ERASE");
  s.run(command);
  return screen(s);
}

TEST(BufferDisplay, ABufferShowsAsTheFileItCameFrom) {
  struct Case {
    int type;
    const char* keywords;
  };
  const Case cases[] = {
      {testing::kVesa640, ""},
      {testing::kVesa640, " SL 3 SS 5 NL 20 NS 30 DSL 40 DSS 50"},
      {testing::kVesa640, " ZOOM 3 FLIP"},
      {testing::kVesa640, " SUB 3"},
      {testing::kVga, ""},  // levels up to 15 stay as they are
      {testing::kVga, " ZOOM 2 SS 50"},
  };
  for (const Case& c : cases) {
    ImageSession s(c.type);
    s.open(kLines, kSamples, 8, picture);
    buffer_from_screen(s, 'B');
    std::vector<std::uint8_t> of_file = screen_after(s, std::string("DISPLAY") + c.keywords);
    EXPECT_EQ(screen_after(s, std::string("DISPLAY B") + c.keywords), of_file)
        << c.type << c.keywords;
  }
}

TEST(BufferDisplay, HistogramOfABufferCountsAsOfTheFile) {
  ImageSession s;
  s.open(kLines, kSamples, 8, picture);
  buffer_from_screen(s, 'H');
  for (const char* keywords : {"", " SUB 2", " SL 5 SS 3 NL 10 NS 20", " COL"}) {
    std::vector<std::uint8_t> of_file = screen_after(s, std::string("HISTOGRAM") + keywords);
    EXPECT_EQ(screen_after(s, std::string("HISTOGRAM H") + keywords), of_file) << keywords;
  }
}

TEST(BufferDisplay, TheImagesStateComesBackAfterwards) {
  ImageSession s;
  s.open(300, 200, 16, [](int line, int) { return line; });
  const BufferIndex b = *BufferIndex::named("B");
  ASSERT_TRUE(s.p.buffers.create(b, kSamples, kLines));
  s.run("SET LO=10 HI=900");
  s.run("DISPLAY NL 100 NS 50 DSL 7");
  const DisplayState before = s.p.view;
  s.run("DISPLAY B SL 4 SS 6 ZOOM 2 AUTO");
  EXPECT_TRUE(s.host.shown("AUTOset only works on 8-bit images."));
  const DisplayState& after = s.p.view;
  EXPECT_EQ(after.image_lines, 300);
  EXPECT_EQ(after.image_samples, 200);
  EXPECT_EQ(after.sample_bits, 16);
  EXPECT_EQ(after.dn_low, 10);
  EXPECT_EQ(after.dn_high, 900);
  EXPECT_EQ(after.shown.lines, before.shown.lines);
  EXPECT_EQ(after.shown.samples, before.shown.samples);
  EXPECT_EQ(after.screen.first_line, 7);
  EXPECT_EQ(after.screen.lines, before.screen.lines);
  // What the buffer display leaves: its start, its factors and the displayed area.
  EXPECT_EQ(after.shown.first_line, 4);
  EXPECT_EQ(after.shown.first_sample, 6);
  EXPECT_EQ(after.shown.zoom, 2);
  EXPECT_EQ(after.screen.zoom, 2);
  EXPECT_EQ(after.area.lines, 2 * (kLines - 3));
  EXPECT_EQ(after.area.samples, 2 * (kSamples - 5));
}

TEST(BufferDisplay, EraseOfABufferEmptiesItAndLeavesTheScreen) {
  ImageSession s;
  s.open(kLines, kSamples, 8, picture);
  const BufferIndex e = buffer_from_screen(s, 'E');
  std::vector<std::uint8_t> shown = screen(s);
  s.run("ERASE E");
  EXPECT_TRUE(s.p.buffers.is_empty(e));
  EXPECT_EQ(screen(s), shown);
  s.run("DISPLAY E");
  EXPECT_TRUE(s.host.shown("Buffer E is empty"));
}

}  // namespace
}  // namespace vx
