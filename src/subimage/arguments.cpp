/*
 * Turns the command line words into a request, or into a message saying what is wrong; an empty
 * message means success. One pass sorts the words into names and options, and the checks on their
 * number follow once all are read. The request is built locally and handed over only at the end,
 * so a failed parse leaves parsed.request as it was.
 */
#include "subimage/arguments.h"

#include <charconv>
#include <vector>

namespace vx {

namespace {

// A whole word of decimal digits giving 1 or more.
bool read_count(std::string_view word, std::int32_t& value) {
  const char* end = word.data() + word.size();
  auto [stop, error] = std::from_chars(word.data(), end, value);
  // Comparing `stop` with the end refuses trailing characters such as 12x; a number too large for
  // 32 bits comes back as an error.
  return error == std::errc() && stop == end && value >= 1;
}

// Takes `count` numbers after the option at words[at]; false when they are missing or wrong.
bool read_counts(std::span<const std::string_view> words, std::size_t& at,
                 std::span<std::int32_t> values) {
  // `at` is a valid index, so the subtraction cannot wrap below zero.
  if (words.size() - at - 1 < values.size()) return false;
  // `at` is left on the last number taken, and the caller's loop then steps to the word after it.
  for (std::int32_t& value : values)
    if (!read_count(words[++at], value)) return false;
  return true;
}

}  // namespace

std::string parse_subimage_arguments(std::span<const std::string_view> words,
                                     SubimageArguments& parsed) {
  std::vector<std::string_view> names;
  SubimageRequest request;
  bool options_ended = false;
  for (std::size_t at = 0; at < words.size(); ++at) {
    const std::string_view word = words[at];
    // A lone - counts as a name, and so does everything after --, which lets a name begin with a
    // dash.
    if (options_ended || !word.starts_with("-") || word == "-") {
      names.push_back(word);
    } else if (word == "--") {
      options_ended = true;
    } else if (word == "--help" || word == "-h") {
      parsed.help = true;
    } else if (word == "--version") {
      parsed.version = true;
    } else if (word == "--window") {
      std::int32_t window[4] = {};
      if (!read_counts(words, at, window))
        return "option '--window' needs four whole numbers of 1 or more: SL SS NL NS";
      request.first_line = window[0];
      request.first_sample = window[1];
      request.lines = window[2];
      request.samples = window[3];
    } else if (word == "--step") {
      std::int32_t steps[2] = {};
      if (!read_counts(words, at, steps))
        return "option '--step' needs two whole numbers of 1 or more: LINC SINC";
      request.line_step = steps[0];
      request.sample_step = steps[1];
    } else {
      return "unknown option '" + std::string(word) + "'";
    }
  }
  // Help and version need no names, but a wrong option anywhere on the line has already returned
  // its message.
  if (parsed.help || parsed.version) return {};
  // Options and their numbers never enter `names`, so differing counts show that some were given;
  // a bare -- counts too.
  const bool options_given = words.size() != names.size();
  // No words at all is valid: parsed.request stays untouched.
  if (names.empty() && !options_given) return {};
  if (names.size() != 2) return "give the input and the output image, or nothing to be asked";
  request.input = names[0];
  request.output = names[1];
  parsed.request = std::move(request);
  return {};
}

std::string_view subimage_usage() {
  return "Usage: subimage [IN OUT [--window SL SS NL NS] [--step LINC SINC]]\n"
         "       subimage --help | --version\n";
}

// The usage lines of subimage_usage are partly repeated here, so a change to the options has to be
// made in both texts.
std::string_view subimage_help() {
  return "Usage: subimage [IN OUT [--window SL SS NL NS] [--step LINC SINC]]\n"
         "Cuts a window out of a labelled image and writes it as a new labelled image\n"
         "with the same sample size.\n"
         "\n"
         "Without arguments it asks for the input, the output, the window and the\n"
         "subsampling factors on the console, one answer per line.\n"
         "\n"
         "  IN OUT                  the input image and the output image to write\n"
         "  --window SL SS NL NS    the first line and sample and the number of lines\n"
         "                          and samples (default: the whole image); a window\n"
         "                          reaching past the image is cut at its edge\n"
         "  --step LINC SINC        keep every LINC-th line and SINC-th sample (1 1)\n"
         "  --help                  show this text and stop\n"
         "  --version               show the version and stop\n"
         "\n"
         "Messages go to standard error in this form. Exit status: 0 the output was\n"
         "written, 1 a message ended the run, 2 a wrong argument.\n";
}

std::string_view subimage_version() { return "subimage (VANTIX 7.7)\n"; }

}  // namespace vx
