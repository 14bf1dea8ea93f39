/*
 * Lets the user stretch a rectangle from a fixed anchor by moving the opposite corner. Each pass
 * of the loop builds an outline object that saves the covered levels and draws the box, then waits
 * for one cursor step. Leaving the pass destroys the object, which restores the picture before the
 * next outline saves its own levels.
 */
#include "display/rubber_box.h"

#include <algorithm>
#include <array>
#include <vector>

#include "display/device.h"
#include "platform/host.h"

namespace vx {

namespace {

// The outline's two rows and two columns, with the levels it covers.
class Outline {
 public:
  // Sorts the two corners, so the moving one may lie on any side of the anchor. Equal corners give
  // a box of one pixel.
  Outline(Device& device, ScreenPoint a, ScreenPoint b)
      : device_(device),
        top_(std::min(a.line, b.line)),
        bottom_(std::max(a.line, b.line)),
        left_(std::min(a.sample, b.sample)),
        right_(std::max(a.sample, b.sample)) {
    // All four sides are saved before the box is drawn; otherwise the columns would pick up
    // outline pixels at the corners.
    for (Row& row : rows_) {
      row.levels.resize(static_cast<std::size_t>(right_ - left_ + 1));
      device_.read_run(row.levels, row.line, left_);
    }
    for (Column& column : columns_)
      for (int line = top_; line <= bottom_; ++line)
        column.levels.push_back(device_.read_pixel(line, column.sample));
    device_.draw_box(top_, left_, bottom_, right_, device_.highest_level(), true);
  }
  // A copy would write the saved levels back a second time when destroyed.
  Outline(const Outline&) = delete;
  Outline& operator=(const Outline&) = delete;
  // Puts the levels back in the reverse order of saving, so that where the
  // sides meet the first saved level wins.
  ~Outline() {
    for (auto column = columns_.rbegin(); column != columns_.rend(); ++column)
      for (std::size_t i = 0; i < column->levels.size(); ++i)
        device_.write_pixel(top_ + static_cast<int>(i), column->sample, column->levels[i]);
    for (auto row = rows_.rbegin(); row != rows_.rend(); ++row)
      device_.write_run(row->levels, row->line, left_);
  }

 private:
  struct Row {
    int line = 0;
    std::vector<std::uint8_t> levels;
  };
  struct Column {
    int sample = 0;
    std::vector<std::uint8_t> levels;
  };
  Device& device_;
  int top_ = 1;
  int bottom_ = 1;
  int left_ = 1;
  int right_ = 1;
  // These initialisers read the four edges, so both arrays must stay declared after them.
  std::array<Row, 2> rows_{Row{top_, {}}, Row{bottom_, {}}};
  std::array<Column, 2> columns_{Column{left_, {}}, Column{right_, {}}};
};

}  // namespace

ScreenPoint drag_box(Device& device, Host& host, MessageOutput& messages, Cursor& cursor,
                     bool mouse_present, ScreenPoint anchor) {
  ScreenPoint corner = anchor;
  for (;;) {
    // The outline keeps its own edges, so a later change to corner does not affect what it
    // restores.
    const Outline outline(device, anchor, corner);
    const std::optional<KeyPress> key =
        cursor_step(device, host, messages, cursor, mouse_present, corner);
    if (key && ends_cursor(*key)) break;
  }
  host.key_dialogue_ended();
  // The shared cursor takes over the final corner only once the dialogue has ended.
  cursor.screen_line = corner.line;
  cursor.screen_sample = corner.sample;
  return corner;
}

}  // namespace vx
