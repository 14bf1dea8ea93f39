#pragma once
// The options of the vantix command line.

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vx {

struct Options {
  bool help = false;
  bool version = false;
  bool headless = false;
  bool strict = false;                 // the first error ends the run
  std::string screenshot_path;         // PNG written when the run ends
  std::vector<std::string> arguments;  // the first one is the start-up command's
};

// Reads the words after the program name; answers a message for an unknown
// option or one that lacks its value, empty when all is well.
[[nodiscard]] std::string parse_options(std::span<const std::string_view> words, Options& options);

[[nodiscard]] std::string_view usage_line();
[[nodiscard]] std::string_view help_text();
[[nodiscard]] std::string_view version_text();

}  // namespace vx
