/*
 * Turns one typed command into a batch file of display lines and runs it. The request is read from
 * the command line first, then a BrowseFile collects lines, either from the filled buffers or from
 * a search of the directories that the masks name. The finished text is written to the working
 * file, which was opened at the start and passes to the batch reader only once the writing has
 * succeeded. Problems found on the way end the command with a message.
 */
#include "browse/browse_command.h"

#include <array>
#include <cstdio>
#include <set>
#include <sstream>

#include "browse/browse_file.h"
#include "browse/browse_search.h"
#include "command/batch_commands.h"
#include "command/keywords.h"
#include "command/program.h"
#include "command/set_command.h"
#include "command/text_lines.h"
#include "imagefile/file_menu.h"
#include "platform/paths.h"

namespace vx {

namespace {

// The browse file's lines come back through the command loop, so both limits have to stay equal.
static_assert(kBrowseLineMax == kCommandLineMax);

constexpr std::size_t kMaskMax = 79;
// A list word may name a whole path, as the selection file does.
constexpr std::size_t kListWordMax = kBrowseLineMax;

// Keywords that, standing right after BROWSE, mean that no mask was given.
constexpr std::array<std::string_view, 12> kNotMasks{"SIZ", "SUB", "LO",  "DNLO", "HI",  "DNHI",
                                                     "NOL", "ALL", "PAU", "SEL",  "FIL", "AUT"};

struct Request {
  BrowseSettings settings;
  std::string mask;
  bool all = false;
  bool select = false;
  bool buffers = false;
  std::string list_file;
};

Request read_request(Program& p) {
  const std::string& line = p.command_line;
  Request r;
  BrowseSettings& s = r.settings;
  // Without SIZE a cell is as wide as the screen, which gives one picture per row.
  s.cell_size = get_integer(line, "SIZ", static_cast<std::int16_t>(p.device.samples())).value;
  s.subsample = get_integer(line, "SUB", 1).value;
  s.labels = !keyword_present(line, "NOL");
  r.mask = get_typed_text(line, p.typed_line, "BRO", "*.*").value;
  r.all = keyword_present(line, "ALL");
  r.select = keyword_present(line, "SEL");
  r.buffers = keyword_present(line, "BUFFERS");
  Keyword<std::string> list = get_typed_text(line, p.typed_line, "FIL", "");
  if (list.has_value()) r.list_file = list.value;
  // Tests present() rather than has_value() below: a bare PAUSE counts too, and its value 0 means
  // to wait for a key.
  Keyword<std::int16_t> pause = get_integer(line, "PAU", 0);
  if (pause.present()) s.pause_seconds = pause.value;
  const Keyword<std::int64_t> low = get_dn_limit(line, "LO", "DNL", p.view.dn_low);
  const Keyword<std::int64_t> high = get_dn_limit(line, "HI", "DNH", p.view.dn_high);
  // One typed limit is enough; the other then keeps the view's current value, so the written set
  // line carries both.
  s.dn_given = low.has_value() || high.has_value();
  s.dn_low = low.value;
  s.dn_high = high.value;
  Keyword<std::int16_t> autoset = get_integer(line, "AUT", 5);
  if (autoset.present()) s.auto_percent = autoset.value;
  // With no mask typed, the word after BROWSE is an option: BROWSE SIZE 200 would otherwise search
  // for files called SIZE.
  for (std::string_view key : kNotMasks)
    if (starts_with_ignoring_case(r.mask, key)) r.mask = "*.*";
  return r;
}

// The part of a mask after its directory.
std::string_view pattern_of(std::string_view mask) {
  // C:\IMG\*.DAT gives *.DAT; a mask without a separator is returned whole.
  const std::size_t cut = mask.find_last_of("\\:/");
  return cut == std::string_view::npos ? mask : mask.substr(cut + 1);
}

// The masks of a list file: its blank-separated words, each once; a line
// that names an existing file as a whole is one name, blanks and all.
std::vector<std::string> list_words(std::FILE* file) {
  std::vector<std::string> words;
  std::set<std::string> seen;
  auto take = [&](std::string word) {
    if (!word.empty() && seen.insert(word).second) words.push_back(std::move(word));
  };
  while (std::optional<TextLine> read = read_text_line(file, 4096, false)) {
    std::string line = without_carriage_return(std::move(read->text));
    const std::size_t first = line.find_first_not_of(" \t");
    if (first == std::string::npos) continue;
    const std::string whole = line.substr(first, line.find_last_not_of(" \t") + 1 - first);
    // Only a line with inner blanks needs this test; a single word comes out the same from the
    // split below.
    if (whole.find_first_of(" \t") != std::string::npos && is_ordinary_file(resolve_path(whole))) {
      take(whole);
      continue;
    }
    std::istringstream split(line);
    for (std::string word; split >> word;) take(std::move(word));
  }
  return words;
}

void hand_to_batch(Program& p, OwnedFile file, const std::string& text) {
  // The flush belongs to the test, since buffered output may fail only when it is written out.
  const bool written = std::fwrite(text.data(), 1, text.size(), file.get()) == text.size() &&
                       std::fflush(file.get()) == 0;
  if (!written) {
    p.messages.print_on(MessageLine::kTop, "File can not be opened. Use SET BROWSE filename");
    return;
  }
  // The batch reader takes over this same open file, so it has to start from the first line again.
  std::rewind(file.get());
  p.replace_command_line("BATCH " + p.state.browse_working_file.name());
  p.device.erase(0);
  p.messages.forget_widths();
  run_batch_file(p, std::move(file));
}

void write_buffers(Program& p, BrowseFile& browse) {
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    std::optional<BufferIndex> index = BufferIndex::named(std::string_view(&letter, 1));
    if (index && !p.buffers.is_empty(*index)) browse.add_buffer(letter);
  }
}

// Searches the directory each mask names; false when one cannot be entered.
bool search_masks(Program& p, const std::vector<std::string>& masks, BrowseSearch& search) {
  for (const std::string& mask : masks) {
    if (mask.size() > kListWordMax || !change_to_path(mask)) {
      p.messages.print_on(MessageLine::kTop, "Bad Pathname, Try Again");
      return false;
    }
    // Searches the directory just entered, so the mask's own path is dropped and only its pattern
    // passed on.
    search.search(current_directory(), pattern_of(mask));
  }
  return true;
}

}  // namespace

void browse_command(Program& p) {
  // Locked from here until its batch level ends, as DISPLAY SOURCE's file is.
  OwnedFile file = p.state.browse_working_file.open(p.state.browse_file, "w+");
  if (!file) {
    p.messages.print_on(MessageLine::kTop, "File can not be opened. Use SET BROWSE filename");
    return;
  }
  Request request = read_request(p);
  if (request.settings.dn_given) {
    p.view.dn_low = request.settings.dn_low;
    p.view.dn_high = request.settings.dn_high;
  }
  p.device.erase(0);
  p.messages.forget_widths();
  p.messages.print_notice("Please Wait, Building Browse File......");
  BrowseFile browse(request.settings,
                    {p.device.lines(), p.device.samples(), p.device.text_sizes().normal});
  // BUFFERS ends the command here, so a mask, a list or SELECT typed with it has no effect.
  if (request.buffers) {
    write_buffers(p, browse);
    hand_to_batch(p, std::move(file), browse.text());
    return;
  }
  if (request.select) browse.add_select_line();
  std::vector<std::string> masks{request.mask};
  if (!request.list_file.empty()) {
    OwnedFile list = open_text(request.list_file, "r");
    if (!list) {
      p.messages.print_on(MessageLine::kTop, "File can not be opened.");
      return;
    }
    masks = list_words(list.get());
  } else if (request.mask.size() > kMaskMax) {
    // Applies to a typed mask alone; list words are held to the longer limit in search_masks.
    p.messages.print_on(MessageLine::kTop, "Bad Pathname, Try Again");
    return;
  }
  BrowseSearch search(browse, p.messages, request.all);
  if (!search_masks(p, masks, search)) return;
  // Counts pictures, not lines: a SELECT line alone does not make a file worth running.
  if (browse.count() == 0) {
    p.messages.print_on(MessageLine::kTop, "No files found for browse file specification.");
    return;
  }
  hand_to_batch(p, std::move(file), browse.text());
}

}  // namespace vx
