// Writes a test image for the benchmarks: LINES x SAMPLES samples of BITS (8
// or 16, least significant byte first) behind an attached keyword label of one
// record, and beside it an ENVI header (NAME.hdr) that lets other tools read
// the same bytes. NOISE (0 to 8, default 0) adds that many bits of noise to
// every sample, as a camera's images have, so that they compress as real ones
// do. Usage: make_bench_images NAME LINES SAMPLES BITS [NOISE]
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/owned_file.h"

namespace {

std::string label_record(long lines, long samples, int bits) {
  const long record_bytes = samples * bits / 8;
  std::string text = "RECORD_TYPE = FIXED_LENGTH\r\n";
  text += "RECORD_BYTES = " + std::to_string(record_bytes) + "\r\n";
  text += "FILE_RECORDS = " + std::to_string(lines + 1) + "\r\n";
  text += "LABEL_RECORDS = 1\r\n^IMAGE = 2\r\nOBJECT = IMAGE\r\n";
  text += "  LINES = " + std::to_string(lines) + "\r\n";
  text += "  LINE_SAMPLES = " + std::to_string(samples) + "\r\n";
  text +=
      std::string("  SAMPLE_TYPE = ") + (bits == 8 ? "UNSIGNED_INTEGER" : "LSB_INTEGER") + "\r\n";
  text += "  SAMPLE_BITS = " + std::to_string(bits) + "\r\nEND_OBJECT = IMAGE\r\nEND\r\n";
  text.resize(static_cast<std::size_t>(record_bytes), ' ');
  return text;
}

std::string envi_header(long lines, long samples, int bits) {
  return "ENVI\nsamples = " + std::to_string(samples) + "\nlines = " + std::to_string(lines) +
         "\nbands = 1\nheader offset = " + std::to_string(samples * bits / 8) +
         "\nfile type = ENVI Standard\ndata type = " + (bits == 8 ? "1" : "2") +
         "\ninterleave = bsq\nbyte order = 0\n";
}

// A smooth ramp with some texture, so that stretches and histograms have
// something to work on; values stay below 4096.
std::uint32_t value_at(long line, long sample) {
  auto l = static_cast<std::uint32_t>(line);
  auto s = static_cast<std::uint32_t>(sample);
  std::uint32_t noise = (l * 2654435761u ^ s * 40503u) >> 26;
  return (l / 4 + s / 3 + noise) & 0xFFF;
}

// Bits of noise that change from sample to sample and line to line.
std::uint32_t noise_at(long line, long sample, int noise_bits) {
  std::uint32_t h = static_cast<std::uint32_t>(line) * 2654435761u ^
                    static_cast<std::uint32_t>(sample) * 2246822519u;
  h ^= h >> 15;
  h *= 2654435761u;
  h ^= h >> 13;
  return h & ((1u << noise_bits) - 1);
}

bool write_all(std::FILE* file, const void* data, std::size_t size) {
  return std::fwrite(data, 1, size, file) == size;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5 && argc != 6) {
    std::fputs("usage: make_bench_images NAME LINES SAMPLES BITS [NOISE]\n", stderr);
    return 1;
  }
  const std::string name = argv[1];
  const long lines = std::strtol(argv[2], nullptr, 10);
  const long samples = std::strtol(argv[3], nullptr, 10);
  const int bits = static_cast<int>(std::strtol(argv[4], nullptr, 10));
  const int noise_bits = argc == 6 ? static_cast<int>(std::strtol(argv[5], nullptr, 10)) : 0;
  if (lines < 1 || samples < 512 || lines > 65535 || samples > 32767 || (bits != 8 && bits != 16) ||
      noise_bits < 0 || noise_bits > 8) {
    std::fputs(
        "make_bench_images: LINES 1 to 65535, SAMPLES 512 to 32767, BITS 8 or 16, NOISE 0 to 8\n",
        stderr);
    return 1;
  }
  vx::OwnedFile image(std::fopen(name.c_str(), "wb"));
  std::string header_name = name.substr(0, name.find_last_of('.')) + ".hdr";
  vx::OwnedFile header(std::fopen(header_name.c_str(), "wb"));
  if (!image || !header) {
    std::perror(name.c_str());
    return 1;
  }
  std::string label = label_record(lines, samples, bits);
  std::string envi = envi_header(lines, samples, bits);
  bool written = write_all(image.get(), label.data(), label.size()) &&
                 write_all(header.get(), envi.data(), envi.size());
  const std::size_t bytes = static_cast<std::size_t>(bits / 8);
  std::vector<std::uint8_t> row(static_cast<std::size_t>(samples) * bytes);
  for (long line = 0; line < lines && written; ++line) {
    for (long sample = 0; sample < samples; ++sample) {
      std::uint32_t v = value_at(line, sample);
      if (bits == 8) v >>= 4;
      v = std::min<std::uint32_t>(v + noise_at(line, sample, noise_bits),
                                  bits == 8 ? 0xFF : 0xFFFF);
      for (std::size_t b = 0; b < bytes; ++b)
        row[static_cast<std::size_t>(sample) * bytes + b] = static_cast<std::uint8_t>(v >> (8 * b));
    }
    written = write_all(image.get(), row.data(), row.size());
  }
  if (!written) {
    std::perror(name.c_str());
    return 1;
  }
  return 0;
}
