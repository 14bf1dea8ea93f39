/*
 * Keeps a grid of characters with a write position and paints it into a picture on request.
 * Writing changes only the cells and the position; frame() repaints all pixels from them, so new
 * text shows once frame() is called again.
 */
#include "platform/sdl/text_console.h"

#include <algorithm>
#include <cstddef>

#include "platform/sdl/console_font.h"

namespace vx {

namespace {

constexpr int kScreenSamples = TextConsole::kColumns * TextConsole::kCellSamples;
constexpr int kScreenLines = TextConsole::kRows * TextConsole::kCellLines;
constexpr std::uint8_t kInk = 1;

std::size_t at(int row, int column) {
  return static_cast<std::size_t>(row * TextConsole::kColumns + column);
}

}  // namespace

TextConsole::TextConsole()
    : cells_(static_cast<std::size_t>(kColumns * kRows), ' '),
      levels_(static_cast<std::size_t>(kScreenSamples * kScreenLines), 0) {
  palette_[kInk] = Rgb{192, 192, 192};
}

void TextConsole::clear() {
  std::fill(cells_.begin(), cells_.end(), ' ');
  row_ = 0;
  column_ = 0;
}

void TextConsole::write(std::string_view text) {
  for (char c : text) put(c);
}

void TextConsole::put(char c) {
  switch (c) {
    case '\n':
      new_line();
      return;
    case '\r':
      column_ = 0;
      return;
    case '\b':
      if (column_ > 0) --column_;
      return;
    case '\t':
      column_ = std::min(kColumns - 1, (column_ / 8 + 1) * 8);
      return;
    default:
      break;
  }
  if (static_cast<unsigned char>(c) < 32) return;
  // The wrap waits for the next printable character: after a full row column_ stands at kColumns,
  // so a newline that follows moves down one row, not two.
  if (column_ >= kColumns) new_line();
  cells_[at(row_, column_)] = c;
  ++column_;
}

void TextConsole::new_line() {
  column_ = 0;
  if (row_ + 1 < kRows) {
    ++row_;
    return;
  }
  // The top row is lost. Copying forwards suits this overlap, as the target lies before the
  // source.
  std::copy(cells_.begin() + kColumns, cells_.end(), cells_.begin());
  std::fill(cells_.end() - kColumns, cells_.end(), ' ');
}

Frame TextConsole::frame() {
  for (int line = 0; line < kScreenLines; ++line) {
    int row = line / kCellLines;
    int glyph_row = (line % kCellLines) / 2;
    std::uint8_t* out = levels_.data() + static_cast<std::size_t>(line * kScreenSamples);
    for (int column = 0; column < kColumns; ++column) {
      std::uint8_t bits =
          console_glyph(cells_[at(row, column)])[static_cast<std::size_t>(glyph_row)];
      // The cursor is a solid bar on the last glyph row. After a full row column_ is past the
      // grid, so the bar is held in the last column.
      if (row == row_ && column == std::min(column_, kColumns - 1) && glyph_row == 7) bits = 0xFF;
      for (int bit = 0; bit < kCellSamples; ++bit) *out++ = (bits & (0x80 >> bit)) != 0 ? kInk : 0;
    }
  }
  return Frame{levels_, kScreenSamples, kScreenLines, &palette_};
}

}  // namespace vx
