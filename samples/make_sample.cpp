// Writes a synthetic planet: 1024 x 1024 samples behind an attached keyword
// label of one record, 8-bit or, as archive cameras give them, 16-bit
// (least significant byte first, 15 bits used). Usage: make_sample OUTPUT [16]
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

// Lines and samples alike. The label spells out 1024 and 1025 (one label record and 1024 lines) as
// text, so a new size must be set there too.
constexpr int kSize = 1024;

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

struct Crater {
  double line;
  double sample;
  double radius;
};

// A small fixed generator, so every build makes the same picture.
class Lcg {
 public:
  // The product wraps modulo 2^64. The shift keeps the top 53 bits, which a double holds exactly,
  // and dividing by 2^53 gives 0 up to but not including 1.
  double next() {
    state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<double>(state_ >> 11) / 9007199254740992.0;
  }

 private:
  std::uint64_t state_ = 7;
};

std::string label_record(int bits) {
  const std::string record = std::to_string(kSize * bits / 8);
  const std::string lines[] = {
      "RECORD_TYPE = FIXED_LENGTH",
      "RECORD_BYTES = " + record,
      "FILE_RECORDS = 1025",
      "LABEL_RECORDS = 1",
      "^IMAGE = 2",
      "SPACECRAFT_NAME = SYNTHETIC",
      "TARGET_NAME = PLANET",
      "OBJECT = IMAGE",
      "  LINES = 1024",
      "  LINE_SAMPLES = 1024",
      bits == 16 ? "  SAMPLE_TYPE = LSB_UNSIGNED_INTEGER" : "  SAMPLE_TYPE = UNSIGNED_INTEGER",
      "  SAMPLE_BITS = " + std::to_string(bits),
      "END_OBJECT = IMAGE",
      "END",
  };
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  // Spaces fill the label to one record, the bytes of one image line (1024, or 2048 at 16 bits),
  // so the picture starts at record 2 as ^IMAGE says.
  text.resize(static_cast<std::size_t>(kSize * bits / 8), ' ');
  return text;
}

std::vector<Crater> make_craters(Lcg& random) {
  std::vector<Crater> craters;
  // Braces evaluate left to right, so line, sample and radius take their draws in a fixed order.
  for (int i = 0; i < 60; ++i)
    craters.push_back(
        {160 + random.next() * 700, 160 + random.next() * 700, 6 + random.next() * 40});
  return craters;
}

// Brightness change of the craters at one point: a dark floor and a bright rim.
double crater_shade(const std::vector<Crater>& craters, double line, double sample) {
  double shade = 0.0;
  for (const Crater& c : craters) {
    // Distance in crater radii: the change is -0.3 at the centre, jumps to +0.06 at 0.85 and fades
    // to nothing at 1.1. Overlapping craters add up.
    double d = std::hypot(line - c.line, sample - c.sample) / c.radius;
    if (d < 0.85)
      shade -= 0.3 * (1.0 - d) * (1.0 - d);
    else if (d < 1.1)
      shade += 0.06 * (1.1 - d) / 0.25;
  }
  return shade;
}

std::uint8_t pixel(const std::vector<Crater>& craters, Lcg& random, int line, int sample) {
  const double centre = kSize / 2.0;
  const double radius = 430.0;
  double y = (line - centre) / radius;
  double x = (sample - centre) / radius;
  double r2 = x * x + y * y;
  // Off the disc the sky is 0 but for about 8 samples in 10000, which get 120 to 254 from a second
  // draw.
  if (r2 >= 1.0)
    return random.next() < 0.0008 ? static_cast<std::uint8_t>(120 + random.next() * 135) : 0;
  double z = std::sqrt(1.0 - r2);
  // The sphere's normal against a light from the upper left; the side turned away gets 0 and so
  // value 12. At the centre light is 0.82, which without a crater gives 176.
  double light = std::max(0.0, -0.45 * x - 0.35 * y + 0.82 * z);
  double bands = 0.08 * std::sin(y * 14.0 + std::sin(x * 3.0));
  double value = 12 + 200 * light * (1.0 + bands + crater_shade(craters, line, sample));
  return static_cast<std::uint8_t>(std::clamp(value, 1.0, 255.0));
}

}  // namespace

int main(int argc, char** argv) {
  const int bits = argc == 3 ? std::atoi(argv[2]) : 8;
  if (argc < 2 || argc > 3 || (bits != 8 && bits != 16)) {
    std::fputs("usage: make_sample OUTPUT [16]\n", stderr);
    return 1;
  }
  std::unique_ptr<std::FILE, FileCloser> out(std::fopen(argv[1], "wb"));
  if (!out) {
    std::perror(argv[1]);
    return 1;
  }
  std::string label = label_record(bits);
  std::fwrite(label.data(), 1, label.size(), out.get());
  // One sequence feeds the craters, then the sky and the 16-bit noise, so the order of draws fixes
  // the picture: both depths share their craters but not their stars.
  Lcg random;
  std::vector<Crater> craters = make_craters(random);
  const std::size_t sample_bytes = static_cast<std::size_t>(bits / 8);
  std::vector<std::uint8_t> line_bytes(kSize * sample_bytes);
  for (int line = 0; line < kSize; ++line) {
    for (int sample = 0; sample < kSize; ++sample) {
      const std::uint8_t value = pixel(craters, random, line, sample);
      std::uint8_t* at = &line_bytes[static_cast<std::size_t>(sample) * sample_bytes];
      if (bits == 8) {
        at[0] = value;
        continue;
      }
      // The camera's finer steps: 128 counts for each 8-bit step, with a little noise.
      const auto counts = static_cast<std::uint16_t>(value * 128 + random.next() * 127);
      // Low byte first, as SAMPLE_TYPE says. Value 255 gives at most 32640 + 126 = 32766, within
      // 15 bits.
      at[0] = static_cast<std::uint8_t>(counts & 0xFF);
      at[1] = static_cast<std::uint8_t>(counts >> 8);
    }
    if (std::fwrite(line_bytes.data(), 1, line_bytes.size(), out.get()) != line_bytes.size()) {
      std::perror(argv[1]);
      return 1;
    }
  }
  return 0;
}
