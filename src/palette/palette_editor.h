#pragma once
// Interactive palette editing: n colours, each covering colour count / n
// entries, changed a component step at a time. The handler reads the keys
// and the mouse and shows the result; this record does the arithmetic.

#include <string>

#include "platform/host.h"
#include "platform/key_press.h"

namespace vx {

struct EditorDevice {
  int colours = 256;
  int gun_steps = 64;
  int display_type = 0;
};

class PaletteEditor {
 public:
  // Edits a copy of `in_force`; `requested` colours (at least 1, at most the
  // colour count), starting at colour n / 2.
  PaletteEditor(const PaletteColours& in_force, const EditorDevice& device, int requested);

  // Acts on one key; false for an end key.
  bool press(KeyPress key);
  // Mouse: horizontal motion moves the current colour; buttons step it.
  void move_by(int colours_by);
  void brighten();
  void darken();

  [[nodiscard]] int edited() const { return n_; }
  [[nodiscard]] int current() const { return current_; }  // 1 … n
  [[nodiscard]] int entries_per_colour() const { return step_; }
  [[nodiscard]] int first_entry() const { return (current_ - 1) * step_; }
  [[nodiscard]] const PaletteColours& palette() const { return palette_; }
  // "color = %2d red = %3d green = %3d blue = %3d" for the current colour.
  [[nodiscard]] std::string status() const;

 private:
  Rgb& entry() { return palette_[static_cast<std::size_t>(first_entry())]; }
  void select(int colour);
  void change_all(int delta);
  void change_ega_colour(int delta);
  void fill_current();

  PaletteColours palette_{};
  EditorDevice device_{};
  int n_ = 1;
  int step_ = 1;
  int component_step_ = 4;
  int current_ = 1;
};

}  // namespace vx
