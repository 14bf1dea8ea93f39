/*
 * Checks that ImageSource gives the same kind of sample runs from an open image and from a named
 * buffer. A run is a line, a first sample, a count and a step, with positions counted from 1. Each
 * run is read whole and in pieces, and both results are compared with values computed from the
 * formula that filled the image. Further tests cover runs outside the image, a file shorter than
 * its claimed size, and element types too narrow for the samples.
 */
#include "processing/image_source.h"

#include <gtest/gtest.h>

#include <vector>

#include "scripted/image_session.h"

namespace vx {
namespace {

using testing::ImageSession;

WorkingMemory memory_of(ImageSession& s) { return {&s.p.allocator, "VANTIX", "no memory\n"}; }

// What a strided run must give: every step-th sample of value(line, sample).
template <typename Value>
std::vector<std::int32_t> expected_run(const SampleRun& run, Value value) {
  std::vector<std::int32_t> samples;
  for (std::int32_t i = 0; i < run.count; ++i)
    samples.push_back(static_cast<std::int32_t>(value(run.line, run.first_sample + i * run.step)));
  return samples;
}

// T is the element type asked of the source; the result is widened to 32 bits so that byte and
// integer reads compare with the same expected values.
template <typename T>
std::vector<std::int32_t> read_whole_run(ImageSource& source, const SampleRun& run) {
  std::vector<T> out(static_cast<std::size_t>(run.count));
  EXPECT_EQ(source.read(run, std::span<T>(out)), "");
  return {out.begin(), out.end()};
}

template <typename T>
std::vector<std::int32_t> read_run_in_pieces(ImageSource& source, const SampleRun& run) {
  std::vector<std::int32_t> got;
  // The std::function type is spelled out so that the call knows the element type, which a bare
  // lambda would not tell it.
  std::string message = source.read_in_pieces(
      run, std::function<void(std::span<const T>)>([&](std::span<const T> piece) {
        EXPECT_LE(piece.size(), static_cast<std::size_t>(kPieceSamples));
        got.insert(got.end(), piece.begin(), piece.end());
      }));
  EXPECT_EQ(message, "");
  return got;
}

TEST(ImageSource, StridedRunsOfWideLinesGiveEveryStepthSample) {
  constexpr int kSamples = 2 * kPieceSamples + 7;  // three pieces at step 1
  struct Case {
    int bits;
    bool memory_copy;
  };
  for (Case c : {Case{8, true}, Case{8, false}, Case{16, false}, Case{4, false}}) {
    SCOPED_TRACE(::testing::Message() << c.bits << " bits, memory copy " << c.memory_copy);
    // The remainder keeps each value within the sample's bits, below 16 for 4 bits, and the line
    // factor makes the two lines differ.
    auto value = [&](int line, int sample) { return (line * 7 + sample * 13) % (1 << c.bits); };
    ImageSession s;
    s.p.units.memory_switch = c.memory_copy;
    s.open(2, kSamples, c.bits, value);
    // Makes sure the case really takes the path it is meant for, from the memory copy or from the
    // file.
    ASSERT_EQ(has_memory_copy(s.p.units), c.memory_copy);
    ImageSource source = ImageSource::of_image(s.p.units, memory_of(s));
    EXPECT_EQ(source.lines(), 2);
    EXPECT_EQ(source.samples(), kSamples);
    EXPECT_EQ(source.sample_bits(), c.bits);
    // The second count is the largest that stays on the line: with 12 samples it would be (12 - 5)
    // / 3 + 1 = 3, for samples 5, 8 and 11. The last run is empty and must succeed with no
    // samples.
    const SampleRun runs[] = {
        {2, 1, kSamples, 1},
        {1, 5, (kSamples - 5) / 3 + 1, 3},
        {2, 2, 2, kPieceSamples + 1},  // a step wider than a piece
        {1, 9, 0, 2},
    };
    for (const SampleRun& run : runs) {
      SCOPED_TRACE(::testing::Message() << "from " << run.first_sample << " step " << run.step);
      std::vector<std::int32_t> expected = expected_run(run, value);
      EXPECT_EQ(read_whole_run<std::int32_t>(source, run), expected);
      EXPECT_EQ(read_run_in_pieces<std::int32_t>(source, run), expected);
      // Byte reads are tried at 8 bits only; the next test shows them refused for a 16-bit image.
      if (c.bits != 8) continue;
      EXPECT_EQ(read_whole_run<std::uint8_t>(source, run), expected);
      EXPECT_EQ(read_run_in_pieces<std::uint8_t>(source, run), expected);
    }
  }
}

TEST(ImageSource, RunsOutsideTheImageAreRefused) {
  ImageSession s;
  s.open(3, 10, 16, [](int, int sample) { return sample; });
  ImageSource source = ImageSource::of_image(s.p.units, memory_of(s));
  std::vector<std::int32_t> values(10);
  // The image has 3 lines of 10 samples. Four samples from 2 at step 3 end at 2 + 3 * 3 = 11 and
  // are refused, while the same run from sample 1 ends at 10 and is read below. A step of 0 is
  // refused as well.
  for (SampleRun run : {SampleRun{0, 1, 1, 1}, SampleRun{4, 1, 1, 1}, SampleRun{1, 0, 1, 1},
                        SampleRun{1, 1, 11, 1}, SampleRun{1, 2, 4, 3}, SampleRun{1, 1, 2, 0}})
    EXPECT_NE(source.read(run, std::span(values)), "")
        << run.line << " " << run.first_sample << " " << run.count << " " << run.step;
  EXPECT_EQ(source.read(SampleRun{1, 1, 4, 3}, std::span(values)), "");
  std::vector<std::uint8_t> bytes(10);
  EXPECT_EQ(source.read(SampleRun{1, 1, 10, 1}, std::span(bytes)), "Non valid bits per sample");
  EXPECT_EQ(source.read(SampleRun{1, 1, 11, 1}, std::span(values)), "Sample off image");
}

TEST(ImageSource, PastTheEndOfTheFileIsFoundBeforeReading) {
  ImageSession s;
  // Without the memory copy, the source depends on the file itself.
  s.p.units.memory_switch = false;
  // Two lines of 4096 samples in the file, a hundred claimed.
  s.open(
      100, 4096, 8, [](int, int) { return 1; }, "", 2 * 4096);
  ImageSource source = ImageSource::of_image(s.p.units, memory_of(s));
  EXPECT_EQ(source.past_end_of_file({2, 1, 4096, 1}), "");
  EXPECT_NE(source.past_end_of_file({90, 1, 4096, 1}), "");
  // A short run with a wide step, samples 1 and 4001, must be found past the end too.
  EXPECT_NE(source.past_end_of_file({90, 1, 2, 4000}), "");
}

TEST(ImageSource, ABufferGivesItsLevels) {
  ImageSession s;
  // The open image is 1 by 1 with 16 bits, so the sizes and the 8 bits checked below can only come
  // from the buffer.
  s.open(1, 1, 16, [](int, int) { return 0; });
  const BufferIndex d = *BufferIndex::named("D");
  ASSERT_TRUE(s.p.buffers.create(d, 6, 2));
  const std::vector<std::uint8_t> line{10, 20, 30, 40, 50, 60};
  ASSERT_EQ(s.p.buffers.write_line(d, 2, 1, line), "");
  ImageSource source = ImageSource::of_buffer(s.p.buffers, d, memory_of(s));
  EXPECT_TRUE(source.is_buffer());
  EXPECT_EQ(source.lines(), 2);
  EXPECT_EQ(source.samples(), 6);
  EXPECT_EQ(source.sample_bits(), 8);
  EXPECT_EQ(source.past_end_of_file({2, 1, 6, 1}), "");
  const SampleRun run{2, 2, 3, 2};
  const std::vector<std::int32_t> expected{20, 40, 60};
  EXPECT_EQ(read_whole_run<std::uint8_t>(source, run), expected);
  EXPECT_EQ(read_whole_run<std::int32_t>(source, run), expected);
  EXPECT_EQ(read_run_in_pieces<std::uint8_t>(source, run), expected);
  std::vector<std::uint8_t> bytes(6);
  EXPECT_NE(source.read(SampleRun{3, 1, 6, 1}, std::span(bytes)), "");
}

}  // namespace
}  // namespace vx
