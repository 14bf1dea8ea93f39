/*
 * Lets the user pick a file from a numbered, paged menu of the current directory. Each turn of the
 * loop in select_file lists the directory afresh, shows one page and acts on the answer. Moving to
 * another directory or drive changes the process's own current directory, which is then read back
 * as the path to list, so a move outlasts the menu. change_to_path makes the same kind of move
 * from a typed path, without the menu.
 */
#include "imagefile/file_menu.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <vector>

#include "platform/ascii_case.h"
#include "platform/control_byte.h"
#include "platform/paths.h"
#include "support/menu_input.h"

namespace vx {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kMaskCharsMax = 29;

// The name is stored without a terminating zero, so it has to be read by its size, through text().
struct MenuEntry {
  Block name;
  bool directory = false;
  [[nodiscard]] std::string_view text() const {
    return {reinterpret_cast<const char*>(name.data()), name.size()};
  }
};

MenuEntry make_entry(Allocator& allocator, std::string_view name, bool directory) {
  const char* no_memory =
      directory ? "Not enough memory for filesel.\n" : "Not enough memory for filesel2.\n";
  MenuEntry entry{take_block_or_stop(allocator, name.size(), "FILEUTIL", __LINE__, no_memory),
                  directory};
  std::copy(name.begin(), name.end(), entry.name.data());
  return entry;
}

bool name_before(const MenuEntry& a, const MenuEntry& b) {
  return name_before_ignoring_case(a.text(), b.text());
}

void report_directory_error(const char* what, const std::error_code& error) {
  std::fprintf(stderr, "%s: %s\n", what, error.message().c_str());
}

// On failure the path comes back empty. It then equals its own root path, so list_directory adds
// no "." or ".." and finds nothing, and select_file ends with its failure screen.
fs::path read_current_path(const char* failure) {
  std::error_code error;
  fs::path path = fs::current_path(error);
  if (error) report_directory_error(failure, error);
  return path;
}

// Directories ("." and ".." first), then the files that match the mask.
// Empty, with the message shown, when the directory holds too many.
std::optional<std::vector<MenuEntry>> list_directory(FileMenuScreen& screen, Allocator& allocator,
                                                     const fs::path& path, std::string_view mask) {
  std::vector<MenuEntry> directories;
  std::vector<MenuEntry> files;
  // A root has no parent to offer, so only there can the list come out empty.
  if (path != path.root_path()) {
    directories.push_back(make_entry(allocator, ".", true));
    directories.push_back(make_entry(allocator, "..", true));
  }
  std::error_code error;
  // An error ends the loop without discarding what was listed; below a root, "." and ".." remain
  // as a way out of an unreadable directory.
  for (fs::directory_iterator it(path, error), end; !error && it != end; it.increment(error)) {
    std::string name = it->path().filename().string();
    // An entry whose kind cannot be told, such as a dangling link, answers false to both questions
    // and is left out.
    std::error_code kind_error;
    bool directory = it->is_directory(kind_error);
    if (directory) {
      directories.push_back(make_entry(allocator, name, true));
    } else if (it->is_regular_file(kind_error) && mask_matches(mask, name)) {
      files.push_back(make_entry(allocator, name, false));
    }
    // Tested per entry, "." and ".." included, so a huge directory is abandoned early rather than
    // read to its end.
    if (directories.size() + files.size() > kFileMenuEntriesMax) {
      screen.show_error("Too many files in directory.");
      return std::nullopt;
    }
  }
  // Must use the same condition as the insertion above: the sort skips the two dot entries to keep
  // them as numbers 1 and 2.
  auto first_listed = directories.begin() + (path != path.root_path() ? 2 : 0);
  std::sort(first_listed, directories.end(), name_before);
  std::sort(files.begin(), files.end(), name_before);
  for (MenuEntry& file : files) directories.push_back(std::move(file));
  return directories;
}

std::string entry_label(int number, const MenuEntry& entry) {
  char text[300];
  std::string name(entry.text());
  // Names may hold any byte but the slash; control bytes are not for the screen.
  std::replace_if(name.begin(), name.end(), is_control_byte, '?');
  if (entry.directory) {
    if (name == ".") name = "ROOT";
    if (name == "..") name = "PARENT";
    // Both formats fill 18 columns for short names (3 + 2 + 10 + 3 here, 3 + 2 + 13 for files), so
    // the three entries of a row line up.
    std::snprintf(text, sizeof text, "%3d) %-10s<d>", number, name.c_str());
  } else {
    std::snprintf(text, sizeof text, "%3d) %-13s", number, name.c_str());
  }
  return text;
}

std::string show_page(FileMenuScreen& screen, const fs::path& path,
                      const std::vector<MenuEntry>& entries, const MenuPage& page) {
  screen.clear();
  screen.write_line("Current Path: " + path.string() +
                    " #files: " + std::to_string(entries.size()));
  std::string row;
  int in_row = 0;
  for (int k = page.first; k <= page.last; ++k) {
    row += entry_label(k, entries[static_cast<std::size_t>(k - 1)]);
    if (++in_row == 3) {
      screen.write_line(row);
      row.clear();
      in_row = 0;
    }
  }
  if (in_row > 0) screen.write_line(row);
  if (screen.spacer_line()) screen.write_line(" ");
  screen.write_line("<#>, M(ask), D(rive), P(rev), N(ext), Q(uit)");
  return screen.ask("OPTION>> ");
}

// The root of the current drive, else the file system's root.
fs::path drive_root(const fs::path& path) {
  std::string root = current_drive_directory();
  return root.empty() ? path.root_path() : fs::path(root);
}

// A failed change is not reported here: the caller reads the current path back and lists the old
// directory again.
void enter_directory(const fs::path& path, const MenuEntry& entry, bool first_entry) {
  fs::path target = (first_entry && entry.text() == ".") ? drive_root(path) : path / entry.text();
  std::error_code error;
  fs::current_path(target, error);
}

}  // namespace

// Gives the full path of the chosen file, or nothing when the user quits or the directory cannot
// be offered. A new mask is written to the caller's string and stays there after the return.
std::optional<std::string> select_file(FileMenuScreen& screen, Allocator& allocator,
                                       std::string& mask) {
  fs::path path = read_current_path("Unable to register default directory");
  // Three entries go on a row, and five rows are kept back: 24 rows give 19 * 3 = 57 entries. A
  // screen of five rows or fewer still gets one entry a page.
  const int per_page = std::max(1, (screen.text_rows() - 5) * 3);
  MenuPage page;
  bool relisted = true;
  for (;;) {
    auto entries = list_directory(screen, allocator, path, mask);
    if (!entries) return std::nullopt;
    const int count = static_cast<int>(entries->size());
    if (count == 0) {
      screen.clear();
      screen.write_line("?? SYSTEM FAILURE ??");
      screen.write_line("Press any key to return to Vantix");
      screen.wait_key();
      return std::nullopt;
    }
    // Only a new directory, drive or mask goes back to the opening page; a mistyped answer keeps
    // the page.
    if (relisted) page = MenuPage::opening(per_page, count);
    relisted = false;
    // The directory may have changed since the page was chosen.
    page.first = std::min(page.first, count);
    // With a page of 58 to 114 and only 40 entries left, both ends become 40, so one entry still
    // shows.
    page.last = std::min(page.last, count);
    std::string answer = show_page(screen, path, *entries, page);
    char first = answer.empty() ? ' ' : answer.front();
    if (first == 'Q' || first == 'q') {
      screen.clear();
      return std::nullopt;
    }
    if (first >= '0' && first <= '9') {
      int n = leading_number(answer);
      // Any number in the list is accepted, even one on another page.
      if (n < 1 || n > count) continue;
      const MenuEntry& entry = (*entries)[static_cast<std::size_t>(n - 1)];
      if (!entry.directory) {
        std::string chosen = (path / entry.text()).string();
        screen.clear();
        return chosen;
      }
      enter_directory(path, entry, n == 1);
      path = read_current_path("Directory lookup failure");
      relisted = true;
    } else if (first == 'M' || first == 'm') {
      mask = screen.ask("Please enter new mask").substr(0, kMaskCharsMax);
      relisted = true;
    } else if (first == 'D' || first == 'd') {
      std::string drive = screen.ask("Please enter letter of desired drive (ex. A)");
      // The cast matters: isalpha is undefined for a negative char.
      if (!drive.empty() && std::isalpha(static_cast<unsigned char>(drive.front())) != 0) {
        (void)select_drive(upper_ascii(drive.front()));
        path = read_current_path("Directory lookup failure");
        relisted = true;
      }
    } else if (first == 'N' || first == 'n') {
      page.next(per_page, count);
    } else if (first == 'P' || first == 'p') {
      page.previous(per_page, count);
    }
  }
}

// For "C:\DATA\IMG.LBL" drive C is selected, the last separator is at 7, and the change is to
// "C:\DATA". The file name itself is never checked.
bool change_to_path(std::string_view dos_path) {
  std::size_t drive_part = 0;
  if (dos_path.size() >= 2 && dos_path[1] == ':') {
    (void)select_drive(upper_ascii(dos_path[0]));
    drive_part = 2;
  }
  std::size_t last = dos_path.find_last_of("\\/");
  if (last == std::string_view::npos || last <= drive_part) return true;
  return change_directory(dos_path.substr(0, last));
}

}  // namespace vx
