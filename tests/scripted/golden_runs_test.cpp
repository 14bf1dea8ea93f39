// Headless runs over the existing commands whose transcripts and screens are
// kept under tests/golden/: a change to the program's insides must leave them
// as they are. A change that means to alter one regenerates it with
//   VX_UPDATE_GOLDEN=1 ctest --test-dir build -R GoldenRuns
// and says so in its commit.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "imagefile/image_fixtures.h"
#include "platform/child_process.h"
#include "platform/png_read.h"
#include "support/command_session.h"

namespace vx {
namespace {

// One run of the program: the name picks the kept files, display_type goes into the VANTIX
// environment variable and input is the script typed to the child process.
struct GoldenCase {
  const char* name;
  const char* display_type;
  const char* input;
  // Files the run writes, kept as digests beside the screen.
  std::vector<const char*> files = {};
};

// Each script ends in EXIT so that the child finishes by itself. PLANET.IMG and WORD16.IMG are
// laid out by the test body; MISSING.IMG is deliberately absent. A new case fails until its kept
// files have been generated.
const GoldenCase kCases[] = {
    {"display_sub_auto", "vesa", "FILE PLANET.IMG\nDISPLAY SUB 2 AUTO\nEXIT\n"},
    {"display_window_zoom", "vesa",
     "FILE PLANET.IMG\nDISPLAY SL 400 SS 300 NL 100 NS 150 ZOOM 3 DSL 20 DSS 40\nEXIT\n"},
    {"display_16bit", "vesa", "FILE WORD16.IMG\nSET DNLOW 100 DNHIGH 40000\nDISPLAY\nEXIT\n"},
    {"histogram", "vesa", "FILE PLANET.IMG\nHISTOGRAM\nEXIT\n"},
    {"histogram_16bit", "vesa", "FILE WORD16.IMG\nHISTOGRAM\nEXIT\n"},
    {"palette_stretch", "vesa",
     "FILE PLANET.IMG\nDISPLAY SUB 4\nPALETTE PSEUDO 4\nSTRETCH LOW 30 HIGH 200\nPALETTE "
     "DISPLAY\nEXIT\n"},
    {"vga_display_palette", "vga",
     "FILE PLANET.IMG\nDISPLAY SUB 4\nPALETTE PSEUDO 5 DISPLAY\nEXIT\n"},
    {"text_erase_refresh", "vesa",
     "FILE PLANET.IMG\nDISPLAY SUB 4\nTEXT 'GOLDEN' LINE 300 SAMPLE 100\nERASE\nREFRESH\nEXIT\n"},
    {"cursor_keys", "vesa", "FILE PLANET.IMG\nDISPLAY SUB 4\nCURSOR\n8866.\nEXIT\n"},
    {"save_gif_reopen", "vesa",
     "FILE PLANET.IMG\nDISPLAY SUB 4\nSAVE SHOT.GIF\nERASE\nFILE SHOT.GIF\nDISPLAY DSL 200 DSS "
     "300\nEXIT\n"},
    {"save_image_reopen", "vesa",
     "FILE PLANET.IMG\nDISPLAY SUB 8\nSAVE SHOT.IMG\nFILE SHOT.IMG\nDISPLAY DSS 200\nEXIT\n"},
    {"log_batch", "vesa",
     "LOG ON\nFILE PLANET.IMG\nDISPLAY SUB 8\nLOG OFF\nERASE\nBATCH VANTIX.LOG\nEXIT\n"},
    {"set_and_help", "vesa", "SET\nHELP FILE\nEXIT\n"},
    {"invalid_and_errors", "vesa", "NOSUCH\nFILE MISSING.IMG\nDISPLAY\nEXIT\n"},
    // The pixel path with and without the memory copy, strided and whole.
    {"memory_sub11_save",
     "vesa",
     "FILE PLANET.IMG\nDISPLAY SUB 11 AUTO 2\nHISTOGRAM\nSAVE OUT.GIF\nSAVE OUT.IMG\nEXIT\n",
     {"OUT.GIF", "OUT.IMG"}},
    {"nom_sub11_save",
     "vesa",
     "FILE PLANET.IMG NOM\nDISPLAY SUB 11 AUTO 2\nHISTOGRAM\nSAVE OUT.GIF\nSAVE OUT.IMG\nEXIT\n",
     {"OUT.GIF", "OUT.IMG"}},
    {"memory_window_sub3",
     "vesa",
     "FILE PLANET.IMG\nDISPLAY SL 7 SS 13 NL 301 NS 377 SUB 3 DSL 5 DSS 9\nSAVE OUT.GIF\nEXIT\n",
     {"OUT.GIF"}},
    {"word_sub3_save",
     "vesa",
     "FILE WORD16.IMG\nDISPLAY SUB 3 AUTO 5\nHISTOGRAM\nSAVE OUT.GIF\nEXIT\n",
     {"OUT.GIF"}},
    {"word_window_sub7",
     "vesa",
     "FILE WORD16.IMG\nSET DNLOW 300 DNHIGH 30000\nDISPLAY SL 2 SS 5 NL 97 NS 151 SUB 7\n"
     "SAVE OUT.IMG\nEXIT\n",
     {"OUT.IMG"}},
};

// Points into the source tree, so an update run rewrites the kept files themselves.
std::string golden_path(const std::string& name) {
  return std::string(VX_SOURCE_DIR) + "/tests/golden/" + name;
}

std::string read_text(const std::string& path) {
  // Binary mode keeps line ends and image bytes as they are. A file that cannot be opened reads as
  // an empty string, so a missing golden file shows up as a mismatch, not as an exception.
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::uint64_t fnv1a(const std::string& bytes) {
  std::uint64_t hash = 14695981039346656037ull;
  // The cast matters where char is signed: byte 0xFF would otherwise widen to 64 one bits and
  // change the digest between platforms. The product wraps modulo 2 to the 64th, as unsigned
  // arithmetic does.
  for (char byte : bytes) hash = (hash ^ static_cast<std::uint8_t>(byte)) * 1099511628211ull;
  return hash;
}

// Width, height and a 64-bit FNV-1a digest of the screen's colours.
std::string screen_digest(const testing::RgbPicture& picture) {
  // Two ints of up to 11 characters, 16 hex digits, separators and the end mark need at most 42
  // bytes. The digest is padded with zeros to a fixed width.
  char text[64];
  std::snprintf(
      text, sizeof text, "%d %d %016llx\n", picture.width, picture.height,
      static_cast<unsigned long long>(fnv1a(std::string(picture.rgb.begin(), picture.rgb.end()))));
  return text;
}

// One line a file: its name, size and digest ("missing" when not written).
std::string files_digest(const std::filesystem::path& directory,
                         const std::vector<const char*>& names) {
  std::string digest;
  for (const char* name : names) {
    const std::filesystem::path path = directory / name;
    digest += name;
    // Absence is recorded, not failed on the spot, so the comparison with the kept list notices a
    // file that is no longer written.
    if (!std::filesystem::exists(path)) {
      digest += " missing\n";
      continue;
    }
    const std::string bytes = read_text(path.string());
    char text[64];
    std::snprintf(text, sizeof text, " %zu %016llx\n", bytes.size(),
                  static_cast<unsigned long long>(fnv1a(bytes)));
    digest += text;
  }
  return digest;
}

// A 16-bit image whose values run far past 255, so the stretch matters.
std::vector<std::uint8_t> word_image() {
  const std::string label =
      "RECORD_TYPE = FIXED_LENGTH\r\nRECORD_BYTES = 320\r\nLABEL_RECORDS = 1\r\n^IMAGE = 2\r\n"
      "OBJECT = IMAGE\r\n  LINES = 120\r\n  LINE_SAMPLES = 160\r\n  SAMPLE_BITS = 16\r\n"
      "  SAMPLE_TYPE = LSB_UNSIGNED_INTEGER\r\nEND_OBJECT\r\nEND\r\n";
  std::vector<std::uint8_t> file(label.begin(), label.end());
  // Pads the label to the one 320-byte record it declares, so that the image starts at record 2 as
  // ^IMAGE says. A label grown beyond 320 bytes would be cut off here.
  file.resize(320, ' ');
  for (int line = 1; line <= 120; ++line) {
    for (int sample = 1; sample <= 160; ++sample) {
      // Runs from 307 to 120 * 300 + 160 * 7 = 37120, which passes 32767 and so also tells
      // unsigned reading from signed.
      const int value = line * 300 + sample * 7;
      // Low byte first, as the label's LSB type demands: 37120 is stored as 0x00, 0x91. A line
      // takes 160 * 2 = 320 bytes, exactly one record.
      file.push_back(static_cast<std::uint8_t>(value & 0xFF));
      file.push_back(static_cast<std::uint8_t>(value >> 8));
    }
  }
  return file;
}

class GoldenRuns : public ::testing::TestWithParam<GoldenCase> {};

TEST_P(GoldenRuns, TranscriptAndScreenAreUnchanged) {
  const GoldenCase& c = GetParam();
  const std::filesystem::path planet = std::string(VX_BINARY_DIR) + "/samples/planet.img";
  // The sample comes out of the build; without it every case is skipped, not failed.
  if (!std::filesystem::exists(planet)) GTEST_SKIP() << "sample image not built";
  testing::ScratchWorkingDirectory scratch;
  // Copied under the upper-case name the scripts use, which matters where file names are
  // case-sensitive.
  std::filesystem::copy_file(planet, scratch.path() / "PLANET.IMG");
  const std::vector<std::uint8_t> word = word_image();
  scratch.write("WORD16.IMG", std::string(word.begin(), word.end()));
  scratch.make_directory("c");
  // Both settings must be in place before the child starts, because a process takes its
  // environment over at its start.
  testing::EnvironmentSetting type{"VANTIX", c.display_type};
  testing::EnvironmentSetting drive{"VXDRIVE_C", (scratch.path() / "c").string()};

  const std::string shot = (scratch.path() / "screen.png").string();
  testing::ChildProcess child({"--headless", "--screenshot", shot});
  testing::run_to_end(child, c.input);
  // The exit status heads the transcript, so a run that prints the same but ends differently fails
  // as well.
  const std::string transcript = "status " + std::to_string(child.status) + "\n" + child.out;
  // Read only after the run has ended. The digest is taken over decoded colours, so a PNG packed
  // differently but showing the same picture still matches.
  const std::string digest = screen_digest(testing::read_png(shot));
  const std::string files = files_digest(scratch.path(), c.files);

  const std::string name = c.name;
  // Being set is enough, whatever the value. The run then writes its results and returns without
  // comparing, so an update passes even when the output has changed.
  if (std::getenv("VX_UPDATE_GOLDEN") != nullptr) {
    std::ofstream(golden_path(name + ".out"), std::ios::binary) << transcript;
    std::ofstream(golden_path(name + ".screen"), std::ios::binary) << digest;
    if (!c.files.empty()) std::ofstream(golden_path(name + ".files"), std::ios::binary) << files;
    return;
  }
  // EXPECT lets the transcript, the files and the screen all be compared in one run, even if the
  // first of them differs.
  EXPECT_EQ(transcript, read_text(golden_path(name + ".out")));
  if (!c.files.empty()) EXPECT_EQ(files, read_text(golden_path(name + ".files")));
  // Two digests cannot show what changed, so the picture itself is copied out of the scratch
  // directory for a look. Overwriting is allowed because an earlier failure may have left a copy
  // under the same name.
  if (digest != read_text(golden_path(name + ".screen"))) {
    const std::string kept = ::testing::TempDir() + "golden_" + name + ".png";
    std::filesystem::copy_file(shot, kept, std::filesystem::copy_options::overwrite_existing);
    ADD_FAILURE() << "screen of " << name << " differs; this run's screen is in " << kept;
  }
}

// Names each test after its case instead of its index, which lets a filter pick one, such as
// histogram_16bit. GoogleTest wants these names unique and made of letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Scripts, GoldenRuns, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<GoldenCase>& run) {
                           return std::string(run.param.name);
                         });

}  // namespace
}  // namespace vx
