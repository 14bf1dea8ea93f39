#include "command/batch_commands.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>

#include "command/keywords.h"
#include "command/text_lines.h"
#include "platform/paths.h"

namespace vx {

namespace {

constexpr std::size_t kLabelLineMax = 79;
constexpr int kDelayMs = 500;
constexpr int kSelectErrorLine = 14;

// Whether an open batch level reads the file at this path.
bool read_by_batch(const BatchState& batch, const std::string& linux_path) {
  struct stat named {};
  if (::stat(linux_path.c_str(), &named) != 0) return false;
  return std::any_of(batch.stack.begin(), batch.stack.end(), [&](const OwnedFile& level) {
    struct stat read {};
    return ::fstat(::fileno(level.get()), &read) == 0 && read.st_dev == named.st_dev &&
           read.st_ino == named.st_ino;
  });
}

// A labelled file starts after its END line; any other file at its first line.
void skip_label_if_any(std::FILE* file) {
  auto first = read_text_line(file, kLabelLineMax, true);
  if (first && starts_keyword_label(first->text)) {
    skip_keyword_label(file, kLabelLineMax);
    return;
  }
  std::rewind(file);
}

void end_innermost_level(Program& p) {
  p.batch.stack.pop_back();
  p.batch.select_file.reset();
  p.batch.abort_request = false;
}

// A ";" starts a remark, except inside a quoted name ("...") or a quoted
// text (from the first apostrophe to the last, as TEXT reads it), so that
// names holding one can be run. At the start of the line the whole line is one.
std::size_t remark_start(const std::string& text) {
  const std::size_t first_apostrophe = text.find('\'');
  const std::size_t last_apostrophe = text.rfind('\'');
  bool in_quotes = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '"') in_quotes = !in_quotes;
    const bool in_text =
        first_apostrophe != std::string::npos && i > first_apostrophe && i < last_apostrophe;
    if (text[i] == ';' && !in_quotes && !in_text) return i;
  }
  return std::string::npos;
}

bool cut_at_remark(std::string& text) {
  std::size_t at = remark_start(text);
  if (at == std::string::npos) return false;
  text.resize(at);
  return at == 0;
}

bool begins_with_word(const std::string& text, std::string_view word) {
  return to_upper_ascii(text.substr(0, word.size())) == word;
}

void open_select_file(Program& p) {
  // Locked while it is open: another run at the same time writes a file of its own.
  p.batch.select_file = p.batch.select_working_file.open(p.state.select_file_name, "w");
  if (p.batch.select_file) return;
  p.messages.set_position(kSelectErrorLine, 1);
  p.messages.print("Error in opening Select file");
  p.messages.note_error("Error in opening Select file");
}

void pause_batch(Program& p, const std::string& text) {
  Keyword<std::int16_t> seconds = get_integer(to_upper_ascii(text), "PAU", 0);
  if (seconds.has_value()) {
    p.host.wait_ms(std::max(0, static_cast<int>(seconds.value)) * 1000);
    return;
  }
  p.messages.print_notice("Pausing - Type any key to continue...");
  p.messages.wait_for_page_key();
}

// One level more than the limit ends the whole batch run; whether it did.
bool stopped_too_deep(Program& p) {
  if (p.batch.stack.size() < kBatchLevelsMax) return false;
  // A file that runs itself would otherwise multiply its levels without end.
  p.batch.stack.clear();
  p.batch.select_file.reset();
  p.batch.abort_request = false;
  p.messages.print_on(MessageLine::kTop,
                      "Batch files nested more than 10 deep, batch run stopped.");
  return true;
}

void push_level(Program& p, OwnedFile file) {
  skip_label_if_any(file.get());
  p.batch.stack.push_back(std::move(file));
}

}  // namespace

// BATCH [file]
void batch_command(Program& p) {
  std::string name = get_typed_text(p.command_line, p.typed_line, "BAT", "BATCH.CMD").value;
  if (stopped_too_deep(p)) return;
  OwnedFile file = open_text(name, "r");
  if (!file) {
    p.messages.print_on(MessageLine::kTop, "File not found.");
    return;
  }
  push_level(p, std::move(file));
}

void run_batch_file(Program& p, OwnedFile file) {
  if (!stopped_too_deep(p)) push_level(p, std::move(file));
}

BatchLine read_batch_line(Program& p) {
  std::optional<TextLine> read;
  if (!p.batch.abort_request)
    read = read_text_line(p.batch.stack.back().get(), kCommandLineMax, true);
  BatchLine line{"DONE", false};
  if (read) {
    line.text = without_carriage_return(std::move(read->text));
    line.comment = cut_at_remark(line.text);
    if (begins_with_word(line.text, "SEL")) open_select_file(p);
    if (begins_with_word(line.text, "PAU")) pause_batch(p, line.text);
  } else {
    end_innermost_level(p);
  }
  if (p.batch.prompt) p.messages.print_on(MessageLine::kBottom, line.text);
  if (p.batch.delay) p.host.wait_ms(kDelayMs);
  return line;
}

// LOG ON | OPEN [file] | OFF | CLOSE
void log_command(Program& p) {
  const std::string& line = p.command_line;
  if (keyword_present(line, "CLO") || keyword_present(line, "OFF")) {
    if (p.batch.log_on()) std::fflush(p.batch.log.get());
    p.batch.log.reset();
    return;
  }
  std::string name = "VANTIX.LOG";
  if (!keyword_present(line, "ON")) {
    Keyword<std::string> open = get_typed_text(line, p.typed_line, "OPE", "VANTIX.LOG");
    if (!open.present()) return;
    name = open.value;
  }
  // A log replayed with BATCH begins by opening itself again: the new log is
  // a new file, and the batch level reads on in the one it opened.
  const std::string path = resolve_path(name);
  if (read_by_batch(p.batch, path)) std::remove(path.c_str());
  OwnedFile file = open_text(name, "w");
  if (!file) {
    p.messages.print_on(MessageLine::kTop, "Couldn't open log file");
    return;
  }
  p.batch.log = std::move(file);
  p.batch.log_name = name;
}

}  // namespace vx
