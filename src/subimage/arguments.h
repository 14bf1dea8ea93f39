#pragma once
// The command line of subimage: nothing for the console dialogue, or the
// input, the output and the window for a run without questions.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace vx {

// A cut asked for on the command line; an absent window is the whole image.
struct SubimageRequest {
  std::string input;
  std::string output;
  std::optional<std::int32_t> first_line;
  std::optional<std::int32_t> first_sample;
  std::optional<std::int32_t> lines;
  std::optional<std::int32_t> samples;
  std::int32_t line_step = 1;
  std::int32_t sample_step = 1;
};

struct SubimageArguments {
  bool help = false;
  bool version = false;
  std::optional<SubimageRequest> request;  // absent: ask on the console
};

// Reads the words after the program name; a message for a wrong argument,
// empty when all is well.
[[nodiscard]] std::string parse_subimage_arguments(std::span<const std::string_view> words,
                                                   SubimageArguments& parsed);

[[nodiscard]] std::string_view subimage_usage();
[[nodiscard]] std::string_view subimage_help();
[[nodiscard]] std::string_view subimage_version();

}  // namespace vx
