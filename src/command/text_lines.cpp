/*
 * Opens text files and reads them in pieces of limited length, turning control bytes other than
 * tab and carriage return into blanks. A line over the limit is either cut or handed out piece by
 * piece, with line_end marking the piece that finishes it. The label tests and the label skipping
 * build on these pieces.
 */
#include "command/text_lines.h"

#include <cstring>

#include "platform/ascii_case.h"
#include "platform/control_byte.h"
#include "platform/paths.h"

namespace vx {

namespace {

// Binary bytes would reach the command line, the screen or the terminal.
char readable(int c) {
  if (c == '\t' || c == '\r') return static_cast<char>(c);
  const auto byte = static_cast<char>(c);
  return is_control_byte(byte) ? ' ' : byte;
}

}  // namespace

OwnedFile open_text(std::string_view dos_name, const char* mode) {
  const std::string path = resolve_path(dos_name);
  // A device or a pipe could give lines without end, or block the open.
  const bool reading = std::strchr(mode, 'r') != nullptr;
  // A refused name gives the same empty file as a failed open, so callers need one test.
  if (reading ? !is_ordinary_file(path) : !is_output_target(path)) return OwnedFile{};
  return OwnedFile(std::fopen(path.c_str(), mode));
}

std::optional<TextLine> read_text_line(std::FILE* file, std::size_t max_chars, bool discard_rest) {
  TextLine line;
  int c = 0;
  bool got_any = false;
  // The length is tested before a byte is taken, so none is lost at the limit. With a limit of 80,
  // a line of 80 characters comes back without line_end, and its newline follows as an empty
  // piece.
  while (line.text.size() < max_chars && (c = std::fgetc(file)) != EOF) {
    got_any = true;
    if (c == '\n') {
      line.line_end = true;
      return line;
    }
    line.text.push_back(readable(c));
  }
  // Only the end of the file with nothing read gives no line; a last line lacking its newline is
  // still returned.
  if (!got_any) return std::nullopt;
  if (discard_rest && line.text.size() >= max_chars) {
    while ((c = std::fgetc(file)) != EOF && c != '\n') {
    }
    line.line_end = c == '\n';
  }
  return line;
}

bool starts_keyword_label(std::string_view text) {
  return starts_with_ignoring_case(text, "CCSD") || starts_with_ignoring_case(text, "KWEN");
}

bool is_label_end_line(const TextLine& line) {
  if (!starts_with_ignoring_case(line.text, "END")) return false;
  std::size_t length = line.text.size() + (line.line_end ? 1 : 0);
  // The newline counts in the length: "END" with CR and LF makes 5 and passes, "END_OBJECT" does
  // not. A longer line passes if a blank or tab follows END.
  return length <= 5 || (line.text.size() > 3 && (line.text[3] == ' ' || line.text[3] == '\t'));
}

void skip_keyword_label(std::FILE* file, std::size_t max_chars) {
  while (auto line = read_text_line(file, max_chars, true))
    if (is_label_end_line(*line)) return;
}

std::string printable(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) out.push_back(c == '\r' ? ' ' : readable(static_cast<unsigned char>(c)));
  return out;
}

std::string without_carriage_return(std::string text) {
  if (!text.empty() && text.back() == '\r') text.pop_back();
  return text;
}

}  // namespace vx
