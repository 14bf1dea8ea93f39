// PLOT and PERSPECTIVE on FITS images whose values 32-bit numbers do not hold
// (reals, unsigned 32-bit integers) or that mark samples blank, read back from
// the 640 x 480 screen pixel for pixel against the values the file holds. The line plot's frame
// runs from line 48 to 432 and from sample 64 to 620: each sample of a 556-sample line has a
// column.

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "analysis/curve.h"
#include "analysis/plot_axes.h"
#include "scripted/archive_session.h"

namespace vx {
namespace {

using testing::Bytes;
using testing::fits_file;
using testing::Order;
using testing::put_value;
using Session = testing::ArchiveSession;
using Pixels = std::map<std::pair<int, int>, int>;  // (line, sample) -> level

constexpr int kTop = 48;
constexpr int kBottom = 432;
constexpr int kLeft = 64;
constexpr int kWidth = 556;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

std::string number_card(const std::string& keyword, long long value) {
  std::string text = keyword;
  text.resize(8, ' ');
  std::string number = std::to_string(value);
  return text + "= " + std::string(20 - number.size(), ' ') + number;
}

// A FITS image of the values, lines of samples each: reals for BITPIX -32 and
// -64, 16-bit integers with NaN stored as BLANK -32768, or unsigned 32-bit
// integers stored with BZERO 2147483648.
std::string fits_of(int bitpix, int samples, const std::vector<double>& values) {
  std::vector<std::string> cards{
      "SIMPLE  =                    T", number_card("BITPIX", bitpix), number_card("NAXIS", 2),
      number_card("NAXIS1", samples),
      number_card("NAXIS2", static_cast<long long>(values.size()) / samples)};
  if (bitpix == 32) cards.push_back("BZERO   =           2147483648");
  if (bitpix == 16) cards.push_back("BLANK   =               -32768");
  Bytes data;
  for (double v : values) {
    if (bitpix == -32) {
      put_value(data, std::bit_cast<std::uint32_t>(static_cast<float>(v)), 4, Order::kBig);
    } else if (bitpix == -64) {
      put_value(data, std::bit_cast<std::int64_t>(v), 8, Order::kBig);
    } else if (bitpix == 16) {
      put_value(data, std::isnan(v) ? -32768 : static_cast<std::int64_t>(v), 2, Order::kBig);
    } else {
      put_value(data, static_cast<std::int64_t>(v) - 2147483648LL, 4, Order::kBig);
    }
  }
  return fits_file(cards, data);
}

// The values as the file holds them: reals of BITPIX -32 are floats.
std::vector<double> as_stored(int bitpix, std::vector<double> values) {
  if (bitpix == -32)
    for (double& v : values) v = static_cast<float>(v);
  return values;
}

// Third-smallest and third-largest of the values that are numbers.
std::pair<double, double> third_limits(std::vector<double> values) {
  std::erase_if(values, [](double v) { return !std::isfinite(v); });
  std::sort(values.begin(), values.end());
  return {values[2], values[values.size() - 3]};
}

// The lit lines of a column strictly inside the plot's box, above its ticks.
std::vector<int> column(const Session& s, int sample) {
  std::vector<int> lines;
  for (int line = kTop + 1; line < kBottom - 5; ++line)
    if (s.program.device.read_pixel(line, sample) != 0) lines.push_back(line);
  return lines;
}

// Each value in low..high one dot in its own column at its height; the others
// (the spike, NaN) leave theirs dark.
void expect_dots(const Session& s, const std::vector<double>& values, double low, double high,
                 const std::string& what) {
  const double per_value = (kBottom - kTop) / (high - low);
  for (std::size_t i = 1; i < values.size(); ++i) {
    const double v = values[i];
    std::vector<int> want;
    if (v >= low && v <= high) {
      int line = kBottom - static_cast<int>((v - low) * per_value);
      if (line > kTop && line < kBottom - 5) want.push_back(line);
    }
    ASSERT_EQ(column(s, kLeft + static_cast<int>(i)), want) << what << " sample " << i;
  }
}

TEST(FitsValuePlots, RealLinesPlotEveryValueAtItsHeight) {
  // A wave around 0.25 with a missing sample and a spike that the scale passes over.
  std::vector<double> wave;
  for (int i = 0; i < kWidth; ++i) wave.push_back(0.25 + 1.5 * std::sin(i / 40.0));
  wave[100] = kNaN;
  wave[200] = 1e30;
  for (int bitpix : {-32, -64}) {
    const std::vector<double> stored = as_stored(bitpix, wave);
    const auto [low, high] = third_limits(stored);
    Session s;
    s.open("WAVE.FITS", fits_of(bitpix, kWidth, wave));
    ASSERT_TRUE(s.program.units.image_open) << s.messages();
    s.run({"PLOT SYM \".\""});
    expect_dots(s, stored, low, high, "BITPIX " + std::to_string(bitpix));
    // Limits typed as reals, either way round.
    s.run({"PLOT SYM \".\" MIN 0.75 MAX -0.5"});
    expect_dots(s, stored, -0.5, 0.75, "typed, BITPIX " + std::to_string(bitpix));
  }
}

TEST(FitsValuePlots, UnsignedValuesAbove2To31PlotWhole) {
  // 3000000000 up to 4110000000 in steps of two million.
  std::vector<double> ramp;
  for (int i = 0; i < kWidth; ++i) ramp.push_back(3e9 + 2e6 * i);
  Session s;
  s.open("RAMP.FITS", fits_of(32, kWidth, ramp));
  ASSERT_TRUE(s.program.units.image_open) << s.messages();
  s.run({"PLOT SYM \".\""});
  expect_dots(s, ramp, 3004000000.0, 4106000000.0, "scale limits");
  s.run({"PLOT SYM \".\" MIN 3100000000 MAX 4200000000"});
  expect_dots(s, ramp, 3100000000.0, 4200000000.0, "typed");
}

TEST(FitsValuePlots, BlankSamplesStayOutOfTheScaleAndTheCurve) {
  // 1000 + i, every fiftieth sample from the eighth on blank.
  std::vector<double> ramp;
  for (int i = 0; i < kWidth; ++i) ramp.push_back(i % 50 == 7 ? kNaN : 1000 + i);
  Session s;
  s.open("BLANK.FITS", fits_of(16, kWidth, ramp));
  ASSERT_TRUE(s.program.units.image_open) << s.messages();
  s.run({"PLOT SYM \".\""});
  expect_dots(s, ramp, 1002, 1553, "scale limits");
}

TEST(FitsValuePlots, RealTablePlotsTheSecondColumnAgainstTheFirst) {
  const std::vector<double> wavelengths{400.25, 460.5, 520.75, 580, 640.5, 700.125};
  const std::vector<double> fluxes{1.5e-3, 2.5e-3, 1.75e-3, 3e-3, 2e-3, 2.25e-3};
  std::vector<double> rows;
  for (std::size_t i = 0; i < wavelengths.size(); ++i) {
    rows.push_back(wavelengths[i]);
    rows.push_back(fluxes[i]);
  }
  Session s;
  s.open("SPECTRUM.FITS", fits_of(-64, 2, rows));
  ASSERT_TRUE(s.program.units.image_open) << s.messages();
  s.run({"PLOT SYM \".\" MIN 0.001 MAX 0.004"});
  // 460.5 and 0.0025 at sample 64 + 60.25 * 556 / 299.875, line 432 - 0.0015 * 384 / 0.003,
  // the limits typed as the single-precision reals SET takes too.
  const double low = 0.001f;
  const double high = 0.004f;
  EXPECT_EQ(s.program.device.read_pixel(
                kBottom - static_cast<int>((2.5e-3 - low) * (384 / (high - low))), 64 + 111),
            255);
  // The whole plot: box, the wavelengths under its ends, the range and every point.
  testing::CommandSession drawn(testing::kVesa640);
  Device& device = drawn.program.device;
  const PlotFrame frame = line_plot_frame(device);
  draw_plot_axes(device, frame,
                 {{low, high}, 400, 700, s.program.units.descriptor.wavelength_unit});
  draw_table_curve(device, frame, wavelengths, fluxes, {400.25, 700.125}, {low, high}, {255, "."});
  for (int line = frame.top - 8; line <= frame.bottom + 30; ++line)
    for (int sample = 0; sample < device.samples(); ++sample)
      ASSERT_EQ(s.program.device.read_pixel(line, sample), device.read_pixel(line, sample))
          << "line " << line << " sample " << sample;
}

// The first curve of the stack: frame lines 1 to 61, samples 1 on, 471 wide
// for 556 samples; each dot in the level of its height.
Pixels first_curve(const std::vector<double>& values, double low, double high) {
  const double per_line = 60 / (high - low);
  const double per_level = 256 / (high - low);
  Pixels pixels;
  for (std::size_t i = 0; i < values.size(); ++i) {
    const double v = values[i];
    if (!(v >= low && v <= high)) continue;
    const int line = 61 - static_cast<int>((v - low) * per_line);
    const int sample = 1 + static_cast<int>(i) * 471 / kWidth;
    const int level = std::min(255, static_cast<int>((v - low) * per_level));
    pixels[{line, sample}] = level;
  }
  std::erase_if(pixels, [](const auto& p) { return p.second == 0; });
  return pixels;
}

// Lit pixels above the message lines.
Pixels lit(const Session& s) {
  Pixels pixels;
  for (int line = 1; line <= 400; ++line)
    for (int sample = 1; sample <= 640; ++sample)
      if (int level = s.program.device.read_pixel(line, sample); level != 0)
        pixels[{line, sample}] = level;
  return pixels;
}

TEST(FitsValuePlots, PerspectiveDrawsRealAndUnsignedLinesFromTheirValues) {
  // Two lines: the last line of an image is not drawn, so the first curve stands alone.
  std::vector<double> wave;
  std::vector<double> ramp;
  std::vector<double> odd_ramp;
  for (int i = 0; i < 2 * kWidth; ++i) {
    wave.push_back(-2.0 + 0.5 * std::cos(i / 30.0) + i / 300.0);
    ramp.push_back(3e9 + 2e6 * i);
    odd_ramp.push_back(1000000007 + 5e6 * i);
  }
  wave[7] = kNaN;
  auto first_line = [](const std::vector<double>& v) {
    return std::vector<double>(v.begin(), v.begin() + kWidth);
  };
  const auto [m, big_m] = third_limits(as_stored(-32, first_line(wave)));
  struct Case {
    const char* what;
    std::string file;
    const char* line;
    std::vector<double> values;
    double low, high;
  } cases[] = {
      // Each limit raised by a tenth of itself, as reals.
      {"BITPIX -32", fits_of(-32, kWidth, wave), "PERSPECTIVE", as_stored(-32, first_line(wave)),
       m + m / 10, big_m + big_m / 10},
      {"unsigned 32-bit", fits_of(32, kWidth, ramp), "PERSPECTIVE MIN 3000000000 MAX 4200000000",
       first_line(ramp), 3e9, 4.2e9},
      // Whole numbers raised by a whole tenth: 1010000007 + 101000000 and
      // 3765000007 + 376500000.
      {"unsigned 32-bit, own range", fits_of(32, kWidth, odd_ramp), "PERSPECTIVE",
       first_line(odd_ramp), 1111000007, 4141500007},
  };
  for (const Case& c : cases) {
    Session s;
    s.open("STACK.FITS", c.file);
    ASSERT_TRUE(s.program.units.image_open) << c.what << s.messages();
    s.run({c.line});
    EXPECT_EQ(lit(s), first_curve(c.values, c.low, c.high)) << c.what << s.messages();
  }
}

}  // namespace
}  // namespace vx
