/*
 * Sorts the words of a command line into flags, a screenshot path and plain arguments, and holds
 * the fixed texts that describe them. Parsing goes left to right and stops at the first bad word
 * with a message, so the options then hold what came earlier. An empty message means that every
 * word was taken.
 */
#include "app/options.h"

namespace vx {

std::string parse_options(std::span<const std::string_view> words, Options& options) {
  // Set by a bare --, after which words that start with a dash count as arguments too.
  bool options_ended = false;
  for (std::size_t i = 0; i < words.size(); ++i) {
    std::string_view word = words[i];
    // A lone - is an argument, not an option.
    if (options_ended || !word.starts_with("-") || word == "-") {
      options.arguments.emplace_back(word);
    } else if (word == "--") {
      options_ended = true;
    } else if (word == "--help" || word == "-h") {
      options.help = true;
    } else if (word == "--version") {
      options.version = true;
    } else if (word == "--headless") {
      options.headless = true;
    } else if (word == "--strict") {
      options.strict = true;
    } else if (word.starts_with("--screenshot=")) {
      // Cuts at the first equals sign, so --screenshot=a=b.png names a=b.png.
      options.screenshot_path = word.substr(word.find('=') + 1);
      if (options.screenshot_path.empty()) return "option '--screenshot' needs a file name";
    } else if (word == "--screenshot") {
      if (i + 1 == words.size()) return "option '--screenshot' needs a file name";
      // The next word is taken whatever it looks like and skipped by the loop: --screenshot --help
      // writes to a file named --help.
      options.screenshot_path = words[++i];
    } else {
      return "unknown option '" + std::string(word) + "'";
    }
  }
  return {};
}

// The caller prints this through data() as a C string, so it has to stay a literal or other text
// that ends in a null byte.
std::string_view usage_line() {
  return "Usage: vantix [--headless] [--strict] [--screenshot FILE.png] [--help] [--version] "
         "[NAME.EXT]\n";
}

std::string_view help_text() {
  return "Usage: vantix [OPTION]... [NAME.EXT]\n"
         "Views and processes scientific raster images, driven by typed commands.\n"
         "\n"
         "  --headless             run without a window: keys come from standard input,\n"
         "                         one line per command, and every message is written\n"
         "                         to standard output; the end of input ends the run\n"
         "  --strict               end the run at the first command that reports an\n"
         "                         error, with that message on standard error\n"
         "  --screenshot FILE.png  write the screen to FILE.png when the run ends\n"
         "  --help                 show this text and stop\n"
         "  --version              show the version and stop\n"
         "\n"
         "NAME.EXT is run at start-up, by the extension of its file name: a .MNU file\n"
         "as a menu, a .CMD or .BAT file as a batch file; any other file is opened as\n"
         "the image. Without it the title screen is shown; type HELP at the prompt for\n"
         "the commands.\n"
         "\n"
         "Without a display (no DISPLAY or WAYLAND_DISPLAY) the program runs headless.\n"
         "Exit status: 0 normal end, 1 memory still held at the end, 2 fatal stop\n"
         "(Ctrl-C, exhausted memory) or a bad option, 3 a run stopped by --strict, a\n"
         "start-up file that could not be opened or a screenshot that could not be\n"
         "written.\n";
}

std::string_view version_text() {
  return "VANTIX 7.7\n"
         "The Image Display Program, for Linux\n";
}

}  // namespace vx
