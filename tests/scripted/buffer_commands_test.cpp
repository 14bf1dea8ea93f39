// COPY and MERGE on a small screen: which source goes to which buffer, the
// levels MERGE makes, every refusal, and buffers kept in files of the buffer
// directory.

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include "display/screen_fixture.h"
#include "imagefile/image_fixtures.h"
#include "scripted/image_session.h"

namespace vx {
namespace {

using Rows = std::vector<std::vector<int>>;
namespace fs = std::filesystem;

constexpr ImageWindow kShown{11, 21, 30, 40, 1, 1};

BufferIndex letter(char c) { return *BufferIndex::named(std::string(1, c)); }

// A: 3 lines of 4 samples, B: 2 lines of 5; zeros mark empty pixels.
const Rows kA{{100, 100, 0, 100}, {100, 100, 100, 200}, {100, 100, 100, 100}};
const Rows kB{{50, 0, 50, 50, 50}, {50, 50, 50, 200, 50}};

// 320 x 200 with 256 levels: a pattern on the screen and in the refresh copy,
// a displayed area inside it, drive C: (the buffer directory) a scratch one.
struct BufferSession : testing::ScreenFixture {
  BufferSession() : ScreenFixture(testing::kVga320) {
    fill_pattern();
    p.refresh.capture_screen(p.device);
    p.view.area = kShown;
  }
  [[nodiscard]] Rows buffer_rows(char c) const {
    const ImageBuffer& b = p.buffers.at(letter(c));
    Rows rows;
    std::vector<std::uint8_t> line(static_cast<std::size_t>(b.samples));
    for (int y = 1; y <= b.lines; ++y) {
      EXPECT_EQ(p.buffers.read_line(letter(c), y, 1, line), "");
      rows.emplace_back(line.begin(), line.end());
    }
    return rows;
  }
  void fill(char c, const Rows& rows) {
    ASSERT_TRUE(p.buffers.create(letter(c), static_cast<std::int32_t>(rows[0].size()),
                                 static_cast<std::int32_t>(rows.size())));
    for (std::size_t y = 0; y < rows.size(); ++y) {
      std::vector<std::uint8_t> line(rows[y].begin(), rows[y].end());
      ASSERT_EQ(p.buffers.write_line(letter(c), static_cast<std::int32_t>(y + 1), 1, line), "");
    }
  }
  // Buffers A and B as kA and kB; gives the picture as it stands.
  Rows fill_a_and_b() {
    fill('A', kA);
    fill('B', kB);
    return picture();
  }
  // The screen's levels in a rectangle.
  [[nodiscard]] Rows screen_rows(int first_line, int first_sample, int lines, int samples) const {
    Rows rows(static_cast<std::size_t>(lines));
    for (int y = 0; y < lines; ++y)
      for (int x = 0; x < samples; ++x)
        rows[static_cast<std::size_t>(y)].push_back(pixel(first_line + y, first_sample + x));
    return rows;
  }
  // The screen between the top message lines and the bottom text area, where
  // no message is drawn.
  [[nodiscard]] Rows picture() const { return screen_rows(30, 1, 140, 320); }
  [[nodiscard]] Rows displayed() const {
    return screen_rows(kShown.first_line, kShown.first_sample, kShown.lines, kShown.samples);
  }
  [[nodiscard]] std::string buffer_file(char c) const {
    return scratch.file(std::string("___BUF") + c + ".TMP");
  }
  [[nodiscard]] int files_left() const {
    int count = 0;
    for (const auto& entry : fs::directory_iterator(scratch.path()))
      count += entry.path().filename().string().starts_with("___BUF");
    return count;
  }

  testing::ScratchDirectory scratch;
  testing::EnvironmentSetting drive{"VXDRIVE_C", scratch.path()};
};

enum class From { kDisplayed, kScreen, kBufferA };

TEST(CopyCommand, EachFormTakesItsSourceToItsDestination) {
  struct Case {
    const char* line;
    char destination;
    From source;
    bool in_file;
  };
  const Case cases[] = {
      {"COPY A", 'A', From::kDisplayed, false},
      {"COPY Q FILE", 'Q', From::kDisplayed, true},
      {"COPY A B", 'B', From::kBufferA, false},
      {"COPY A TO B", 'B', From::kBufferA, false},
      {"COPY A=Z FIL", 'Z', From::kBufferA, true},
      {"COPY SCREEN B", 'B', From::kScreen, false},
      {"COPY SCREEN TO C FILE", 'C', From::kScreen, true},
      {"COPY SCR Y", 'Y', From::kScreen, false},
  };
  for (const Case& c : cases) {
    BufferSession s;
    s.run("COPY A");
    const Rows a = s.buffer_rows('A');
    ASSERT_EQ(a, s.displayed());
    s.run(c.line);
    EXPECT_TRUE(s.host.messages.empty()) << c.line << ": " << s.host.messages.front();
    const Rows expected = c.source == From::kDisplayed ? s.displayed()
                          : c.source == From::kScreen  ? s.screen_rows(1, 1, 200, 320)
                                                       : a;
    EXPECT_EQ(s.buffer_rows(c.destination), expected) << c.line;
    EXPECT_EQ(s.p.buffers.at(letter(c.destination)).kind,
              c.in_file ? StoreKind::kDiskFile : StoreKind::kExtended)
        << c.line;
    EXPECT_EQ(fs::exists(s.buffer_file(c.destination)), c.in_file) << c.line;
    if (c.in_file)
      EXPECT_EQ(fs::file_size(s.buffer_file(c.destination)), expected.size() * expected[0].size());
  }
}

TEST(CopyCommand, TheScreenIsTakenWithoutTheMessagesOverTheBottomTextArea) {
  BufferSession s;
  const int text_top = 200 - 2 * s.p.device.text_sizes().normal - 15;
  for (int line : {text_top - 1, text_top, 200}) s.p.device.fill_rectangle(line, 1, 1, 320, 255);
  s.run("COPY SCREEN S");
  const Rows kept = s.buffer_rows('S');
  auto row = [&](int line) { return kept[static_cast<std::size_t>(line - 1)]; };
  EXPECT_EQ(row(text_top - 1), std::vector<int>(320, 255)) << "above the text area: as shown";
  EXPECT_EQ(row(text_top), s.screen_rows(text_top, 1, 1, 320)[0]);
  EXPECT_NE(row(text_top), std::vector<int>(320, 255)) << "restored from the refresh copy";
  EXPECT_NE(row(200), std::vector<int>(320, 255));
}

TEST(CopyCommand, NothingDisplayedIsSaidSo) {
  BufferSession s;
  s.p.view.area = {};
  s.run("COPY A");
  EXPECT_EQ(s.host.messages, std::vector<std::string>{"No image displayed"});
  EXPECT_TRUE(s.p.buffers.is_empty(letter('A')));
}

TEST(MergeCommand, WeightsEmptyPixelsAndSourcesOfDifferentSizes) {
  struct Case {
    const char* line;
    Rows c;
  };
  const Case cases[] = {
      {"MERGE A WITH B TO C",
       {{75, 100, 50, 75, 50}, {75, 75, 75, 200, 50}, {100, 100, 100, 100, 0}}},
      {"MERGE A 0.3 WITH B TO C",
       {{65, 100, 50, 65, 50}, {65, 65, 65, 200, 50}, {100, 100, 100, 100, 0}}},
      {"MERGE A WITH B 0.3 TO C",
       {{85, 100, 50, 85, 50}, {85, 85, 85, 200, 50}, {100, 100, 100, 100, 0}}},
      {"MERGE A 0.8 WITH B 0.8 TO C FILE",
       {{120, 100, 50, 120, 50}, {120, 120, 120, 255, 50}, {100, 100, 100, 100, 0}}},
      {"MERGE B 1 WITH A TO C",
       {{50, 100, 50, 50, 50}, {50, 50, 50, 200, 50}, {100, 100, 100, 100, 0}}},
      {"MERGE A -5 WITH B TO C", {{0, 100, 50, 0, 50}, {0, 0, 0, 0, 50}, {100, 100, 100, 100, 0}}},
      {"MERGE A ABC WITH B 1E30 TO C",
       {{255, 100, 50, 255, 50}, {255, 255, 255, 255, 50}, {100, 100, 100, 100, 0}}},
  };
  for (const Case& c : cases) {
    BufferSession s;
    const Rows screen = s.fill_a_and_b();
    s.run(c.line);
    EXPECT_TRUE(s.host.messages.empty()) << c.line;
    EXPECT_EQ(s.buffer_rows('C'), c.c) << c.line;
    EXPECT_EQ(s.buffer_rows('A'), kA) << c.line;
    EXPECT_EQ(s.buffer_rows('B'), kB) << c.line;
    EXPECT_TRUE(s.picture() == screen) << c.line;
    EXPECT_EQ(fs::exists(s.buffer_file('C')), std::string(c.line).ends_with("FILE")) << c.line;
  }
}

TEST(MergeCommand, OnTheScreenFromTheTopLeftCorner) {
  BufferSession s;
  s.fill('A', kA);
  const Rows shown = s.displayed();
  s.run("MERGE A");
  // 50 and 50 with the displayed area, which is the larger: its size.
  for (int y = 1; y <= kShown.lines; ++y)
    for (int x = 1; x <= kShown.samples; ++x) {
      const int d = shown[static_cast<std::size_t>(y - 1)][static_cast<std::size_t>(x - 1)];
      const int a = y <= 3 && x <= 4
                        ? kA[static_cast<std::size_t>(y - 1)][static_cast<std::size_t>(x - 1)]
                        : 0;
      const int expected = d == 0 ? a : a == 0 ? d : (a + d) / 2;
      ASSERT_EQ(s.pixel(y, x), expected) << y << " " << x;
    }
  std::vector<std::uint8_t> kept(kShown.samples);
  s.p.refresh.fetch_run(kept, 2, 1);
  EXPECT_EQ(Rows{std::vector<int>(kept.begin(), kept.end())},
            s.screen_rows(2, 1, 1, kShown.samples))
      << "the refresh copy holds the result too";
  EXPECT_EQ(s.pixel(1, kShown.samples + 1), s.pattern(1, kShown.samples + 1));
}

TEST(MergeCommand, TheScreenWithABufferIntoAFile) {
  BufferSession s;
  s.fill('A', kA);
  const Rows screen = s.screen_rows(1, 1, 200, 320);
  s.run("MERGE SCREEN 0.5 WITH A TO C FILE");
  const Rows c = s.buffer_rows('C');
  ASSERT_EQ(c.size(), 200u);
  ASSERT_EQ(c[0].size(), 320u);
  EXPECT_EQ(c[0][0], (screen[0][0] + 100) / 2);
  EXPECT_EQ(c[0][2], screen[0][2]) << "an empty pixel of A";
  EXPECT_EQ(c[150], screen[150]) << "below A: the screen unchanged";
  EXPECT_TRUE(fs::exists(s.buffer_file('C')));
}

TEST(BufferCommands, RefusalsChangeNothing) {
  struct Case {
    const char* line;
    const char* message;
  };
  const Case cases[] = {
      {"COPY", "Incomplete command"},
      {"COPY SCREEN", "Illegal destination"},
      {"COPY 1", "Illegal destination"},
      {"COPY AB", "Illegal destination"},
      {"COPY SCREEN TO 7", "Illegal destination"},
      {"COPY A A", "Source and destination can't be the same"},
      {"COPY A TO A FILE", "Source and destination can't be the same"},
      {"COPY Q C", "Buffer Q is empty"},
      {"COPY Q TO A", "Buffer Q is empty"},
      {"MERGE", "Incomplete command"},
      {"MERGE A WITH A", "Sources can't be the same"},
      {"MERGE SCREEN", "Sources can't be the same"},
      {"MERGE 0.5 WITH SCREEN", "Source not specified"},
      {"MERGE 1 WITH 2", "Source not specified"},
      {"MERGE Q", "Buffer Q is empty"},
      {"MERGE A WITH Q TO C", "Buffer Q is empty"},
      {"MERGE A WITH B TO A", "Source and destination can't be the same"},
      {"MERGE A 0.5 WITH B TO B FILE", "Source and destination can't be the same"},
  };
  for (const Case& c : cases) {
    BufferSession s;
    const Rows screen = s.fill_a_and_b();
    s.run(c.line);
    EXPECT_EQ(s.host.messages, std::vector<std::string>{c.message}) << c.line;
    EXPECT_EQ(s.buffer_rows('A'), kA) << c.line;
    EXPECT_EQ(s.buffer_rows('B'), kB) << c.line;
    for (char other = 'C'; other <= 'Z'; ++other)
      EXPECT_TRUE(s.p.buffers.is_empty(letter(other))) << c.line << " " << other;
    EXPECT_TRUE(s.picture() == screen) << c.line;
    EXPECT_EQ(s.files_left(), 0) << c.line;
  }
}

TEST(BufferFiles, AFileBufferShowsCountsAndErasesAsOneInMemory) {
  testing::ImageSession s(testing::kVga320);
  s.open(50, 60, 8, [](int line, int sample) { return (line * 5 + sample * 3) % 256; });
  s.p.state.buffer_directory = s.scratch.path() + "/";
  const std::string file = s.scratch.file("___BUFF.TMP");
  s.run("DISPLAY DSL 20 DSS 30");
  const std::vector<int> first_line = s.screen_run(20, 30, 60);
  s.run("COPY M");
  s.run("COPY F FILE");
  ASSERT_TRUE(fs::exists(file));
  EXPECT_EQ(fs::file_size(file), 50u * 60u);
  for (const char* command : {"DISPLAY %c DSL 70 DSS 100", "HISTOGRAM %c"}) {
    std::vector<std::vector<std::uint8_t>> screens;
    for (char c : {'M', 'F'}) {
      char line[64];
      std::snprintf(line, sizeof line, command, c);
      s.run("ERASE");
      s.run(line);
      const std::span<const std::uint8_t> levels = s.p.device.frame().levels;
      screens.emplace_back(levels.begin(), levels.end());
    }
    EXPECT_TRUE(screens[0] == screens[1]) << command;
  }
  s.run("DISPLAY F DSL 70 DSS 100");
  EXPECT_EQ(s.screen_run(70, 100, 60), first_line) << "where DSL and DSS put it";
  s.run("COPY F FILE");  // made anew
  EXPECT_TRUE(fs::exists(file));
  s.run("ERASE F");
  EXPECT_TRUE(s.p.buffers.is_empty(letter('F')));
  EXPECT_FALSE(fs::exists(file));
  EXPECT_FALSE(s.p.buffers.is_empty(letter('M')));
}

TEST(BufferFiles, ADirectoryThatCannotHoldThemGivesNotEnoughMemory) {
  BufferSession s;
  s.run("COPY A");
  for (const char* directory : {"C:\\NOWHERE\\", "Q:\\"}) {
    s.p.state.buffer_directory = directory;
    s.host.messages.clear();
    s.run("COPY A TO B FILE");
    EXPECT_EQ(s.host.messages, std::vector<std::string>{"Not enough memory"}) << directory;
    EXPECT_TRUE(s.p.buffers.is_empty(letter('B')));
  }
  fs::permissions(s.scratch.path(), fs::perms::owner_read | fs::perms::owner_exec);
  s.p.state.buffer_directory = "C:\\";
  s.host.messages.clear();
  s.run("COPY A TO B FILE");
  if (::geteuid() != 0) EXPECT_EQ(s.host.messages, std::vector<std::string>{"Not enough memory"});
  fs::permissions(s.scratch.path(), fs::perms::owner_all);
}

// A file size limit stands in for a full disk: writes past it fail. Run in a
// child of its own, which ends with 0 when the copy was refused cleanly.
void copy_past_a_full_disk() {
  BufferSession s;
  std::signal(SIGXFSZ, SIG_IGN);
  const rlimit limit{10000, 10000};
  ::setrlimit(RLIMIT_FSIZE, &limit);
  s.run("COPY SCREEN A FILE");
  const bool refused = s.host.messages == std::vector<std::string>{"Not enough memory"};
  ::_exit(refused && s.p.buffers.is_empty(letter('A')) && s.files_left() == 0 ? 0 : 1);
}

TEST(BufferFiles, AFullDiskLeavesNoHalfBuffer) {
  EXPECT_EXIT(copy_past_a_full_disk(), ::testing::ExitedWithCode(0), "");
}

TEST(BufferFiles, APlantedLinkIsNeverFollowed) {
  BufferSession s;
  testing::ScratchDirectory elsewhere;
  const std::string target = elsewhere.write("kept", {1, 2, 3});
  fs::create_symlink(target, s.buffer_file('A'));
  s.run("COPY A FILE");
  EXPECT_TRUE(s.host.messages.empty());
  EXPECT_EQ(testing::file_text(target), std::string("\x01\x02\x03"));
  EXPECT_FALSE(fs::is_symlink(s.buffer_file('A')));
  EXPECT_EQ(s.buffer_rows('A'), s.displayed());
  s.run("ERASE A");
  EXPECT_EQ(s.files_left(), 0);
  EXPECT_TRUE(fs::exists(target));
}

// Two runs at once (here two programs of one process) with one buffer directory.
TEST(BufferFiles, TwoRunsKeepTheirOwnBuffers) {
  BufferSession first;
  BufferSession second;
  for (BufferSession* run : {&first, &second}) run->p.state.buffer_directory = first.scratch.path();
  second.p.device.fill_rectangle(1, 1, 200, 320, 77);
  second.p.refresh.capture_screen(second.p.device);
  first.run("COPY A FILE");
  second.run("COPY A FILE");
  EXPECT_TRUE(second.host.messages.empty());
  EXPECT_EQ(first.buffer_rows('A'), first.displayed());
  EXPECT_EQ(second.buffer_rows('A'), Rows(30, std::vector<int>(40, 77)));
  EXPECT_EQ(first.files_left(), 2);
  EXPECT_TRUE(fs::exists(first.scratch.file("___BUFA-" + std::to_string(::getpid()) + ".TMP")));
  second.run("ERASE A");
  EXPECT_EQ(first.buffer_rows('A'), first.displayed());
  EXPECT_EQ(first.files_left(), 1);
}

}  // namespace
}  // namespace vx
