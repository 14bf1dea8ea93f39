#include "analysis/histogram_command.h"

#include <array>
#include <cstdio>

#include "analysis/histogram_chart.h"
#include "analysis/histogram_counts.h"
#include "analysis/histogram_window.h"
#include "analysis/stored_histogram.h"
#include "command/keywords.h"
#include "command/program.h"
#include "imagefile/image_units.h"
#include "platform/key_press.h"

namespace vx {

namespace {

// The text area under the chart, cleared before anything is counted.
constexpr int kClearedLines = 46;
constexpr std::int32_t kSmallSampleBins = 16;

struct HistogramRequest {
  CountWindow window;
  bool orrin = false;
  bool zelmar = false;
  bool colour_bars = false;
};

void show_error(Program& p, std::string_view text) { p.messages.print_on(MessageLine::kTop, text); }

// A flag keyword counts only as the line's last word: followed by another
// word it has taken that word as its value.
bool last_word_flag(const std::string& line, std::string_view key) {
  return scan_keyword(line, key).status == KeywordStatus::kNoValue;
}

HistogramRequest read_request(Program& p, Extent source) {
  const std::string& line = p.command_line;
  HistogramRequest r;
  r.colour_bars = keyword_present(line, "COL");
  // CEN: the part the last display showed; the window keywords, ORR and ZEL are not read.
  if (keyword_present(line, "CEN")) {
    const DisplayState& v = p.view;
    ShownWindow shown{v.start_line, v.start_sample, v.lines_shown, v.samples_shown,
                      v.subsample,  v.zoom,         v.screen_line, v.screen_sample};
    r.window = displayed_window(shown, source, {p.device.lines(), p.device.samples()});
    return r;
  }
  CountRequest asked;
  asked.step = get_long(line, "SUB", 1).value;
  asked.lines = get_long(line, "NL", source.lines).value;
  asked.samples = get_long(line, "NS", source.samples).value;
  asked.first_line = get_long(line, "SL", 1).value;
  asked.first_sample = get_long(line, "SS", 1).value;
  r.window = requested_window(asked, source);
  r.orrin = last_word_flag(line, kOrrinHistogram.keyword);
  r.zelmar = last_word_flag(line, kZelmarHistogram.keyword);
  return r;
}

// Calls count_line for every counted image line; false when a key or a read
// error (shown) stopped it.
template <typename CountLine>
bool count_window_lines(Program& p, const CountWindow& w, CountLine count_line) {
  for (std::int32_t j = 0; j < w.lines_counted; ++j) {
    if (j > 0 && key_stops_command(p.host)) return false;
    std::string message = count_line(w.line_of(j));
    if (!message.empty()) {
      show_error(p, message);
      return false;
    }
  }
  return true;
}

// A header may declare lines longer than its file: nothing is reserved for
// them, the read's message is shown at once.
bool first_line_in_file(Program& p, const CountWindow& w) {
  std::string beyond = run_past_end_of_file(p.units, 0, w.line_of(0), w.first_sample, w.samples);
  if (beyond.empty()) return true;
  show_error(p, beyond);
  return false;
}

// A line of the window is read in pieces of at most this many samples, so a
// label that claims absurdly wide lines costs no more than a piece of memory.
constexpr std::int64_t kPieceSamples = 65536;

struct Piece {
  std::int32_t first_sample = 1;
  std::int32_t samples = 0;  // read
  std::int32_t counted = 0;  // of them, step apart from the first
};

std::int64_t counted_per_piece(const CountWindow& w) {
  return std::max<std::int64_t>(kPieceSamples / std::max(w.step, 1), 1);
}

// Samples of the longest piece.
std::size_t piece_samples(const CountWindow& w) {
  std::int64_t longest = (counted_per_piece(w) - 1) * std::max(w.step, 1) + 1;
  return static_cast<std::size_t>(std::min<std::int64_t>(longest, w.samples));
}

// Calls count_piece for the pieces of one line in order; the first message stops it.
template <typename CountPiece>
std::string count_in_pieces(const CountWindow& w, CountPiece count_piece) {
  const std::int64_t step = std::max(w.step, 1);
  const std::int64_t per = counted_per_piece(w);
  for (std::int64_t k = 0; k < w.samples_counted; k += per) {
    const std::int64_t n = std::min<std::int64_t>(per, w.samples_counted - k);
    Piece piece{static_cast<std::int32_t>(w.first_sample + k * step),
                static_cast<std::int32_t>((n - 1) * step + 1), static_cast<std::int32_t>(n)};
    std::string message = count_piece(piece);
    if (!message.empty()) return message;
  }
  return {};
}

bool count_levels_of_image(Program& p, const CountWindow& w, HistogramCounts& counts) {
  if (w.empty()) return true;
  if (!first_line_in_file(p, w)) return false;
  const std::size_t samples = piece_samples(w);
  Block bytes = take_block_or_stop(p.allocator, samples, "VANTIX", __LINE__,
                                   "Not enough memory for intbuf 8.\n");
  std::span<std::uint8_t> run(bytes.data(), samples);
  return count_window_lines(p, w, [&](std::int32_t line) {
    return count_in_pieces(w, [&](const Piece& piece) {
      auto part = run.first(static_cast<std::size_t>(piece.samples));
      std::string message = read_samples(p.units, 0, line, piece.first_sample, piece.samples, part);
      if (message.empty()) count_levels(part, w.step, piece.counted, counts);
      return message;
    });
  });
}

// Samples of 16 bits and of fewer than 8, read as the numbers the file holds
// (unsigned 16-bit samples stay positive).
bool count_values_of_image(Program& p, const CountWindow& w, const BinScale& scale,
                           const char* no_memory, HistogramCounts& counts) {
  if (w.empty()) return true;
  if (!first_line_in_file(p, w)) return false;
  const std::size_t samples = piece_samples(w);
  Block block = take_block_or_stop(p.allocator, samples * sizeof(std::int32_t), "VANTIX", __LINE__,
                                   no_memory);
  std::span<std::int32_t> values(static_cast<std::int32_t*>(static_cast<void*>(block.data())),
                                 samples);
  return count_window_lines(p, w, [&](std::int32_t line) {
    return count_in_pieces(w, [&](const Piece& piece) {
      auto part = values.first(static_cast<std::size_t>(piece.samples));
      std::string message =
          read_line_values(p.units, 0, line, piece.first_sample, piece.samples, part);
      if (message.empty()) count_values(part, w.step, piece.counted, scale, counts);
      return message;
    });
  });
}

// The counts at offset of the image's data; what lies past the end of the
// file reads as zeros, as a short read would leave it.
std::string read_stored_counts(Program& p, std::int64_t offset, HistogramCounts& counts) {
  StoredHistogramBytes bytes{};
  StoredHistogramRead got = read_stored_histogram(p.units, 0, offset, bytes);
  if (got.message.empty()) decode_stored_histogram(std::span(bytes).first(got.bytes), counts);
  return got.message;
}

void eight_bit_histogram(Program& p, const HistogramRequest& r, Extent image,
                         HistogramCounts& counts) {
  StoredHistogramChoice choice{r.orrin, r.zelmar, p.units.descriptor.histogram_offset};
  std::int64_t offset = stored_histogram_offset(r.window, image, choice);
  if (offset > 0) {
    p.units.descriptor.histogram_offset =
        offset;  // later whole-image histograms and AUTOSET read it too
    std::string message = read_stored_counts(p, offset, counts);
    if (!message.empty()) return show_error(p, message);
  } else if (!count_levels_of_image(p, r.window, counts)) {
    return;
  }
  if (!p.batch.abort_request) draw_histogram_chart(p.device, counts, 0, 255, r.colour_bars);
}

void sixteen_bit_histogram(Program& p, const HistogramRequest& r, HistogramCounts& counts) {
  BinScale scale = bin_scale(p.view.dn_low, p.view.dn_high);
  if (!count_values_of_image(p, r.window, scale, "Not enough memory for intbuf 16.\n", counts))
    return;
  if (!p.batch.abort_request)
    draw_histogram_chart(p.device, counts, scale.low, bin_scale_top(scale), r.colour_bars);
}

void small_sample_histogram(Program& p, const HistogramRequest& r, HistogramCounts& counts) {
  BinScale levels = bin_scale(0, 255);
  if (!count_values_of_image(p, r.window, levels, "Not enough memory for intbuf 4.\n", counts))
    return;
  draw_histogram_chart(p.device, std::span(counts).first(kSmallSampleBins), 0, kSmallSampleBins - 1,
                       r.colour_bars);
}

// The word after the command word when it is one letter A to Z, else 0.
char buffer_letter(const std::string& line) {
  std::string word = get_text(line, "HIS", " ").value;
  return word.size() == 1 && word[0] >= 'A' && word[0] <= 'Z' ? word[0] : 0;
}

}  // namespace

void histogram_command(Program& p) {
  if (!p.units.image_open)
    return show_error(p, "Use the 'FILE fname' command to select image first");
  const UnitDescriptor& image = p.units.unit[0];
  if (image.sample_bits == 32) return show_error(p, "No histogram for 32 bits per pixel");
  p.device.fill_rectangle(p.device.lines() - kClearedLines + 1, 1, kClearedLines,
                          p.device.samples(), 0);

  if (char letter = buffer_letter(p.command_line); letter != 0) {
    // No buffer holds a picture yet: every one of them is empty.
    char text[32];
    std::snprintf(text, sizeof text, "Buffer %c is empty", letter);
    return show_error(p, text);
  }

  Extent extent{image.lines, image.samples};
  HistogramRequest request = read_request(p, extent);
  HistogramCounts counts{};
  if (image.sample_bits == 16) {
    sixteen_bit_histogram(p, request, counts);
  } else if (image.sample_bits == 8) {
    eight_bit_histogram(p, request, extent, counts);
  } else {
    small_sample_histogram(p, request, counts);
  }
}

}  // namespace vx
