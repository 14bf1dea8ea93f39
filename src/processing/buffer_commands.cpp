#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "command/keywords.h"
#include "command/program.h"
#include "display/refresh_buffer.h"
#include "processing/level_merge.h"
#include "processing/processing_commands.h"

namespace vx {

namespace {

// A word of the command line and where it starts.
struct Word {
  std::string_view text;
  std::size_t at = 0;
};

// The words of the line, split at blanks and "=" as the keyword getters split them.
std::vector<Word> words_of(std::string_view line) {
  std::vector<Word> words;
  std::size_t pos = 0;
  while ((pos = line.find_first_not_of(" =", pos)) != std::string_view::npos) {
    std::size_t end = std::min(line.find_first_of(" =", pos), line.size());
    words.push_back({line.substr(pos, end - pos), pos});
    pos = end;
  }
  return words;
}

// The word after the keyword's value (the keyword itself when index 0 is the
// command word), empty when there is none.
std::string_view word_after_value(const std::vector<Word>& words, std::size_t keyword) {
  return keyword + 2 < words.size() ? words[keyword + 2].text : std::string_view();
}

std::size_t word_index_at(const std::vector<Word>& words, std::size_t at) {
  for (std::size_t i = 0; i < words.size(); ++i)
    if (words[i].at == at) return i;
  return words.size();
}

// The displayed area of the last DISPLAY, WINDOW or ROTATE, as far as it is on the screen.
ImageWindow displayed_area(const Program& p) {
  return p.view.area.clipped_to(p.device.lines(), p.device.samples());
}

bool names_screen(std::string_view word) { return word.starts_with("SCR"); }

// What COPY and MERGE read or write: a buffer, the whole screen or the
// displayed area.
struct Place {
  enum class Kind { kNone, kDisplayed, kScreen, kBuffer };
  Kind kind = Kind::kNone;
  std::optional<BufferIndex> buffer;
  float scale = 0.0f;  // the number written after the word that named it

  static Place of_word(std::string_view word) {
    if (std::optional<BufferIndex> index = BufferIndex::named(word)) return {Kind::kBuffer, index};
    if (names_screen(word)) return {Kind::kScreen, std::nullopt};
    return {};
  }
  [[nodiscard]] bool is_buffer() const { return kind == Kind::kBuffer; }
  friend bool operator==(const Place& a, const Place& b) {
    return a.kind == b.kind && a.buffer == b.buffer;
  }
};

// A missing or non-numeric scale counts as 0.
float scale_of(std::string_view word) {
  std::string text(word);
  char* end = nullptr;
  float scale = std::strtof(text.c_str(), &end);
  return end == text.c_str() ? 0.0f : scale;
}

// Where the place's lines lie in its buffer or on the screen; found once for
// all the lines a command reads.
ImageWindow extent_of(const Program& p, const Place& place) {
  switch (place.kind) {
    case Place::Kind::kBuffer: {
      const ImageBuffer& buffer = p.buffers.at(*place.buffer);
      return ImageWindow::whole(buffer.lines, buffer.samples);
    }
    case Place::Kind::kScreen:
      return ImageWindow::whole(p.device.lines(), p.device.samples());
    case Place::Kind::kDisplayed:
      return displayed_area(p);
    case Place::Kind::kNone:
      break;
  }
  return {};
}

void show_error(Program& p, const std::string& text) {
  p.messages.print_on(MessageLine::kTop, text);
}

// Shows "Buffer X is empty" when the place is an empty buffer.
bool empty_buffer_reported(Program& p, const Place& place) {
  if (!place.is_buffer() || !p.buffers.is_empty(*place.buffer)) return false;
  show_error(p, std::string("Buffer ") + place.buffer->letter() + " is empty");
  return true;
}

// Frees the buffer and makes it anew, in its file when the line has FIL.
bool create_or_report(Program& p, BufferIndex index, const ImageWindow& size, bool in_file) {
  bool made =
      in_file ? p.buffers.create_in_file(index, size.samples, size.lines, p.state.buffer_directory)
              : p.buffers.create(index, size.samples, size.lines);
  if (!made) show_error(p, "Not enough memory");
  return made;
}

// Messages drawn over the bottom text area do not belong in what is read
// from the screen.
void restore_text_area(Program& p) {
  if (!p.refresh.active()) return;
  restore_from_refresh(p.device, p.refresh,
                       p.device.lines() - 2 * p.device.text_sizes().normal - 15);
}

// A place to read and where its lines lie.
struct Source {
  Place place;
  ImageWindow extent;

  Source(const Program& p, const Place& of) : place(of), extent(extent_of(p, of)) {}
};

// Line y of a source as the screen shows it now (the refresh copy is not
// read), from its first sample; levels beyond the source stay 0.
void read_source_line(const Program& p, const Source& source, std::int32_t y,
                      std::span<std::uint8_t> levels) {
  std::fill(levels.begin(), levels.end(), 0);
  const ImageWindow& extent = source.extent;
  if (y > extent.lines) return;
  std::span<std::uint8_t> run =
      levels.first(std::min(levels.size(), static_cast<std::size_t>(extent.samples)));
  switch (source.place.kind) {
    case Place::Kind::kBuffer:
      (void)p.buffers.read_line(*source.place.buffer, y, 1, run);
      break;
    case Place::Kind::kScreen:
    case Place::Kind::kDisplayed:
      p.device.read_run(run, extent.first_line + y - 1, extent.first_sample);
      break;
    case Place::Kind::kNone:
      break;
  }
}

void copy_lines(Program& p, const Source& source, BufferIndex destination) {
  const ImageWindow& extent = source.extent;
  std::vector<std::uint8_t> levels(static_cast<std::size_t>(extent.samples));
  for (std::int32_t y = 1; y <= extent.lines; ++y) {
    if (source.place.kind == Place::Kind::kDisplayed) {
      read_screen_run(p.device, p.refresh, levels, extent.first_line + y - 1, extent.first_sample);
    } else {
      read_source_line(p, source, y, levels);
    }
    (void)p.buffers.write_line(destination, y, 1, levels);
  }
}

struct CopyRequest {
  Place source{Place::Kind::kDisplayed, std::nullopt};
  std::optional<BufferIndex> destination;
};

CopyRequest copy_request(std::string_view line, const std::vector<Word>& words) {
  CopyRequest request;
  request.destination = BufferIndex::named(get_text(line, "TO", "").value);
  const std::string_view first = words.size() > 1 ? words[1].text : std::string_view();
  const std::string_view second = word_after_value(words, 0);
  if (names_screen(first)) {
    request.source = {Place::Kind::kScreen, std::nullopt};
    if (!request.destination) request.destination = BufferIndex::named(second);
  } else if (std::optional<BufferIndex> letter = BufferIndex::named(first)) {
    if (request.destination) {
      request.source = {Place::Kind::kBuffer, letter};
    } else if (std::optional<BufferIndex> to = BufferIndex::named(second)) {
      request.source = {Place::Kind::kBuffer, letter};
      request.destination = to;
    } else {
      request.destination = letter;
    }
  }
  return request;
}

struct MergeRequest {
  Place first;
  Place second{Place::Kind::kDisplayed, std::nullopt};
  std::optional<BufferIndex> destination;
};

MergeRequest merge_request(std::string_view line, const std::vector<Word>& words) {
  MergeRequest request;
  request.destination = BufferIndex::named(get_text(line, "TO", "").value);
  const std::string with = get_text(line, "WIT", "").value;
  if (BufferIndex::named(with)) request.first = {Place::Kind::kDisplayed, std::nullopt};
  if (Place named = Place::of_word(with); named.kind != Place::Kind::kNone) {
    request.second = named;
    const std::size_t at = word_index_at(words, keyword_position(line, "WIT"));
    request.second.scale = scale_of(word_after_value(words, at));
  }
  if (Place named = Place::of_word(words.size() > 1 ? words[1].text : std::string_view());
      named.kind != Place::Kind::kNone) {
    request.first = named;
    request.first.scale = scale_of(word_after_value(words, 0));
  }
  return request;
}

bool is_screen_and_displayed(const Place& a, const Place& b) {
  return (a.kind == Place::Kind::kScreen && b.kind == Place::Kind::kDisplayed) ||
         (a.kind == Place::Kind::kDisplayed && b.kind == Place::Kind::kScreen);
}

bool is_destination(const Place& source, std::optional<BufferIndex> destination) {
  return destination && source.is_buffer() && *source.buffer == *destination;
}

// Checks in the order the user is told of them; true when one was reported.
bool merge_refused(Program& p, const MergeRequest& r) {
  if (r.first == r.second || is_screen_and_displayed(r.first, r.second)) {
    show_error(p, "Sources can't be the same");
    return true;
  }
  if (r.first.kind == Place::Kind::kNone) {
    show_error(p, "Source not specified");
    return true;
  }
  if (empty_buffer_reported(p, r.first) || empty_buffer_reported(p, r.second)) return true;
  // Made anew before the sources are read, such a source would give only zeros.
  if (is_destination(r.first, r.destination) || is_destination(r.second, r.destination)) {
    show_error(p, "Source and destination can't be the same");
    return true;
  }
  return false;
}

// The merged lines go to the destination buffer, or to the screen when there is none.
void merge_lines(Program& p, const Source& first, const Source& second, const ImageWindow& size,
                 std::optional<BufferIndex> destination) {
  const LevelMerge levels(merge_weights(first.place.scale, second.place.scale), p.device.colours());
  const auto samples = static_cast<std::size_t>(size.samples);
  std::vector<std::uint8_t> first_levels(samples);
  std::vector<std::uint8_t> second_levels(samples);
  std::vector<std::uint8_t> out(samples);
  for (std::int32_t y = 1; y <= size.lines; ++y) {
    read_source_line(p, first, y, first_levels);
    read_source_line(p, second, y, second_levels);
    levels.merge(first_levels, second_levels, out);
    if (destination) {
      (void)p.buffers.write_line(*destination, y, 1, out);
    } else {
      write_screen_run(p.device, p.refresh, out, y, 1);
    }
  }
}

// The command line with a blank added, so a letter at its very end is
// followed by one; nullopt, after the message, when the command word has no
// value.
std::optional<std::string> line_or_report(Program& p, std::string_view command_key) {
  std::string line = p.command_line + " ";
  if (get_text(line, command_key, "").has_value()) return line;
  show_error(p, "Incomplete command");
  return std::nullopt;
}

}  // namespace

// COPY buffer [FILE] | COPY buffer buffer [FILE] | COPY source TO buffer [FILE] |
// COPY SCREEN buffer [FILE]
void copy_command(Program& p) {
  const std::optional<std::string> read = line_or_report(p, "COP");
  if (!read) return;
  const std::string& line = *read;
  const std::vector<Word> words = words_of(line);
  const CopyRequest request = copy_request(line, words);
  if (!request.destination) {
    show_error(p, "Illegal destination");
    return;
  }
  if (is_destination(request.source, request.destination)) {
    show_error(p, "Source and destination can't be the same");
    return;
  }
  if (empty_buffer_reported(p, request.source)) return;
  const Source source(p, request.source);
  if (source.extent.empty()) {
    show_error(p, "No image displayed");
    return;
  }
  if (!create_or_report(p, *request.destination, source.extent, keyword_present(line, "FIL")))
    return;
  if (request.source.kind == Place::Kind::kScreen) restore_text_area(p);
  copy_lines(p, source, *request.destination);
}

// MERGE buffer | MERGE source1 [scale1] WITH source2 [scale2] [TO buffer] [FILE]
void merge_command(Program& p) {
  const std::optional<std::string> read = line_or_report(p, "MER");
  if (!read) return;
  const std::string& line = *read;
  const std::vector<Word> words = words_of(line);
  const MergeRequest request = merge_request(line, words);
  if (merge_refused(p, request)) return;
  const Source first(p, request.first);
  const Source second(p, request.second);
  const ImageWindow size =
      ImageWindow::whole(std::max(first.extent.lines, second.extent.lines),
                         std::max(first.extent.samples, second.extent.samples));
  if (request.destination &&
      !create_or_report(p, *request.destination, size, keyword_present(line, "FIL")))
    return;
  if (request.first.kind == Place::Kind::kScreen || request.second.kind == Place::Kind::kScreen)
    restore_text_area(p);
  merge_lines(p, first, second, size, request.destination);
}

}  // namespace vx
