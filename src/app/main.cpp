/*
 * Turns the argument words into options, then either reports a bad option with status 2, prints
 * the help or version text, or runs the program and returns its status.
 */
#include <cstdio>
#include <string_view>
#include <vector>

#include "app/options.h"
#include "app/run.h"

int main(int argc, char** argv) {
  std::vector<std::string_view> words(argv + 1, argv + argc);
  vx::Options options;
  std::string failure = vx::parse_options(words, options);
  if (!failure.empty()) {
    std::fprintf(stderr, "vantix: %s\n%s", failure.c_str(), vx::usage_line().data());
    return 2;
  }
  if (options.help || options.version) {
    std::string_view text = options.help ? vx::help_text() : vx::version_text();
    std::fwrite(text.data(), 1, text.size(), stdout);
    return 0;
  }
  return vx::run_vantix(options);
}
