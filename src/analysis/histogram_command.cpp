#include "analysis/histogram_command.h"

#include <array>
#include <cstdio>
#include <functional>
#include <optional>

#include "analysis/histogram_chart.h"
#include "analysis/histogram_counts.h"
#include "analysis/histogram_window.h"
#include "analysis/plot_frame.h"
#include "analysis/stored_histogram.h"
#include "command/keywords.h"
#include "command/named_buffer.h"
#include "command/program.h"
#include "imagefile/image_units.h"
#include "platform/key_press.h"
#include "processing/image_source.h"

namespace vx {

namespace {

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
    r.window = displayed_window(p.view.shown, p.view.screen, source,
                                {p.device.lines(), p.device.samples()});
    return r;
  }
  ImageWindow asked;
  asked.subsample = get_long(line, "SUB", 1).value;
  asked.lines = get_long(line, "NL", source.lines).value;
  asked.samples = get_long(line, "NS", source.samples).value;
  asked.first_line = get_long(line, "SL", 1).value;
  asked.first_sample = get_long(line, "SS", 1).value;
  r.window = requested_window(asked, source);
  r.orrin = last_word_flag(line, kOrrinHistogram.keyword);
  r.zelmar = last_word_flag(line, kZelmarHistogram.keyword);
  return r;
}

// The working memory of a count, with the stop text for its sample size.
WorkingMemory count_memory(Program& p, std::int32_t sample_bits) {
  const char* no_memory = sample_bits >= 16  ? "Not enough memory for intbuf 16.\n"
                          : sample_bits == 8 ? "Not enough memory for intbuf 8.\n"
                                             : "Not enough memory for intbuf 4.\n";
  return {&p.allocator, "VANTIX", no_memory};
}

SampleRun counted_run(const CountWindow& w, std::int32_t j) {
  return {w.line_of(j), w.first_sample, w.samples_counted, w.subsample};
}

// Hands the counted samples of every counted line to count, piece by piece;
// false when a key or a read error (shown) stopped it.
template <typename T>
bool count_window(Program& p, ImageSource& source, const CountWindow& w,
                  const std::function<void(std::span<const T>)>& count) {
  if (w.empty()) return true;
  // A header may declare lines longer than its file: nothing is reserved for
  // them, the read's message is shown at once.
  std::string message = source.past_end_of_file(counted_run(w, 0));
  for (std::int32_t j = 0; j < w.lines_counted && message.empty(); ++j) {
    if (j > 0 && key_stops_command(p.host)) return false;
    message = source.read_in_pieces(counted_run(w, j), count);
  }
  if (message.empty()) return true;
  show_error(p, message);
  return false;
}

bool count_levels_of(Program& p, ImageSource& source, const CountWindow& w,
                     HistogramCounts& counts) {
  return count_window<std::uint8_t>(p, source, w, [&](std::span<const std::uint8_t> levels) {
    count_levels(levels, 1, static_cast<std::int32_t>(levels.size()), counts);
  });
}

// Samples of 16 bits and of fewer than 8, counted as the numbers the file
// holds (unsigned 16-bit samples stay positive).
bool count_values_of(Program& p, ImageSource& source, const CountWindow& w, const BinScale& scale,
                     HistogramCounts& counts) {
  return count_window<std::int32_t>(p, source, w, [&](std::span<const std::int32_t> values) {
    count_values(values, 1, static_cast<std::int32_t>(values.size()), scale, counts);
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

// A buffer is counted as levels, never from a stored histogram.
void eight_bit_histogram(Program& p, ImageSource& source, const HistogramRequest& r,
                         HistogramCounts& counts) {
  StoredHistogramChoice choice{r.orrin, r.zelmar, p.units.descriptor.histogram_offset};
  std::int64_t offset =
      source.is_buffer()
          ? 0
          : stored_histogram_offset(r.window, {source.lines(), source.samples()}, choice);
  if (offset > 0) {
    p.units.descriptor.histogram_offset =
        offset;  // later whole-image histograms and AUTOSET read it too
    std::string message = read_stored_counts(p, offset, counts);
    if (!message.empty()) return show_error(p, message);
  } else if (!count_levels_of(p, source, r.window, counts)) {
    return;
  }
  if (!p.batch.abort_request) draw_histogram_chart(p.device, counts, 0, 255, r.colour_bars);
}

void sixteen_bit_histogram(Program& p, ImageSource& source, const HistogramRequest& r,
                           HistogramCounts& counts) {
  BinScale scale = bin_scale(p.view.dn_low, p.view.dn_high);
  if (!count_values_of(p, source, r.window, scale, counts)) return;
  if (!p.batch.abort_request)
    draw_histogram_chart(p.device, counts, scale.low, bin_scale_top(scale), r.colour_bars);
}

// Reals over the real limits; the chart's axis shows the real values at its ticks.
void real_histogram(Program& p, ImageSource& source, const HistogramRequest& r,
                    HistogramCounts& counts) {
  RealBinScale scale{p.view.real_low, p.view.real_high};
  if (!count_window<double>(p, source, r.window, [&](std::span<const double> values) {
        count_reals(values, 1, static_cast<std::int32_t>(values.size()), scale, counts);
      }))
    return;
  if (!p.batch.abort_request)
    draw_real_histogram_chart(p.device, counts, scale.low, scale.high, r.colour_bars);
}

void small_sample_histogram(Program& p, ImageSource& source, const HistogramRequest& r,
                            HistogramCounts& counts) {
  BinScale levels = bin_scale(0, 255);
  if (!count_values_of(p, source, r.window, levels, counts)) return;
  draw_histogram_chart(p.device, std::span(counts).first(kSmallSampleBins), 0, kSmallSampleBins - 1,
                       r.colour_bars);
}

}  // namespace

void histogram_command(Program& p) {
  if (!p.units.image_open)
    return show_error(p, "Use the 'FILE fname' command to select image first");
  const UnitDescriptor& image = p.units.unit[0];
  if (image.sample_bits == 32 && !image.real_samples)
    return show_error(p, "No histogram for 32 bits per pixel");
  clear_chart_text_area(p.device);

  std::optional<BufferIndex> buffer = named_buffer(p.command_line);
  if (buffer && p.buffers.is_empty(*buffer)) {
    char text[32];
    std::snprintf(text, sizeof text, "Buffer %c is empty", buffer->letter());
    return show_error(p, text);
  }
  ImageSource source = buffer ? ImageSource::of_buffer(p.buffers, *buffer, count_memory(p, 8))
                              : ImageSource::of_image(p.units, count_memory(p, image.sample_bits));
  HistogramRequest request = read_request(p, {source.lines(), source.samples()});
  HistogramCounts counts{};
  if (source.real_samples()) {
    real_histogram(p, source, request, counts);
  } else if (source.sample_bits() == 16) {
    sixteen_bit_histogram(p, source, request, counts);
  } else if (source.sample_bits() == 8) {
    eight_bit_histogram(p, source, request, counts);
  } else {
    small_sample_histogram(p, source, request, counts);
  }
}

}  // namespace vx
