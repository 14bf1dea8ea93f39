#pragma once
// The display device: one indexed framebuffer of the chosen display type.
// Screen positions are (line, sample), both counted from 1, line 1 at the top.
// Writes outside the screen are dropped; reads outside it give 0.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "platform/host.h"

namespace vx {

enum class DefaultPalette { kBlackWhite, kGrey16, kGrey256, kSpectrum16 };

struct DisplayType {
  std::string_view keyword;
  int code = 0;
  int samples = 0;
  int lines = 0;
  int colours = 0;
  int gun_steps = 0;
  DefaultPalette palette = DefaultPalette::kGrey256;
};

struct TextSizes {
  int large = 0;
  int normal = 0;
  int small = 0;
};

inline constexpr int kDisplayTypeCount = 22;

// The row of the table for a code 0..21 (other codes give the row of 0).
[[nodiscard]] const DisplayType& display_type(int code);
// Code of a keyword, compared without regard to case; -1 when none matches.
[[nodiscard]] int display_type_code(std::string_view keyword);
[[nodiscard]] TextSizes text_sizes_for(int screen_lines);

class Device {
 public:
  // host may be null (tests); it is told when graphics mode starts and ends.
  explicit Device(Host* host = nullptr);

  // From VANTIX and the fallback variables; sets the mode and loads its palette.
  void choose_display_type();
  void set_type(int code) { type_ = code; }
  void set_graphics_mode();
  void return_to_text_mode();
  void load_palette(const PaletteColours& palette);

  void write_pixel(int line, int sample, std::uint8_t level);
  // write_pixel(lines[i], samples[i], levels[i]) for each i of lines in
  // order, in one loop; samples and levels hold at least as many. The levels
  // are ints so that filling them stores no bytes, which the compiler would
  // have to assume alias everything else.
  void write_dots(std::span<const int> lines, std::span<const int> samples,
                  std::span<const int> levels);
  [[nodiscard]] std::uint8_t read_pixel(int line, int sample) const;
  void write_run(std::span<const std::uint8_t> levels, int line, int first_sample);
  // Reads the screen itself (the refresh buffer's read-back path sits above).
  void read_run(std::span<std::uint8_t> levels, int line, int first_sample) const;
  void erase(std::uint8_t level);
  void draw_line(int line1, int sample1, int line2, int sample2, std::uint8_t level);
  void fill_rectangle(int first_line, int first_sample, int lines, int samples, std::uint8_t level);
  void draw_box(int line1, int sample1, int line2, int sample2, std::uint8_t level, bool closed);

  [[nodiscard]] int type() const { return type_; }
  [[nodiscard]] int samples() const { return samples_; }
  [[nodiscard]] int lines() const { return lines_; }
  [[nodiscard]] int colours() const { return colours_; }
  [[nodiscard]] int gun_steps() const { return gun_steps_; }
  [[nodiscard]] std::uint8_t highest_level() const {
    return static_cast<std::uint8_t>(colours_ - 1);
  }
  [[nodiscard]] bool graphics_active() const { return graphics_active_; }
  [[nodiscard]] const TextSizes& text_sizes() const { return text_sizes_; }
  [[nodiscard]] const PaletteColours& palette_in_force() const { return in_force_; }
  [[nodiscard]] const PaletteColours& mode_default_palette() const { return mode_default_; }
  [[nodiscard]] Frame frame() const;

 private:
  // The part of a run that lies on the screen.
  struct Span {
    std::size_t screen = 0;   // index of its first pixel
    std::size_t skipped = 0;  // levels of the run left of the screen
    std::size_t count = 0;
  };
  [[nodiscard]] bool on_screen(int line, int sample) const;
  [[nodiscard]] std::size_t index(int line, int sample) const;
  [[nodiscard]] std::uint8_t stored(std::uint8_t level) const;
  [[nodiscard]] Span clip(int line, int first_sample, std::size_t count) const;

  Host* host_ = nullptr;
  int type_ = 0;
  int samples_ = 0;
  int lines_ = 0;
  int colours_ = 2;
  int gun_steps_ = 2;
  bool graphics_active_ = false;
  TextSizes text_sizes_{};
  PaletteColours in_force_{};
  PaletteColours mode_default_{};
  std::vector<std::uint8_t> pixels_;
};

}  // namespace vx
