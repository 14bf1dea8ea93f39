/*
 * Holds the state of the palette editor: a working palette, the selected colour and the size of
 * one change. The requested colours share the display's entries in blocks, and after a change
 * fill_current copies a block's first entry over the rest. The caller feeds in keys and mouse
 * actions, then loads the palette and shows the status; nothing here touches the display.
 */
#include "palette/palette_editor.h"

#include <algorithm>
#include <cstdio>

#include "palette/palettes.h"

namespace vx {

namespace {

// The remainder of a negative number is negative in C++, hence the added 256: -10 becomes 246, and
// 260 becomes 4.
std::uint8_t wrap(int value) { return static_cast<std::uint8_t>(((value % 256) + 256) % 256); }

// The 64 colours of the EGA adapters: two bits of each component.
int ega_number(const Rgb& c) { return (c.red / 64) * 16 + (c.green / 64) * 4 + c.blue / 64; }
// Undoes ega_number up to the low six bits of each component, which are lost. For 27 the digits
// are 1, 2 and 3, giving 64, 128 and 192, and those lead back to 16 + 8 + 3 = 27.
Rgb ega_colour(int v) {
  return {static_cast<std::uint8_t>(((v / 16) % 4) * 64),
          static_cast<std::uint8_t>(((v / 4) % 4) * 64), static_cast<std::uint8_t>((v % 4) * 64)};
}

constexpr int kEgaType = 1;
constexpr int kEga480Type = 11;

}  // namespace

PaletteEditor::PaletteEditor(const PaletteColours& in_force, const EditorDevice& device,
                             int requested)
    : palette_(in_force), device_(device) {
  device_.colours = std::clamp(device_.colours, 1, 256);
  n_ = std::clamp(requested, 1, device_.colours);
  // Entries per edited colour: 256 display colours with 16 requested give blocks of 16. The clamps
  // above keep the divisor at 1 or more.
  step_ = device_.colours / n_;
  component_step_ = 256 / std::max(1, device_.gun_steps);
  // fill_current works on the selected colour, so current_ itself serves as the loop counter. It
  // ends at n_ + 1, out of range, and must be set again below.
  for (current_ = 1; current_ <= n_; ++current_) fill_current();
  current_ = std::max(1, n_ / 2);
}

// Spreads the block's first entry over its other step_ - 1 entries; with one entry per colour
// there is nothing to copy.
void PaletteEditor::fill_current() {
  const auto first = static_cast<std::size_t>(first_entry());
  for (std::size_t k = 1; k < static_cast<std::size_t>(step_); ++k)
    palette_[first + k] = palette_[first];
}

void PaletteEditor::select(int colour) { current_ = std::clamp(colour, 1, n_); }

void PaletteEditor::move_by(int colours_by) {
  select(current_ + colours_by);
  fill_current();
}

void PaletteEditor::change_all(int delta) {
  Rgb& c = entry();
  c = {wrap(c.red + delta), wrap(c.green + delta), wrap(c.blue + delta)};
}

void PaletteEditor::change_ega_colour(int delta) {
  // Steps through the 64 numbers as a ring, so 63 + 1 gives 0 and 0 - 1 gives 63.
  entry() = ega_colour(((ega_number(entry()) + delta) % 64 + 64) % 64);
}

void PaletteEditor::brighten() {
  // On these two display types with four steps per gun, a change moves to the next colour number
  // rather than shifting the three components together.
  if ((device_.display_type == kEgaType || device_.display_type == kEga480Type) &&
      device_.gun_steps == 4)
    change_ega_colour(1);
  else
    change_all(component_step_);
  fill_current();
}

void PaletteEditor::darken() {
  if ((device_.display_type == kEgaType || device_.display_type == kEga480Type) &&
      device_.gun_steps == 4)
    change_ega_colour(-1);
  else
    change_all(-component_step_);
  fill_current();
}

// Applies one key and returns false only for the keys that end editing. Letters are
// case-sensitive: capital R, G and B raise a component, small ones lower it. Keys without a
// meaning leave the selection alone and keep the editor open.
bool PaletteEditor::press(KeyPress key) {
  const int c = component_step_;
  const auto n = static_cast<std::size_t>(n_);
  Rgb& e = entry();
  if (key.extended) {
    switch (key.code) {
      case keys::kLeft:
        select(current_ - 1);
        break;
      case keys::kRight:
        select(current_ + 1);
        break;
      case keys::kCtrlLeft:
        // Jumps an eighth of the display's colours, 32 of 256; select stops the jump at the first
        // or last colour.
        select(current_ - device_.colours / 8);
        break;
      case keys::kCtrlRight:
        select(current_ + device_.colours / 8);
        break;
      case keys::kHome:
        select(1);
        break;
      case keys::kEnd:
        select(n_);
        break;
      case keys::kUp:
        brighten();
        // Returns at once because brighten and darken have already filled the block.
        return true;
      case keys::kDown:
        darken();
        return true;
      default:
        break;
    }
    fill_current();
    return true;
  }
  switch (key.code) {
    case '4':
      select(current_ - 1);
      break;
    case '6':
      select(current_ + 1);
      break;
    case '7':
      select(1);
      break;
    case '1':
      select(n_);
      break;
    case '8':
      brighten();
      return true;
    case '2':
      darken();
      return true;
    case 'R':
      e.red = wrap(e.red + c);
      break;
    case 'G':
      e.green = wrap(e.green + c);
      break;
    case 'B':
      e.blue = wrap(e.blue + c);
      break;
    case 'r':
      e.red = wrap(e.red - c);
      break;
    case 'g':
      e.green = wrap(e.green - c);
      break;
    case 'b':
      e.blue = static_cast<std::uint8_t>(std::max(0, e.blue - c));
      break;
    case 'X':
    case 'x':
      reverse_palette(palette_, static_cast<int>(n));
      break;
    case 'S':
      // Taking the last of the first n entries as the new start turns them right by one; the small
      // s below turns them left.
      std::rotate(palette_.begin(), palette_.begin() + static_cast<long>(n) - 1,
                  palette_.begin() + static_cast<long>(n));
      break;
    case 's':
      std::rotate(palette_.begin(), palette_.begin() + 1, palette_.begin() + static_cast<long>(n));
      break;
    case '.':
    case keys::kEnter:
    case keys::kEscape:
      return false;
    default:
      break;
  }
  fill_current();
  return true;
}

std::string PaletteEditor::status() const {
  const Rgb& e = palette_[static_cast<std::size_t>(first_entry())];
  char text[80];
  // The number shown is the palette index of the block's first entry, not the position among the
  // edited colours.
  std::snprintf(text, sizeof text, "color = %2d red = %3d green = %3d blue = %3d", first_entry(),
                e.red, e.green, e.blue);
  return text;
}

}  // namespace vx
