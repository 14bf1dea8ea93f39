/*
 * Carries out the PALETTE command and the palette loads made for other commands. Two copies of the
 * colours matter: the table in p.palettes and the palette in force on the device. Saving and
 * cycling first refresh the table from the device, a successful file load sets both, and the
 * editor and the mode default load only the device. Failed reads and writes are shown on the top
 * message line.
 */
#include "palette/palette_command.h"

#include <algorithm>
#include <optional>

#include "command/file_menu_screen.h"
#include "command/keywords.h"
#include "display/refresh_buffer.h"
#include "imagefile/file_menu.h"
#include "palette/palette_cycle.h"
#include "palette/palette_editor.h"
#include "palette/palette_file.h"
#include "palette/palettes.h"
#include "platform/key_press.h"
#include "platform/paths.h"

namespace vx {

namespace {

// Between polls of the mouse while editing, so held buttons step at a
// readable pace and the window stays responsive.
constexpr int kEditPollMs = 40;

void show_error(Program& p, std::string_view message) {
  p.messages.print_on(MessageLine::kTop, message);
}

// The keyword's value as it was typed: file names keep their case.
std::string typed_value(const Program& p, std::string_view key) {
  return get_typed_text(p.command_line, p.typed_line, key, "").value;
}

// EDI is tried before DID; with neither typed, as for a plain DIS, the count is the number of
// colours of the display.
int requested_colours(const Program& p) {
  const auto colours = static_cast<std::int16_t>(p.device.colours());
  Keyword<std::int16_t> edit = get_integer(p.command_line, "EDI", colours);
  if (!edit.present()) edit = get_integer(p.command_line, "DID", colours);
  return edit.value;
}

void save_palette(Program& p) {
  std::string name = typed_value(p, "SAV");
  if (name.empty()) name = kDefaultPaletteFile;
  // The device may hold colours the table lacks, for example after editing, so the table is
  // refreshed before it is written. It stays refreshed even when the write fails.
  p.palettes.table = p.device.palette_in_force();
  std::string message = write_palette_file(name, p.palettes.table, p.device.colours());
  if (!message.empty()) show_error(p, message);
}

// Pins a relative path to the current directory, so that it still names the same file after a
// directory change. An empty path stays empty.
std::string absolute(const std::string& path) {
  if (path.empty() || path.front() == '/') return path;
  return current_directory() + "/" + path;
}

// The name part of a mask typed with a directory ("D:\PAL\*.PAL").
std::string name_part(const std::string& path) {
  const std::size_t cut = path.find_last_of("\\/:");
  return cut == std::string::npos ? path : path.substr(cut + 1);
}

// Declared ahead because the menu and the loader call each other: load_from opens the menu for an
// empty value or a mask, and the menu calls load_from with the chosen name.
void load_from(Program& p, const std::string& value);

// The palette file menu: lists the palette directory; a chosen file is loaded
// as "PAL LOAD name", which is also what the command log keeps. The picture
// comes back from the refresh buffer afterwards.
void palette_file_menu(Program& p) {
  // The chosen name is resolved against the current directory, so this change has to come before
  // the menu and the load; load_from restores the caller's directory afterwards.
  static_cast<void>(change_to_path(p.state.palette_directory));
  std::optional<std::string> chosen = choose_file(p, FileMenuMode::kPalette);
  if (chosen) {
    p.replace_command_line("PAL LOAD " + *chosen);
    load_from(p, *chosen);
  }
  if (p.refresh.active()) static_cast<void>(redraw_from_refresh(p.device, p.refresh, p.allocator));
}

// Loads the named file, or opens the menu when the value is empty or holds a '*'. The work may
// change the current directory, so that is remembered first and put back at the end; a new return
// in between would have to restore it too.
void load_from(Program& p, const std::string& value) {
  const bool mask = value.find('*') != std::string::npos;
  if (mask) p.menus.palette_mask = name_part(value);
  // The name is taken where it was typed, whatever directory change follows.
  const std::string file = absolute(resolve_path(value));
  const std::string remembered = current_directory();
  const bool has_directory = value.find_first_of("\\/:") != std::string::npos;
  // The palette directory is replaced only when the change succeeds, so a mistyped path leaves the
  // former one in use.
  if (has_directory && change_to_path(value)) p.state.palette_directory = value;
  if (value.empty() || mask) {
    palette_file_menu(p);
  } else {
    load_palette_file_or_report(p, file);
  }
  static_cast<void>(change_directory(remembered));
}

// Runs the editor in two loops: the outer one loads the edited palette and redraws the bar and
// status once per action, the inner one polls until something acts. The result stays on the
// device, and the palette table is not written here.
void edit_palette(Program& p) {
  PaletteEditor editor(p.device.palette_in_force(),
                       {p.device.colours(), p.device.gun_steps(), p.device.type()},
                       requested_colours(p));
  const bool mouse = p.host.mouse_present();
  bool editing = true;
  while (editing) {
    p.device.load_palette(editor.palette());
    draw_palette_bar_with_marker(p.device, editor.edited(), editor.current());
    p.messages.print_notice(editor.status());
    p.present(true);
    bool acted = false;
    while (!acted) {
      if (mouse) {
        MouseReading reading = p.host.read_mouse();
        acted = true;
        // The order of tests matters: motion wins over buttons, and both buttons together must be
        // tested before either alone, or the gesture that ends editing would darken instead.
        if (reading.motion_samples != 0)
          editor.move_by(reading.motion_samples);
        else if (reading.left && reading.right)
          editing = false;
        else if (reading.left)
          editor.darken();
        else if (reading.right)
          editor.brighten();
        else
          acted = false;
      }
      // Without a mouse the key is read directly, with no polling. The test of editing keeps a key
      // press from setting it back to true after both buttons have ended the dialogue.
      if (editing && (!mouse || p.host.key_ends_wait())) {
        editing = editor.press(read_key_press(p.host));
        acted = true;
      }
      if (!acted) p.host.wait_ms(kEditPollMs);
      // With a mouse each pass waits once, here or on the line above, so a held button repeats at
      // most about 25 times a second. Without one each pass acts on a key and does not wait.
      if (acted && mouse) p.host.wait_ms(kEditPollMs);
    }
  }
  p.host.key_dialogue_ended();
  erase_palette_bar(p.device);
  p.present(true);
}

// Steps the cycler until a key is pressed or the counted time is over. A mode outside 0 to 7 does
// nothing; the check must precede the cast to CycleMode.
void cycle_palette(Program& p) {
  const int mode = get_integer(p.command_line, "CYC", 0).value;
  if (mode < 0 || mode >= kCycleModeCount) return;
  const bool fast = keyword_present(p.command_line, "FAS");
  const Keyword<std::int16_t> time = get_integer(p.command_line, "TIM", 20);
  // The table keeps the colours from before cycling: they seed the cycler and are loaded again at
  // the end.
  p.palettes.table = p.device.palette_in_force();
  PaletteCycler cycler(static_cast<CycleMode>(mode), p.palettes.table, p.device.colours(),
                       static_cast<std::uint32_t>(p.host.clock_us()));
  double elapsed_seconds = 0.0;
  bool keep = false;
  while (true) {
    if (p.host.key_ends_wait()) {
      const KeyPress key = read_key_press(p.host);
      // S in either case leaves the cycled colours on the display, while the table still holds the
      // starting ones. Other keys, and the end of the time, bring the starting palette back.
      keep = key.is('S') || key.is('s');
      p.host.key_dialogue_ended();
      break;
    }
    p.device.load_palette(cycler.step());
    p.present();
    p.host.wait_ms(cycler.wait_ms(fast));
    // Without TIM only a key ends the loop. The sum is counted per step and not measured, and it
    // is tested after the step, so TIM 0 still shows one step.
    if (time.present()) {
      elapsed_seconds += PaletteCycler::counted_seconds(fast);
      if (cycle_time_over(elapsed_seconds, time.value)) break;
    }
  }
  if (!keep) p.device.load_palette(p.palettes.table);
}

}  // namespace

namespace {

// A palette read into a copy of the palette table becomes the table and is
// loaded; a failed read is shown and changes nothing.
bool take_or_report(Program& p, const std::string& message, const PaletteColours& palette) {
  if (!message.empty()) {
    show_error(p, message);
    return false;
  }
  p.palettes.table = palette;
  p.device.load_palette(palette);
  return true;
}

}  // namespace

bool load_palette_file_or_report(Program& p, const std::string& dos_path) {
  PaletteColours palette = p.palettes.table;
  std::string message = read_palette_file(resolve_path(dos_path), p.device.colours(), palette);
  return take_or_report(p, message, palette);
}

bool load_embedded_palette_or_report(Program& p, const std::string& image_path,
                                     std::int64_t offset) {
  PaletteColours palette = p.palettes.table;
  std::string message = read_embedded_palette(image_path, offset, palette);
  return take_or_report(p, message, palette);
}

// Tries the sources in order and stops at the first present: GIF colours, the palette at an
// offset, the named palette file. A failed load at the offset does not fall back to the file.
void load_image_palette(Program& p, const OpenResult& opened) {
  if (opened.gif_colours) {
    // The table takes the GIF's colours as read, while the display gets the version
    // gif_map_for_display makes for its number of colours.
    p.palettes.table = opened.gif_colours->colours;
    p.device.load_palette(
        gif_map_for_display(p.palettes.table, opened.gif_colours->entries, p.device.colours()));
    return;
  }
  ImageDescriptor& label = p.units.descriptor;
  const bool detached = !p.units.label_file_path.empty();
  const std::string& label_path = detached ? p.units.label_file_path : p.units.records.name(0);
  if (label.palette_offset != 0) {
    // The offset counts from the label, which starts after an attribute block.
    std::int64_t offset = label.palette_offset;
    if (!detached && p.units.records.attribute_block(0)) offset += kAttributeBlockBytes;
    static_cast<void>(load_embedded_palette_or_report(p, resolve_path(label_path), offset));
    // Cleared whether or not the load succeeded, so a later call with the same descriptor does not
    // read the object again.
    label.palette_offset = 0;
  } else if (!label.palette_file.empty()) {
    static_cast<void>(load_palette_file_or_report(p, beside_file(label_path, label.palette_file)));
  }
}

// The first keyword that matches in this order wins, so a line with both SAV and LOA only saves.
// With none of them the display returns to its mode's default palette, and the table keeps its
// contents.
void palette_command(Program& p) {
  const std::string& line = p.command_line;
  if (keyword_present(line, "SAV")) {
    save_palette(p);
  } else if (keyword_present(line, "LOA")) {
    load_from(p, typed_value(p, "LOA"));
  } else if (keyword_present(line, "EDI") || keyword_present(line, "DID")) {
    edit_palette(p);
  } else if (keyword_present(line, "DIS")) {
    draw_palette_bar(p.device, requested_colours(p));
  } else if (keyword_present(line, "ERA")) {
    erase_palette_bar(p.device);
  } else if (keyword_present(line, "CYC")) {
    cycle_palette(p);
  } else if (keyword_present(line, "PS")) {
    const Keyword<std::int16_t> number = get_integer(line, "PS", -1);
    if (number.has_value()) choose_pseudo_colour(p.device, p.palettes, number.value);
  } else {
    p.device.load_palette(p.device.mode_default_palette());
  }
  p.present();
}

}  // namespace vx
