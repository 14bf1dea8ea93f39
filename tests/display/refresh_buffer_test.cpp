/*
 * Checks how a copy of the screen's levels is kept, in a block from a MemoryStore or in a disk
 * file, and how the REFRESH and ERASE commands use it. The first tests drive a RefreshBuffer
 * directly: activate sets its size and returns the lines held, store_run writes and fetched_line
 * reads back. Later ones take a ScreenFixture, whose device and buffer are separate, so different
 * levels in the two show where a read came from. Lines and samples count from 1, so sample s is
 * element s - 1 of a fetched line.
 */
#include "display/refresh_buffer.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <vector>

#include "display/device.h"
#include "display/screen_fixture.h"
#include "imagefile/image_fixtures.h"

namespace vx {
namespace {

using testing::ScreenFixture;

std::vector<std::uint8_t> fetched_line(const RefreshBuffer& refresh, int line) {
  // The filler 99 keeps a sample that fetch_run left alone from passing for an empty one, which
  // reads 0.
  std::vector<std::uint8_t> levels(static_cast<std::size_t>(refresh.screen_samples()), 99);
  refresh.fetch_run(levels, line, 1);
  return levels;
}

TEST(RefreshBuffer, ActivatesAZeroScreenInMemory) {
  MemoryStore store;
  RefreshBuffer refresh(&store);
  EXPECT_EQ(refresh.activate(640, 480, false, "C:\\REFRESH.TMP"), 480);
  EXPECT_TRUE(refresh.in_memory());
  EXPECT_EQ(store.blocks_held(), 1u);
  for (int line : {1, 240, 480})
    EXPECT_EQ(fetched_line(refresh, line), std::vector<std::uint8_t>(640, 0));
  // Activating again gives back the old block first.
  EXPECT_EQ(refresh.activate(1024, 768, false, "C:\\REFRESH.TMP"), 768);
  EXPECT_EQ(store.blocks_held(), 1u);
  refresh.release();
  EXPECT_EQ(refresh.lines_held(), 0);
  EXPECT_EQ(store.blocks_held(), 0u);
}

TEST(RefreshBuffer, RunsLandAtTheirPlaceAndNeverOutsideIt) {
  MemoryStore store;
  RefreshBuffer refresh(&store);
  ASSERT_EQ(refresh.activate(640, 480, false, "C:\\REFRESH.TMP"), 480);
  std::vector<std::uint8_t> run(40, 7);
  // Forty samples from 600 end at 639, so sample 640 must stay 0 and would show a run stored one
  // too far.
  refresh.store_run(run, 480, 600);
  std::vector<std::uint8_t> line = fetched_line(refresh, 480);
  for (int s = 1; s <= 640; ++s)
    EXPECT_EQ(line[std::size_t(s - 1)], s >= 600 && s < 640 ? 7 : 0) << s;

  // Past the right edge the run is cut; off the buffer it is dropped.
  refresh.store_run(run, 10, 630);
  // Samples -5 to 0 are lost, which leaves samples 1 to 34 of the run.
  refresh.store_run(run, 10, -5);
  // Lines run from 1 to 480, so 481 and 0 are the nearest ones past either end.
  refresh.store_run(run, 481, 1);
  refresh.store_run(run, 0, 1);
  line = fetched_line(refresh, 10);
  for (int s = 1; s <= 640; ++s)
    EXPECT_EQ(line[std::size_t(s - 1)], (s >= 630 || s <= 34) ? 7 : 0) << s;
}

TEST(RefreshBuffer, WithoutAStoreTheDiskFileHoldsTheScreen) {
  testing::ScratchDirectory scratch;
  const std::string path = scratch.file("REFRESH.TMP");
  RefreshBuffer refresh(nullptr);
  EXPECT_EQ(refresh.activate(64, 10, false, path), 0);  // start-up form: memory only
  ASSERT_EQ(refresh.activate(64, 10, true, path), 10);
  EXPECT_EQ(refresh.kind(), StoreKind::kDiskFile);
  EXPECT_FALSE(refresh.in_memory());
  // One byte a sample and nothing else: 64 * 10 = 640.
  EXPECT_EQ(std::filesystem::file_size(path), 640u);
  std::vector<std::uint8_t> run(5, 8);
  // Samples 60 to 64 just reach the right edge; element 59 is the first one stored and element 58
  // must stay empty.
  refresh.store_run(run, 3, 60);
  EXPECT_EQ(fetched_line(refresh, 3)[59], 8);
  EXPECT_EQ(fetched_line(refresh, 3)[58], 0);

  // Closed for a shell and opened again, the levels are still there.
  refresh.close_file();
  EXPECT_EQ(refresh.lines_held(), 0);
  EXPECT_TRUE(std::filesystem::exists(path));
  // No size is passed here, so the buffer has to remember its 10 lines across the close.
  refresh.reopen_file();
  EXPECT_EQ(refresh.lines_held(), 10);
  EXPECT_EQ(fetched_line(refresh, 3)[63], 8);

  // Read-back of the screen never comes from the disk copy.
  Device device;
  device.set_type(4);
  device.set_graphics_mode();
  // The 1s must be replaced by the blank screen's 0, although the file holds 8 at these same
  // samples.
  std::vector<std::uint8_t> got(5, 1);
  read_screen_run(device, refresh, got, 3, 60);
  EXPECT_EQ(got, std::vector<std::uint8_t>(5, 0));

  EXPECT_EQ(refresh.clear(64, 10), 10);
  EXPECT_EQ(fetched_line(refresh, 3)[63], 0);
  refresh.release();
  EXPECT_FALSE(std::filesystem::exists(path));
}

// Two runs with no memory for the copy: the second keeps its own file.
TEST(RefreshBuffer, AFileInUseIsNotShared) {
  testing::ScratchDirectory scratch;
  const std::string path = scratch.file("REFRESH.TMP");
  const std::string own = scratch.file("REFRESH-" + std::to_string(::getpid()) + ".TMP");
  RefreshBuffer first(nullptr);
  RefreshBuffer second(nullptr);
  ASSERT_EQ(first.activate(16, 4, true, path), 4);
  // The first buffer still holds the file, so this one succeeds under the name with the process
  // id.
  ASSERT_EQ(second.activate(16, 4, true, path), 4);
  ASSERT_TRUE(std::filesystem::exists(own));
  first.store_run(std::vector<std::uint8_t>(16, 1), 2, 1);
  // Same line, other level: in a shared file this would overwrite the 1s of the first buffer.
  second.store_run(std::vector<std::uint8_t>(16, 2), 2, 1);
  EXPECT_EQ(fetched_line(first, 2), std::vector<std::uint8_t>(16, 1));
  EXPECT_EQ(fetched_line(second, 2), std::vector<std::uint8_t>(16, 2));
  first.release();
  second.release();
  EXPECT_FALSE(std::filesystem::exists(path));
  EXPECT_FALSE(std::filesystem::exists(own));
}

TEST(RefreshBuffer, ReadBackPrefersTheBufferInMemory) {
  ScreenFixture f;
  std::vector<std::uint8_t> screen_run(8, 3);
  std::vector<std::uint8_t> kept_run(8, 5);
  f.p.device.write_run(screen_run, 20, 1);
  f.p.refresh.store_run(kept_run, 20, 1);
  std::vector<std::uint8_t> got(8);
  read_screen_run(f.p.device, f.p.refresh, got, 20, 1);
  EXPECT_EQ(got, kept_run);
  // With the buffer gone, the same read falls back to the device and finds the 3s.
  f.p.refresh.release();
  read_screen_run(f.p.device, f.p.refresh, got, 20, 1);
  EXPECT_EQ(got, screen_run);
}

TEST(RefreshBuffer, CaptureCopiesTheScreen) {
  ScreenFixture f(testing::kVga320);
  f.fill_pattern();
  f.p.refresh.capture_screen(f.p.device);
  std::vector<std::uint8_t> line = fetched_line(f.p.refresh, 123);
  for (int s = 1; s <= 320; ++s) ASSERT_EQ(line[std::size_t(s - 1)], f.pattern(123, s));
}

TEST(RefreshCommand, RedrawsTheScreenAfterErase) {
  ScreenFixture f(testing::kVga320);
  std::vector<std::uint8_t> levels(320);
  for (int line = 1; line <= 200; ++line) {
    for (int s = 1; s <= 320; ++s) levels[std::size_t(s - 1)] = f.pattern(line, s);
    write_screen_run(f.p.device, f.p.refresh, levels, line, 1);
  }
  // The loop filled both screen and buffer, and this clears the screen only. Pixel (100, 100) held
  // 1001 % 256 = 233, so a 0 there shows the erase worked.
  f.run("ERASE");
  EXPECT_EQ(f.pixel(100, 100), 0);
  f.run("REFRESH");
  for (int line = 1; line <= 200; ++line)
    for (int s = 1; s <= 320; ++s) ASSERT_EQ(f.pixel(line, s), f.pattern(line, s));

  // ERASE REFRESH empties the buffer but leaves the screen.
  f.run("ERASE REFRESH");
  EXPECT_EQ(f.pixel(100, 100), f.pattern(100, 100));
  EXPECT_EQ(f.p.refresh.lines_held(), 200);
  // The emptied buffer is still active, so REFRESH has zeros to draw and the pattern does not come
  // back.
  f.run("ERASE");
  f.run("REFRESH");
  EXPECT_EQ(f.pixel(100, 100), 0);
}

TEST(RefreshCommand, InactiveBufferIsReported) {
  ScreenFixture f(testing::kVga320, false);
  f.run("ERASE REFRESH");  // nothing to clear: stays inactive
  EXPECT_FALSE(f.p.refresh.active());
  f.run("REFRESH");
  EXPECT_TRUE(f.host.shown("Refresh buffer inactive."));
}

TEST(EraseCommand, BufferLetterLeavesTheScreen) {
  ScreenFixture f(testing::kVga320);
  f.fill_pattern();
  f.run("ERASE B");
  EXPECT_EQ(f.pixel(50, 60), f.pattern(50, 60));
  f.run("ERASE");
  EXPECT_EQ(f.pixel(50, 60), 0);
}

}  // namespace
}  // namespace vx
