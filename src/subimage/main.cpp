/*
 * Turns the command line into one of four endings: a usage error with status 2, help or version
 * text, a run from a request, or the console dialogue.
 */
#include <iostream>
#include <string_view>
#include <vector>

#include "platform/signal_cleanup.h"
#include "subimage/arguments.h"
#include "subimage/subimage.h"

int main(int argc, char** argv) {
  std::vector<std::string_view> words(argv + 1, argv + argc);
  vx::SubimageArguments arguments;
  std::string failure = vx::parse_subimage_arguments(words, arguments);
  if (!failure.empty()) {
    std::cerr << "subimage: " << failure << '\n' << vx::subimage_usage();
    return 2;
  }
  // Help wins when both are set.
  if (arguments.help || arguments.version) {
    std::cout << (arguments.help ? vx::subimage_help() : vx::subimage_version());
    return 0;
  }
  // Ctrl-C too: a run cut short leaves no part of its output behind.
  vx::remove_marked_files_on_signals(true);
  // Messages of a run without questions go to the error stream, while the dialogue talks on
  // standard output.
  if (arguments.request) return vx::run_subimage(*arguments.request, std::cin, std::cerr);
  return vx::run_subimage(std::cin, std::cout);
}
