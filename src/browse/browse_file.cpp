/*
 * Composes batch command lines that lay pictures out in a grid of square cells, and keeps them as
 * one growing text. The number of pictures so far fixes both the next cell and whether a new
 * screen begins. A picture is therefore placed first and counted last, and a file whose lines
 * would be too long for the batch reader leaves both text and count untouched.
 */
#include "browse/browse_file.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "platform/control_byte.h"

namespace vx {

namespace {

std::string formatted(const char* format, auto... values) {
  char line[512];
  std::snprintf(line, sizeof line, format, values...);
  return line;
}

// Bytes the keyword reader takes as the end of a word.
bool splits_word(char c) { return static_cast<signed char>(c) <= 32; }

}  // namespace

std::string file_line_name(std::string_view directory, std::string_view name) {
  if (name.find_first_of("\\/\"") != std::string_view::npos) return {};
  std::string dir(directory);
  // A root directory ("C:\", "/") keeps a single separator before the name.
  if (!dir.empty() && (dir.back() == '\\' || dir.back() == '/')) dir.pop_back();
  std::string path = dir + "\\" + std::string(name);
  if (path.find('"') != std::string::npos || std::any_of(path.begin(), path.end(), is_control_byte))
    return {};
  // The signed test in splits_word also catches bytes from 128 up, so a name with accented UTF-8
  // letters is quoted unless refused above.
  if (std::any_of(path.begin(), path.end(), splits_word) || path.find(';') != std::string::npos)
    return "\"" + path + "\"";
  return path;
}

BrowseFile::BrowseFile(const BrowseSettings& settings, const BrowseScreen& screen)
    : settings_(settings), screen_(screen) {
  // Keeps the divisions below from a zero or negative size.
  if (settings_.cell_size < 1) settings_.cell_size = std::max(1, screen.samples);
  columns_ = std::max(1, screen.samples / settings_.cell_size);
  // Four text heights are set aside: 1024 lines with text of 16 and cells of 256 leave 960, so 3
  // rows.
  rows_ = std::max(1, (screen.lines - 4 * screen.normal_text) / settings_.cell_size);
}

BrowseFile::Cell BrowseFile::next_cell() const {
  const int size = settings_.cell_size;
  return {((count_ % cells_per_screen()) / columns_) * size + 1, (count_ % columns_) * size + 1};
}

void BrowseFile::add(std::string_view line) {
  text_ += line;
  text_ += '\n';
}

void BrowseFile::add_select_line() { add("SELECT"); }

void BrowseFile::add_directory_line(std::string_view directory) {
  std::string shown(directory.substr(0, 79));
  std::replace_if(shown.begin(), shown.end(), is_control_byte, '?');
  add(formatted("text line %d samp 1 '%-s'", screen_.lines - screen_.normal_text - 12,
                shown.c_str()));
}

void BrowseFile::add_screen_break(bool buffers) {
  const Cell cell = next_cell();
  // The first cell comes round again after each full screen; count 0 is left out so that no pause
  // precedes the first picture.
  if (!settings_.pause_seconds || count_ == 0 || cell.line != 1 || cell.sample != 1) return;
  add(*settings_.pause_seconds != 0 ? formatted("pause %d", *settings_.pause_seconds) : "pause");
  if (buffers) add("pause");
}

std::string BrowseFile::set_line() const {
  return formatted("set dnlo %lld dnhi %lld", static_cast<long long>(settings_.dn_low),
                   static_cast<long long>(settings_.dn_high));
}

std::string BrowseFile::label_line(Cell cell, std::string_view label) const {
  return formatted("text line %d samp %d '%s'", 2 * screen_.normal_text + cell.line + 1,
                   cell.sample, std::string(label).c_str());
}

bool BrowseFile::add_file(std::string_view directory, std::string_view name) {
  const std::string path = file_line_name(directory, name);
  if (path.empty() || path.size() > kBrowseLineMax) return false;
  // The label ends at the first dot: M31.B.IMG shows M31.
  const std::string label(name.substr(0, name.find('.')));
  const Cell cell = next_cell();
  std::vector<std::string> lines{formatted("file %s nom", path.c_str())};
  if (settings_.dn_given) lines.push_back(set_line());
  if (settings_.auto_percent)
    lines.push_back(formatted("disp dsl %d dss %d sub %d auto %d", cell.line, cell.sample,
                              settings_.subsample, *settings_.auto_percent));
  else
    lines.push_back(
        formatted("disp dsl %d dss %d sub %d", cell.line, cell.sample, settings_.subsample));
  if (settings_.labels) lines.push_back(label_line(cell, label));
  // The path check above is not enough: the words file and nom add 9 characters, so a path of 118
  // already makes too long a line.
  if (std::any_of(lines.begin(), lines.end(),
                  [](const std::string& line) { return line.size() > kBrowseLineMax; }))
    return false;
  add_screen_break(false);
  for (const std::string& line : lines) add(line);
  ++count_;
  return true;
}

void BrowseFile::add_buffer(char letter) {
  // Has to come before the count goes up, or the pause would fall one picture early.
  add_screen_break(true);
  const Cell cell = next_cell();
  if (settings_.dn_given) add(set_line());
  add(formatted("disp %c dsl %d dss %d sub %d", letter, cell.line, cell.sample,
                settings_.subsample));
  if (settings_.labels) add(label_line(cell, std::string_view(&letter, 1)));
  ++count_;
}

}  // namespace vx
