/*
 * Builds a labelled image from a function of line and sample, opens it on unit 0 of a screen
 * fixture and reads back what commands drew. open packs the samples row by row with
 * stored_samples, puts image_label in front and passes the bytes to open_file, which writes them
 * to the scratch directory and sets the program's image state. A test opens an image first, runs
 * its commands on p, then compares screen_run, kept_run or lit_count; the destructor closes the
 * unit.
 */
#pragma once
// A screen with a small labelled image open on unit 0, made by the test.

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "display/screen_fixture.h"
#include "imagefile/image_fixtures.h"
#include "imagefile/image_units.h"
#include "imagefile/label_fixtures.h"

namespace vx::testing {

// Must equal RECORD_BYTES in image_label, since ^IMAGE = 2 puts the samples right behind one
// record.
inline constexpr int kLabelBytes = 2048;

// The extra text goes in before OBJECT and must bring its own line ends.
inline std::string image_label(int lines, int samples, int bits, const std::string& extra = "") {
  return "RECORD_TYPE = FIXED_LENGTH\r\nRECORD_BYTES = 2048\r\nLABEL_RECORDS = 1\r\n^IMAGE = 2\r\n" + extra +
         "OBJECT = IMAGE\r\n  LINES = " + std::to_string(lines) + "\r\n  LINE_SAMPLES = " + std::to_string(samples) +
         "\r\n  SAMPLE_BITS = " + std::to_string(bits) + "\r\n  SAMPLE_TYPE = " +
         (bits > 8 ? "LSB_UNSIGNED_INTEGER" : "UNSIGNED_INTEGER") + "\r\nEND_OBJECT\r\nEND\r\n";
}

// Samples as the file holds them: bytes, little-endian words, or packed with
// the first sample in the high bits.
inline std::vector<std::uint8_t> stored_samples(const std::vector<std::int64_t>& values, int bits) {
  std::vector<std::uint8_t> bytes;
  if (bits >= 8) {
    // Low byte first: the 16-bit value 0x1234 is stored as 0x34, 0x12.
    for (std::int64_t v : values)
      for (int b = 0; b < bits / 8; ++b) bytes.push_back(static_cast<std::uint8_t>((v >> (8 * b)) & 0xFF));
    return bytes;
  }
  int per_byte = 8 / bits;
  for (std::size_t i = 0; i < values.size(); i += static_cast<std::size_t>(per_byte)) {
    unsigned byte = 0;
    for (int k = 0; k < per_byte; ++k) {
      std::size_t at = i + static_cast<std::size_t>(k);
      unsigned v = at < values.size() ? static_cast<unsigned>(values[at]) : 0u;
      // With 4 bits the values 3, 10, 5 give 0x3A, 0x50, the missing fourth sample counting as 0.
      // A value too large for its bits would spill into its neighbour.
      byte |= v << (8 - bits * (k + 1));
    }
    bytes.push_back(static_cast<std::uint8_t>(byte));
  }
  return bytes;
}

struct ImageSession : ScreenFixture {
  explicit ImageSession(int type = kVesa640) : ScreenFixture(type) {}

  // value(line, sample) gives each sample, lines and samples from 1.
  template <typename Value>
  void open(int lines, int samples, int bits, Value value, const std::string& extra_label = "",
            std::size_t keep_bytes = SIZE_MAX) {
    std::vector<std::uint8_t> image;
    for (int line = 1; line <= lines; ++line) {
      std::vector<std::int64_t> row;
      for (int sample = 1; sample <= samples; ++sample) row.push_back(value(line, sample));
      // Each row is packed by itself, so every line starts on a fresh byte.
      std::vector<std::uint8_t> bytes = stored_samples(row, bits);
      image.insert(image.end(), bytes.begin(), bytes.end());
    }
    // Cuts the data short while the label still states the full size, which gives a truncated
    // file.
    if (image.size() > keep_bytes) image.resize(keep_bytes);
    open_file(labelled_file(image_label(lines, samples, bits, extra_label), kLabelBytes, image), bits);
  }

  void open_file(const std::vector<std::uint8_t>& file, int bits) {
    std::string path = scratch.write("IMAGE.IMG", file);
    OpenResult opened = open_image_for_reading(p.units, p.allocator, p.store, 0, path, label_reading_with(dialogue));
    ASSERT_EQ(opened.message, "");
    p.units.image_open = true;
    p.units.current_file = path;
    p.view.dn_low = 0;
    // The top level is 255 for 8 bits and stops at 16383 from 14 bits on, which also keeps the
    // shift within an int for 32-bit samples.
    p.view.dn_high = (1 << std::min(bits, 14)) - 1;
  }

  // Runs before the members are destroyed, so the unit is closed while scratch still exists.
  ~ImageSession() { (void)close_image(p.units, 0); }

  // The levels of one screen line from sample first on.
  [[nodiscard]] std::vector<int> screen_run(int line, int first, int count) const {
    std::vector<int> levels;
    for (int s = first; s < first + count; ++s) levels.push_back(pixel(line, s));
    return levels;
  }
  // Reads the same kind of run from p.refresh instead of the screen, as ints so that it compares
  // directly with screen_run.
  [[nodiscard]] std::vector<int> kept_run(int line, int first, int count) const {
    std::vector<std::uint8_t> levels(static_cast<std::size_t>(count));
    p.refresh.fetch_run(levels, line, first);
    return {levels.begin(), levels.end()};
  }
  [[nodiscard]] int lit_count() const {
    int lit = 0;
    for (std::uint8_t level : p.device.frame().levels) lit += level != 0;
    return lit;
  }

  ScratchDirectory scratch;
  ScriptedDialogue dialogue;
};

}  // namespace vx::testing
