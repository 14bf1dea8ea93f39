/*
 * Reads a file of names into a numbered table, shows it page by page and turns the chosen entry
 * into a command line. The command is not run here: the new line replaces the current one, and
 * line_ready tells that it is waiting. Leaving with Q prepares no line.
 */
#include "command/menu_command.h"

#include <algorithm>
#include <vector>

#include "command/keywords.h"
#include "command/text_lines.h"
#include "support/menu_input.h"

namespace vx {

namespace {

constexpr std::size_t kEntryCharsMax = 79;
constexpr std::size_t kEntriesMax = 49;
constexpr int kOptionColumn = 90;

// Entry copies live in tagged blocks for as long as the menu is up.
class MenuEntries {
 public:
  explicit MenuEntries(Allocator& allocator) : allocator_(allocator) {}
  void add(std::string_view text) {
    // The extra byte holds a closing zero, so even an empty text takes a block; at() leaves that
    // byte out of its view.
    Block block = take_block_or_stop(allocator_, text.size() + 1, "VANTIX", __LINE__,
                                     "Not enough memory for fileopt.\n");
    std::copy(text.begin(), text.end(), block.data());
    block.data()[text.size()] = 0;
    blocks_.push_back(std::move(block));
  }
  [[nodiscard]] int count() const { return static_cast<int>(blocks_.size()); }
  // k counts from 1.
  [[nodiscard]] std::string_view at(int k) const {
    // The caller must keep k within 1 to count(), as nothing is checked here. The view points into
    // the block and is good only while the entries live.
    const Block& block = blocks_[static_cast<std::size_t>(k - 1)];
    return {reinterpret_cast<const char*>(block.data()), block.size() - 1};
  }

 private:
  Allocator& allocator_;
  std::vector<Block> blocks_;
};

// Entries after any keyword label; lines past the table's size are ignored.
void read_entries(std::FILE* file, MenuEntries& entries) {
  while (auto line = read_text_line(file, kEntryCharsMax, true)) {
    if (starts_keyword_label(line->text)) {
      skip_keyword_label(file, kEntryCharsMax);
      continue;
    }
    // An empty line is an entry as well and takes up a number.
    if (static_cast<std::size_t>(entries.count()) < kEntriesMax)
      entries.add(without_carriage_return(std::move(line->text)));
  }
}

std::string show_menu(Program& p, const MenuEntries& entries, const MenuPage& page) {
  p.device.erase(0);
  p.messages.forget_widths();
  p.messages.set_position(p.device.text_sizes().normal + 5, 10);
  p.messages.print("Menu Selection");
  // Entries count from 1, so a page starting lower is still listed from 1; if last is below that,
  // nothing is listed.
  for (int k = std::max(page.first, 1); k <= page.last; ++k)
    p.messages.print(std::to_string(k) + ") " + std::string(entries.at(k)));
  p.messages.print("Choose: <#>, N(ext page), P(revious page), Q(uit)");
  p.messages.print_at_position("Option>> ");
  p.messages.set_position(p.messages.line(), kOptionColumn);
  return p.messages.read_line(kEntryCharsMax);
}

bool ends_with_no_case(std::string_view text, std::string_view ending) {
  // The length test must come first: for a text shorter than the ending the subtraction would wrap
  // round and substr would throw.
  return text.size() >= ending.size() &&
         to_upper_ascii(text.substr(text.size() - ending.size())) == to_upper_ascii(ending);
}

std::string command_for(std::string_view entry) {
  // The ending picks the command and the entry keeps its case: "Moon.PAL" gives "PAL LOAD
  // Moon.PAL", while "moon.img" falls through to "FILE moon.img".
  if (ends_with_no_case(entry, ".pal")) return "PAL LOAD " + std::string(entry);
  if (ends_with_no_case(entry, ".cmd")) return "BATCH " + std::string(entry);
  return "FILE " + std::string(entry);
}

// Runs the menu until a choice or Q; true when a command line was prepared.
bool run_menu(Program& p, const MenuEntries& entries) {
  // One entry for every 20 screen lines: 480 lines give pages of 24.
  const int page_length = p.device.lines() / 20;
  const int count = entries.count();
  MenuPage page = MenuPage::opening(page_length, count);
  for (;;) {
    std::string reply = show_menu(p, entries, page);
    // Only the first character decides. An empty reply counts as a blank, which matches no branch,
    // so the same page is shown again.
    char first = reply.empty() ? ' ' : reply.front();
    if (first == 'Q' || first == 'q') return false;
    if (first == 'N' || first == 'n') {
      page.next(page_length, count);
    } else if (first == 'P' || first == 'p') {
      page.previous(page_length, count);
    } else if (first >= '0' && first <= '9') {
      int k = leading_number(reply);
      // The number is held against the whole table, not the page on show, so an entry of another
      // page can be picked too.
      if (k >= 1 && k <= count) {
        p.replace_command_line(command_for(entries.at(k)));
        return true;
      }
      p.messages.print("Invalid input!!!!");
    }
  }
}

}  // namespace

// MENU [file]
void menu_command(Program& p) {
  Keyword<std::string> name =
      get_typed_text(p.command_line, p.typed_line, "MEN", p.menus.menu_file);
  OwnedFile file = open_text(name.value, "r");
  if (!file) {
    p.messages.print_on(MessageLine::kTop, "File not found.");
    return;
  }
  // Stored only after the file has opened: a mistyped name leaves the former menu file as the
  // default.
  p.menus.menu_file = name.value;
  MenuEntries entries(p.allocator);
  read_entries(file.get(), entries);
  file.reset();
  p.menus.line_ready = run_menu(p, entries);
  p.device.erase(0);
  p.messages.forget_widths();
}

}  // namespace vx
