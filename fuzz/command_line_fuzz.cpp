// Any bytes as a short session: the first byte picks the display type and an
// image for FILE, then up to eight lines are run as typed; what follows the
// last of them is the keys the commands read. Everything runs in a scratch
// directory; lines that would start a shell, change directory, run lines
// from a file (BATCH, MENU) or name a path outside it are passed over.

#include <unistd.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "command/command_loop.h"
#include "command/command_table.h"
#include "fuzz_host.h"
#include "fuzz_scratch.h"
#include "platform/ascii_case.h"

namespace {

namespace fs = std::filesystem;

using vx::fuzz::FuzzHost;
using vx::fuzz::Runaway;

std::string label(int lines, int samples, int bits, const char* type) {
  std::string text =
      "RECORD_TYPE = FIXED_LENGTH\r\nRECORD_BYTES = 256\r\nLABEL_RECORDS = 1\r\n^IMAGE = 2\r\n"
      "OBJECT = IMAGE\r\n  LINES = " +
      std::to_string(lines) + "\r\n  LINE_SAMPLES = " + std::to_string(samples) +
      "\r\n  SAMPLE_BITS = " + std::to_string(bits) + "\r\n  SAMPLE_TYPE = " + type +
      "\r\nEND_OBJECT = IMAGE\r\nEND\r\n";
  text.resize(256, ' ');
  for (int i = 0; i < 600; ++i) text.push_back(static_cast<char>(i * 37 % 251));
  return text;
}

// The scratch directory, with drive C: in it and an image of each kind.
const fs::path& scratch() {
  static const vx::fuzz::Scratch made("vx_command_line_fuzz");
  static const bool filled = [] {
    ::setenv("VXDRIVE_C", made.path().c_str(), 1);
    const std::array<std::pair<const char*, std::string>, 6> images{{
        {"A.IMG", label(4, 4, 8, "UNSIGNED_INTEGER")},
        {"W.IMG", label(3, 5, 16, "MSB_INTEGER")},
        {"R.IMG", label(2, 3, 32, "PC_REAL")},
        {"B.IMG", label(2, 16, 1, "UNSIGNED_INTEGER")},
        {"T.IMG", label(9, 2, 32, "LSB_INTEGER")},            // a table PLOT draws as points
        {"C.IMG", label(40, 1, 16, "LSB_UNSIGNED_INTEGER")},  // a spectrum PLOT turns
    }};
    for (const auto& [name, bytes] : images)
      std::ofstream(made.path() / name, std::ios::binary) << bytes;
    return true;
  }();
  static_cast<void>(filled);
  return made.path();
}

bool safe_line(const std::string& line) {
  const int slot = vx::command_slot(vx::to_upper_ascii(line));
  if (slot == 15 || slot == 17 || slot == 20 || slot == 21 || slot == 22) return false;
  return line.find_first_of("/\\:") == std::string::npos && line.find("..") == std::string::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  static_cast<void>(scratch());
  std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
  std::vector<std::string> lines;
  while (lines.size() < 8) {
    std::size_t end = rest.find('\n');
    if (end == std::string_view::npos) break;
    lines.emplace_back(rest.substr(0, end));
    rest.remove_prefix(end + 1);
  }
  FuzzHost host;
  host.type(rest);
  vx::Program p{host};
  p.device.set_type(data[0] % vx::kDisplayTypeCount);
  p.device.set_graphics_mode();
  p.messages.set_position(p.device.text_sizes().normal + 5, 1);
  static constexpr std::array<const char*, 7> kImages{
      "", "FILE A.IMG", "FILE W.IMG", "FILE R.IMG", "FILE B.IMG", "FILE T.IMG", "FILE C.IMG"};
  try {
    if (const char* file = kImages[(data[0] / vx::kDisplayTypeCount) % kImages.size()]; *file != 0)
      vx::execute_command_line(p, file);
    for (const std::string& line : lines) {
      if (!safe_line(line)) continue;
      vx::execute_command_line(p, line);
    }
  } catch (const vx::QuitRequest&) {
  } catch (const Runaway&) {
  }
  if (p.units.image_open) static_cast<void>(vx::close_image(p.units, 0));
  return 0;
}
