/*
 * Checks the lettered image buffers over a MemoryStore: creating, writing and reading runs of
 * samples, refusing runs that do not fit, and freeing. Reads and writes return a message that is
 * empty on success, while create returns a bool. The store's count of held blocks shows whether
 * memory was given back. The last test covers how a command line names a buffer.
 */
#include "processing/image_buffers.h"

#include <gtest/gtest.h>

#include <vector>

#include "command/named_buffer.h"

namespace vx {
namespace {

// The result of the lookup is dereferenced unchecked, so pass only a letter that names a buffer.
BufferIndex buffer(char letter) { return *BufferIndex::named(std::string(1, letter)); }

TEST(ImageBuffers, LinesGoInAndComeBackAtTheirPixelOffsets) {
  MemoryStore store;
  ImageBuffers buffers(&store);
  const BufferIndex c = buffer('C');
  EXPECT_TRUE(buffers.is_empty(c));
  ASSERT_TRUE(buffers.create(c, 5, 3));
  EXPECT_FALSE(buffers.is_empty(c));
  EXPECT_EQ(buffers.at(c).samples, 5);
  EXPECT_EQ(buffers.at(c).lines, 3);

  // Filled with 0xFF first, so the zeros found below must have come from the read.
  std::vector<std::uint8_t> line(5, 0xFF);
  ASSERT_EQ(buffers.read_line(c, 3, 1, line), "");
  EXPECT_EQ(line, std::vector<std::uint8_t>(5, 0)) << "a new buffer is all zeros";

  // Lines and samples count from 1: three levels written from sample 3 fill samples 3 to 5 of the
  // line.
  const std::vector<std::uint8_t> run{7, 8, 9};
  ASSERT_EQ(buffers.write_line(c, 2, 3, run), "");
  ASSERT_EQ(buffers.read_line(c, 2, 1, line), "");
  EXPECT_EQ(line, (std::vector<std::uint8_t>{0, 0, 7, 8, 9}));
  std::vector<std::uint8_t> two(2);
  ASSERT_EQ(buffers.read_line(c, 2, 4, two), "");
  EXPECT_EQ(two, (std::vector<std::uint8_t>{8, 9}));

  buffers.free(c);
  EXPECT_TRUE(buffers.is_empty(c));
  EXPECT_EQ(store.blocks_held(), 0u);
  EXPECT_NE(buffers.read_line(c, 1, 1, two), "");
}

TEST(ImageBuffers, RunsOutsideTheBufferMoveNothing) {
  MemoryStore store;
  ImageBuffers buffers(&store);
  const BufferIndex a = buffer('A');
  ASSERT_TRUE(buffers.create(a, 4, 2));
  std::vector<std::uint8_t> ones(3, 1);
  struct Case {
    int line;
    int first_sample;
    std::size_t count;
  };
  // In a buffer of 4 samples by 2 lines these are the line before the first, the line after the
  // last, sample 0, a run over samples 2 to 5, and a run starting at sample 5.
  for (Case c : {Case{0, 1, 3}, Case{3, 1, 3}, Case{1, 0, 3}, Case{1, 2, 4}, Case{2, 5, 1}}) {
    std::vector<std::uint8_t> run(c.count, 1);
    EXPECT_NE(buffers.write_line(a, c.line, c.first_sample, run), "")
        << c.line << " " << c.first_sample;
    EXPECT_NE(buffers.read_line(a, c.line, c.first_sample, run), "")
        << c.line << " " << c.first_sample;
  }
  // The refused writes carried ones, so a single one among these eight levels would mean that part
  // of a run was stored.
  std::vector<std::uint8_t> whole(8);
  for (int line = 1; line <= 2; ++line) {
    std::span<std::uint8_t> row =
        std::span(whole).subspan(static_cast<std::size_t>(line - 1) * 4, 4);
    ASSERT_EQ(buffers.read_line(a, line, 1, row), "");
  }
  EXPECT_EQ(whole, std::vector<std::uint8_t>(8, 0));
}

TEST(ImageBuffers, CreateReplacesAndRefusesWhatNoStoreCanHold) {
  MemoryStore store;
  ImageBuffers buffers(&store);
  const BufferIndex z = buffer('Z');
  ASSERT_TRUE(buffers.create(z, 2, 2));
  ASSERT_TRUE(buffers.create(z, 3, 1));
  EXPECT_EQ(store.blocks_held(), 1u) << "the old store is freed first";
  // A refused size still empties the buffer: the 3 by 1 contents made just before are gone too.
  EXPECT_FALSE(buffers.create(z, 0, 5));
  EXPECT_TRUE(buffers.is_empty(z));
  ImageBuffers without_store(nullptr);
  EXPECT_FALSE(without_store.create(z, 2, 2));
  EXPECT_TRUE(without_store.is_empty(z));
  ASSERT_TRUE(buffers.create(buffer('Q'), 2, 2));
  buffers.free_all();
  EXPECT_EQ(store.blocks_held(), 0u);
}

TEST(NamedBuffer, TheCommandWordsValueNamesTheBuffer) {
  struct Case {
    const char* line;
    char letter;  // 0: no buffer
  };
  const Case cases[] = {
      {"DISPLAY B", 'B'}, {"DISPLAY B SUB 2", 'B'}, {"HIS Z SUB 2", 'Z'}, {"  ERASE   A", 'A'},
      {"DISPLAY=C", 'C'}, {"DISPLAY \"D\"", 'D'},   {"DISPLAY", 0},       {"DISPLAY BB", 0},
      {"DISPLAY 1", 0},   {"DISPLAY SUB 2 B", 0},   {"ERASE REFRESH", 0}, {"", 0},
  };
  // The letter must be the value of the first word itself, so DISPLAY SUB 2 B names none although
  // a B follows.
  for (const Case& c : cases) {
    std::optional<BufferIndex> named = named_buffer(c.line);
    EXPECT_EQ(named ? named->letter() : 0, c.letter) << c.line;
  }
  EXPECT_EQ(buffer('A').value(), 0u);
  EXPECT_EQ(buffer('Z').value(), 25u);
}

}  // namespace
}  // namespace vx
