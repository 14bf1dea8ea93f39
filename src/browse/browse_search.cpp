/*
 * Walks a directory, or a whole tree with ALL, and writes the matching regular files to the browse
 * file, grouped under the name of their directory. search() keeps a stack of directories still to
 * visit; search_one() lists one of them, hands its files to file_ and gives its subdirectories
 * back for the stack. seen_ holds the device and inode pairs met in the current search. The drive
 * roots are looked up when the object is built, so a drive mapped later is not noticed by it.
 */
#include "browse/browse_search.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/ascii_case.h"
#include "platform/control_byte.h"
#include "platform/paths.h"

namespace vx {

namespace {

struct DirCloser {
  // unique_ptr calls its deleter only for a non-null pointer, so a failed opendir() never reaches
  // closedir().
  void operator()(DIR* dir) const { ::closedir(dir); }
};

std::string joined(const std::string& directory, const std::string& name) {
  return directory.ends_with('/') ? directory + name : directory + "/" + name;
}

struct Listing {
  std::vector<std::string> files;
  std::vector<std::string> directories;
};

Listing list(const std::string& directory, std::string_view pattern, bool with_directories) {
  Listing listing;
  // A name as it stands (as a selection file holds them) needs no listing.
  const std::string exact(pattern);
  // With ALL the shortcut is passed over, since subdirectories are found only by reading the
  // directory. A name that is no ordinary file falls through to the scan.
  if (!with_directories && exact.find_first_of("*?") == std::string::npos &&
      is_ordinary_file(joined(directory, exact))) {
    listing.files.push_back(exact);
    return listing;
  }
  std::unique_ptr<DIR, DirCloser> dir(::opendir(directory.c_str()));
  // A directory that can't be opened counts as empty, so it does not end a search over the tree.
  if (!dir) return listing;
  while (const dirent* entry = ::readdir(dir.get())) {
    std::string name = entry->d_name;
    struct stat info {};
    // stat() follows links: a link to a file is listed, a link to a directory can be descended
    // into, and a dangling link fails here and is skipped.
    if (name == "." || name == ".." || ::stat(joined(directory, name).c_str(), &info) != 0)
      continue;
    if (S_ISREG(info.st_mode) && mask_matches(pattern, name)) listing.files.push_back(name);
    // The dot test holds for directories only; a dot file is still listed when the mask matches
    // it.
    if (with_directories && S_ISDIR(info.st_mode) && !name.starts_with('.'))
      listing.directories.push_back(name);
  }
  std::sort(listing.files.begin(), listing.files.end(), name_before_ignoring_case);
  std::sort(listing.directories.begin(), listing.directories.end(), name_before_ignoring_case);
  return listing;
}

}  // namespace

std::vector<DriveRoot> drive_roots() {
  std::vector<DriveRoot> roots;
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    const std::string mapped = drive_directory(letter);
    if (mapped.empty()) continue;
    std::string root = real_path(mapped);
    if (!root.empty()) roots.push_back({letter, std::move(root)});
  }
  return roots;
}

std::string browse_directory_name(const std::vector<DriveRoot>& roots,
                                  const std::string& linux_directory) {
  const DriveRoot* best = nullptr;
  for (const DriveRoot& drive : roots) {
    // The longest root that contains the directory wins. With C at /data and D at /data/img,
    // /data/img/x becomes D:\x, not C:\img\x. Between equal roots the earlier letter stays.
    if (best != nullptr && drive.root.size() <= best->root.size()) continue;
    if (lies_in(drive.root, linux_directory)) best = &drive;
  }
  if (best == nullptr) return linux_directory;
  std::string rest = linux_directory.substr(best->root.size());
  // A root of "/" takes the leading slash with it, and the root directory itself leaves nothing;
  // both need the slash put back, the latter giving "C:\".
  if (!rest.starts_with('/')) rest.insert(rest.begin(), '/');
  std::replace(rest.begin(), rest.end(), '/', '\\');
  return std::string(1, best->letter) + ":" + rest;
}

void BrowseSearch::search(const std::string& linux_directory, std::string_view pattern) {
  // Depth first, each directory's own files before those below it; links
  // that lead back into the tree are not followed again.
  seen_.clear();
  std::vector<std::string> pending{linux_directory};
  while (!pending.empty()) {
    const std::string directory = std::move(pending.back());
    pending.pop_back();
    std::vector<std::string> below;
    search_one(directory, pattern, below);
    // Pushed in reverse because the stack is popped from the back: for A and B, A comes off first
    // and its whole subtree is done before B.
    pending.insert(pending.end(), below.rbegin(), below.rend());
  }
}

void BrowseSearch::search_one(const std::string& linux_directory, std::string_view pattern,
                              std::vector<std::string>& below) {
  struct stat info {};
  if (::stat(linux_directory.c_str(), &info) != 0) return;
  if (!seen_
           .insert({static_cast<unsigned long long>(info.st_dev),
                    static_cast<unsigned long long>(info.st_ino)})
           .second)
    return;
  Listing listing = list(linux_directory, pattern, all_);
  for (const std::string& name : listing.directories)
    below.push_back(joined(linux_directory, name));
  // The subdirectories are already in below, so a directory without matches still has its tree
  // searched and gets no heading in the browse file.
  if (listing.files.empty()) return;
  const std::string shown = browse_directory_name(drive_roots_, linux_directory);
  // Only the message is cut to 79 characters; the browse file gets the full name.
  messages_.print_on(MessageLine::kSecondToLast, shown.substr(0, 79));
  file_.add_directory_line(shown);
  for (const std::string& name : listing.files) {
    if (file_.add_file(shown, name)) continue;
    std::string printable = name;
    std::replace_if(printable.begin(), printable.end(), is_control_byte, '?');
    messages_.print_on(MessageLine::kTop,
                       "Name can not be put in browse file, skipped: " + printable.substr(0, 40));
  }
}

}  // namespace vx
