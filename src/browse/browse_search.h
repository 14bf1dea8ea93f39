#pragma once
// Finds the pictures of a browse: the files of a directory that match the
// pattern, in name order, and with ALL those of every directory below it.
// A directory reached twice (through links) is searched once.

#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "browse/browse_file.h"
#include "display/message_output.h"

namespace vx {

// A mapped drive and the directory it stands for, as the system resolves it.
struct DriveRoot {
  char letter = 0;
  std::string root;
};

// The drives mapped now, looked up once for a whole search.
[[nodiscard]] std::vector<DriveRoot> drive_roots();

// The directory as the browse file names it: "C:\DATA" when it lies on one
// of the drives, else the Linux path.
[[nodiscard]] std::string browse_directory_name(const std::vector<DriveRoot>& roots,
                                                const std::string& linux_directory);

class BrowseSearch {
 public:
  BrowseSearch(BrowseFile& file, MessageOutput& messages, bool all)
      : file_(file), messages_(messages), all_(all), drive_roots_(drive_roots()) {}

  // Searches the directory (and below it with ALL) for the pattern.
  void search(const std::string& linux_directory, std::string_view pattern);

 private:
  void search_one(const std::string& linux_directory, std::string_view pattern,
                  std::vector<std::string>& below);

  BrowseFile& file_;
  MessageOutput& messages_;
  bool all_ = false;
  std::vector<DriveRoot> drive_roots_;
  std::set<std::pair<unsigned long long, unsigned long long>> seen_;
};

}  // namespace vx
