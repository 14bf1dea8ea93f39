/*
 * Keeps the picture as one byte a pixel in memory, together with the palette in force, and hands
 * both to the host as a Frame. Choosing a type and setting the graphics mode fix the size, the
 * number of colours and the default palette, and they clear the pixels. After that, single pixels,
 * dots, runs and rectangles are clipped to the screen, and written levels are masked to the
 * colours of the mode. Until a mode has been set the screen has no size, so writes have no effect.
 */
#include "display/device.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace vx {

namespace {

constexpr std::array<std::uint8_t, 16 * 3> kSpectrum{
    32,  32, 32,  96,  32, 32,  160, 32,  32, 224, 32,  32, 224, 96,  32,  224,
    160, 32, 224, 224, 32, 160, 224, 32,  32, 224, 32,  32, 224, 160, 32,  160,
    160, 32, 160, 224, 32, 32,  224, 160, 32, 224, 224, 32, 224, 224, 224, 224};

Rgb grey(int value) {
  auto v = static_cast<std::uint8_t>(value);
  return {v, v, v};
}

// Only the entries the mode defines are written; the rest keep what they held.
void write_mode_default(DefaultPalette kind, PaletteColours& palette) {
  switch (kind) {
    case DefaultPalette::kBlackWhite:
      palette[0] = grey(0);
      palette[1] = grey(255);
      break;
    case DefaultPalette::kGrey16:
      // The factor 17 spreads 16 greys over the full range: 15 * 17 = 255.
      for (int i = 0; i < 16; ++i) palette[static_cast<std::size_t>(i)] = grey(17 * i);
      break;
    case DefaultPalette::kGrey256:
      for (int i = 0; i < 256; ++i) palette[static_cast<std::size_t>(i)] = grey(i);
      break;
    case DefaultPalette::kSpectrum16:
      for (std::size_t i = 0; i < 16; ++i)
        palette[i] = {kSpectrum[3 * i], kSpectrum[3 * i + 1], kSpectrum[3 * i + 2]};
      break;
  }
}

// The environment picks the type; code 0 is left for the adapter query.
int code_from_environment() {
  // VANTIX wins over the other variables even when its keyword is unknown: -1 becomes 0, which
  // set_graphics_mode replaces with the detected type.
  if (const char* name = std::getenv("VANTIX")) return std::max(display_type_code(name), 0);
  if (std::getenv("orchid") != nullptr) return 6;
  if (std::getenv("ega480") != nullptr) return 11;
  if (std::getenv("vga") != nullptr) return 3;
  return 0;
}

// Every mode is available on this platform: the query picks the richest.
constexpr int kDetectedType = 18;

}  // namespace

Device::Device(Host* host) : host_(host) {}

void Device::choose_display_type() {
  type_ = code_from_environment();
  set_graphics_mode();
}

// Also used to come back from text mode: each call with a valid type clears the pixels and loads
// the default palette, so a caller who wants to keep either must save it first. A type outside the
// table leaves size, pixels and palette as they were.
void Device::set_graphics_mode() {
  if (type_ == 0) type_ = kDetectedType;
  if (type_ >= 0 && type_ < kDisplayTypeCount) {
    const DisplayType& row = display_type(type_);
    samples_ = row.samples;
    lines_ = row.lines;
    colours_ = row.colours;
    gun_steps_ = row.gun_steps;
    pixels_.assign(static_cast<std::size_t>(samples_) * static_cast<std::size_t>(lines_), 0);
    graphics_active_ = true;
    if (host_ != nullptr) host_->set_graphics(true);
    write_mode_default(row.palette, mode_default_);
    // Needs colours_ from the new row, since it sets how many entries are copied.
    load_palette(mode_default_);
  }
  text_sizes_ = text_sizes_for(lines_);
}

// Only the mode flag and the host change; pixels and palette stay until the next
// set_graphics_mode.
void Device::return_to_text_mode() {
  graphics_active_ = false;
  if (host_ != nullptr) host_->set_graphics(false);
}

void Device::load_palette(const PaletteColours& palette) {
  // Entries beyond the mode's colours keep their earlier values.
  std::copy_n(palette.begin(), colours_, in_force_.begin());
}

bool Device::on_screen(int line, int sample) const {
  return line >= 1 && line <= lines_ && sample >= 1 && sample <= samples_;
}

std::size_t Device::index(int line, int sample) const {
  return static_cast<std::size_t>(line - 1) * static_cast<std::size_t>(samples_) +
         static_cast<std::size_t>(sample - 1);
}

// The planar and two-colour boards keep only the bits their levels have.
std::uint8_t Device::stored(std::uint8_t level) const {
  // The mask works because the number of colours is taken to be a power of two: with 16 colours
  // level 20 is stored as 4.
  return static_cast<std::uint8_t>(level & (colours_ - 1));
}

void Device::write_pixel(int line, int sample, std::uint8_t level) {
  if (on_screen(line, sample)) pixels_[index(line, sample)] = stored(level);
}

void Device::write_dots(std::span<const int> lines, std::span<const int> samples,
                        std::span<const int> levels) {
  // Locals: the stores into the pixels would otherwise reload every member.
  // One unsigned comparison a coordinate: lines and samples from 1 on.
  const auto screen_lines = static_cast<unsigned>(lines_);
  const auto screen_samples = static_cast<unsigned>(samples_);
  const int mask = colours_ - 1;
  std::uint8_t* pixels = pixels_.data();
  // The shortest span sets the count, so a short one cannot be read past its end.
  const std::size_t count = std::min({lines.size(), samples.size(), levels.size()});
  for (std::size_t i = 0; i < count; ++i) {
    // A coordinate of 0 or less wraps to a huge unsigned number, so the single comparison below
    // rejects it along with those past the far edge.
    const unsigned line = static_cast<unsigned>(lines[i]) - 1u;
    const unsigned sample = static_cast<unsigned>(samples[i]) - 1u;
    if (line >= screen_lines || sample >= screen_samples) continue;
    pixels[std::size_t{line} * screen_samples + sample] =
        static_cast<std::uint8_t>(levels[i] & mask);
  }
}

std::uint8_t Device::read_pixel(int line, int sample) const {
  return on_screen(line, sample) ? pixels_[index(line, sample)] : std::uint8_t{0};
}

// Computed in long long, so a run far off the screen cannot overflow. Ten levels from sample -4 on
// cover -4 to 5: the first 5 are skipped and 5 remain, from sample 1. A run wholly outside gives a
// count of 0, which callers treat as nothing to do.
Device::Span Device::clip(int line, int first_sample, std::size_t count) const {
  if (line < 1 || line > lines_ || count == 0) return {};
  long long first = first_sample;
  long long last = first + static_cast<long long>(count) - 1;
  long long from = std::max(first, 1LL);
  long long to = std::min(last, static_cast<long long>(samples_));
  if (from > to) return {};
  return {index(line, static_cast<int>(from)), static_cast<std::size_t>(from - first),
          static_cast<std::size_t>(to - from + 1)};
}

void Device::write_run(std::span<const std::uint8_t> levels, int line, int first_sample) {
  Span span = clip(line, first_sample, levels.size());
  for (std::size_t i = 0; i < span.count; ++i)
    pixels_[span.screen + i] = stored(levels[span.skipped + i]);
}

void Device::read_run(std::span<std::uint8_t> levels, int line, int first_sample) const {
  // Clearing first gives 0 for the parts of the run that lie off the screen.
  std::fill(levels.begin(), levels.end(), std::uint8_t{0});
  Span span = clip(line, first_sample, levels.size());
  std::copy_n(pixels_.begin() + static_cast<std::ptrdiff_t>(span.screen), span.count,
              levels.begin() + static_cast<std::ptrdiff_t>(span.skipped));
}

void Device::erase(std::uint8_t level) { std::fill(pixels_.begin(), pixels_.end(), stored(level)); }

void Device::fill_rectangle(int first_line, int first_sample, int lines, int samples,
                            std::uint8_t level) {
  if (lines <= 0 || samples <= 0) return;
  // Lines are clipped here and samples by clip; a rectangle wholly above or below the screen
  // leaves from greater than to, and the loop does not run.
  long long from = std::max(static_cast<long long>(first_line), 1LL);
  long long to =
      std::min(static_cast<long long>(first_line) + lines - 1, static_cast<long long>(lines_));
  for (long long line = from; line <= to; ++line) {
    Span span = clip(static_cast<int>(line), first_sample, static_cast<std::size_t>(samples));
    std::fill_n(pixels_.begin() + static_cast<std::ptrdiff_t>(span.screen), span.count,
                stored(level));
  }
}

void Device::draw_box(int line1, int sample1, int line2, int sample2, std::uint8_t level,
                      bool closed) {
  // An open box has just the two sides that meet at (line2, sample1); closed adds the other two.
  draw_line(line2, sample2, line2, sample1, level);
  draw_line(line2, sample1, line1, sample1, level);
  if (!closed) return;
  draw_line(line1, sample1, line1, sample2, level);
  draw_line(line1, sample2, line2, sample2, level);
}

// The frame points to the palette in this device, so it must not outlive the device.
Frame Device::frame() const { return {pixels_, samples_, lines_, &in_force_}; }

}  // namespace vx
