#pragma once
// Archive files made by the tests (keyword-labelled and FITS), and a session
// on a 640 x 480 screen of 256 levels that opens them as a user would.

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "imagefile/image_units.h"
#include "support/command_session.h"

namespace vx::testing {

inline constexpr int kVesa640 = 20;  // 640 x 480, 256 levels
// The histogram chart on that screen: axis line, left edge, bar pitch.
inline constexpr int kChartBottom = 432;
inline constexpr int kChartLeft = 64;
inline constexpr int kBarPitch = 2;

enum class Order { kLittle, kBig };

using Bytes = std::vector<std::uint8_t>;

inline void put_value(Bytes& out, std::int64_t value, int bytes, Order order) {
  for (int i = 0; i < bytes; ++i) {
    int shift = 8 * (order == Order::kBig ? bytes - 1 - i : i);
    out.push_back(static_cast<std::uint8_t>((value >> shift) & 0xFF));
  }
}

inline Bytes samples_of(const std::vector<std::int64_t>& values, int bits, Order order) {
  Bytes out;
  for (std::int64_t v : values) put_value(out, v, bits / 8, order);
  return out;
}

inline std::string text_of(const Bytes& bytes) { return {bytes.begin(), bytes.end()}; }

// A keyword label in one 512-byte record, the image from the second record
// on; an empty sample type leaves SAMPLE_TYPE out. Extra lines go into the
// image object.
inline std::string keyword_file(int lines, int samples, int bits, const std::string& sample_type,
                                const Bytes& image, const std::string& extra = "") {
  std::string type_line =
      (sample_type.empty() ? "" : "  SAMPLE_TYPE = " + sample_type + "\r\n") + extra;
  std::string label =
      "PDS_VERSION_ID = PDS3\r\nRECORD_TYPE = FIXED_LENGTH\r\nRECORD_BYTES = 512\r\n"
      "LABEL_RECORDS = 1\r\n^IMAGE = 2\r\nOBJECT = IMAGE\r\n  LINES = " +
      std::to_string(lines) + "\r\n  LINE_SAMPLES = " + std::to_string(samples) + "\r\n" +
      type_line + "  SAMPLE_BITS = " + std::to_string(bits) + "\r\nEND_OBJECT = IMAGE\r\nEND\r\n";
  label.resize(512, ' ');
  return label + text_of(image);
}

// 80-byte cards to END, padded to 2880 bytes, then the data.
inline std::string fits_file(const std::vector<std::string>& cards, const Bytes& data) {
  std::string header;
  for (const std::string& card : cards) {
    std::string padded = card;
    padded.resize(80, ' ');
    header += padded;
  }
  header += std::string("END").append(77, ' ');
  header.resize((header.size() + 2879) / 2880 * 2880, ' ');
  return header + text_of(data);
}

struct ArchiveSession : CommandSession {
  ArchiveSession() : CommandSession(kVesa640) {}
  ~ArchiveSession() { static_cast<void>(close_image(program.units, 0)); }

  void open(const std::string& name, const std::string& contents) {
    directory.write(name, contents);
    host.messages.clear();
    run({"FILE " + name});
  }
  [[nodiscard]] std::vector<int> levels(int line, int first, int count) const {
    std::vector<int> out;
    for (int s = first; s < first + count; ++s) out.push_back(program.device.read_pixel(line, s));
    return out;
  }
  [[nodiscard]] std::set<int> lit_bins() const {
    std::set<int> lit;
    for (int bin = 0; bin < 256; ++bin)
      if (program.device.read_pixel(kChartBottom - 1, kChartLeft + (bin + 1) * kBarPitch) != 0)
        lit.insert(bin);
    return lit;
  }
  [[nodiscard]] std::string messages() const { return ::testing::PrintToString(host.messages); }

  ScratchWorkingDirectory directory;
};

}  // namespace vx::testing
