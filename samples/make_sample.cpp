// Writes a synthetic planet: 1024 x 1024 8-bit samples behind an attached
// keyword label of one 1024-byte record. Usage: make_sample OUTPUT
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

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
  double next() {
    state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<double>(state_ >> 11) / 9007199254740992.0;
  }

 private:
  std::uint64_t state_ = 7;
};

std::string label_record() {
  const char* lines[] = {
      "RECORD_TYPE = FIXED_LENGTH",
      "RECORD_BYTES = 1024",
      "FILE_RECORDS = 1025",
      "LABEL_RECORDS = 1",
      "^IMAGE = 2",
      "SPACECRAFT_NAME = SYNTHETIC",
      "TARGET_NAME = PLANET",
      "OBJECT = IMAGE",
      "  LINES = 1024",
      "  LINE_SAMPLES = 1024",
      "  SAMPLE_TYPE = UNSIGNED_INTEGER",
      "  SAMPLE_BITS = 8",
      "END_OBJECT = IMAGE",
      "END",
  };
  std::string text;
  for (const char* line : lines) text += std::string(line) + "\r\n";
  text.resize(kSize, ' ');
  return text;
}

std::vector<Crater> make_craters(Lcg& random) {
  std::vector<Crater> craters;
  for (int i = 0; i < 60; ++i)
    craters.push_back({160 + random.next() * 700, 160 + random.next() * 700, 6 + random.next() * 40});
  return craters;
}

// Brightness change of the craters at one point: a dark floor and a bright rim.
double crater_shade(const std::vector<Crater>& craters, double line, double sample) {
  double shade = 0.0;
  for (const Crater& c : craters) {
    double d = std::hypot(line - c.line, sample - c.sample) / c.radius;
    if (d < 0.85) shade -= 0.3 * (1.0 - d) * (1.0 - d);
    else if (d < 1.1) shade += 0.06 * (1.1 - d) / 0.25;
  }
  return shade;
}

std::uint8_t pixel(const std::vector<Crater>& craters, Lcg& random, int line, int sample) {
  const double centre = kSize / 2.0;
  const double radius = 430.0;
  double y = (line - centre) / radius;
  double x = (sample - centre) / radius;
  double r2 = x * x + y * y;
  if (r2 >= 1.0) return random.next() < 0.0008 ? static_cast<std::uint8_t>(120 + random.next() * 135) : 0;
  double z = std::sqrt(1.0 - r2);
  double light = std::max(0.0, -0.45 * x - 0.35 * y + 0.82 * z);
  double bands = 0.08 * std::sin(y * 14.0 + std::sin(x * 3.0));
  double value = 12 + 200 * light * (1.0 + bands + crater_shade(craters, line, sample));
  return static_cast<std::uint8_t>(std::clamp(value, 1.0, 255.0));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fputs("usage: make_sample OUTPUT\n", stderr);
    return 1;
  }
  std::unique_ptr<std::FILE, FileCloser> out(std::fopen(argv[1], "wb"));
  if (!out) {
    std::perror(argv[1]);
    return 1;
  }
  std::string label = label_record();
  std::fwrite(label.data(), 1, label.size(), out.get());
  Lcg random;
  std::vector<Crater> craters = make_craters(random);
  std::vector<std::uint8_t> line_bytes(kSize);
  for (int line = 0; line < kSize; ++line) {
    for (int sample = 0; sample < kSize; ++sample)
      line_bytes[static_cast<std::size_t>(sample)] = pixel(craters, random, line, sample);
    if (std::fwrite(line_bytes.data(), 1, line_bytes.size(), out.get()) != line_bytes.size()) {
      std::perror(argv[1]);
      return 1;
    }
  }
  return 0;
}
