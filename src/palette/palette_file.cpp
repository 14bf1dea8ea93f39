/*
 * Turns labelled text, floating-point planes and raw byte planes into colour tables, and writes a
 * table back out as labelled text. For whole palette files the first line picks the reader, which
 * fills a local copy; the caller's table is replaced only when the message comes back empty, so an
 * empty string stands for success. Embedded planes have no label and are read whole before the
 * first entry changes. On a 16-colour display, thinning follows reading, because it draws on
 * entries up to 248.
 */
#include "palette/palette_file.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <memory>
#include <optional>
#include <span>

#include "imagefile/replaced_file.h"
#include "palette/pseudo_colour.h"
#include "palette/text_rows.h"
#include "platform/ascii_case.h"
#include "platform/owned_file.h"
#include "platform/paths.h"

namespace vx {

namespace {

// Only plain files: a directory or a device (which could give bytes without
// end) is not found, and a pipe is not waited on.
OwnedFile open_for_reading(const std::string& path) {
  if (!is_ordinary_file(path)) return OwnedFile{};
  OwnedFile file(std::fopen(path.c_str(), "rb"));
  struct stat info {};
  // The second check looks at the file really opened, since the path may have come to name
  // something else after the first one. Either refusal gives a null file, which the callers report
  // as not found.
  if (file && (::fstat(::fileno(file.get()), &info) != 0 || !S_ISREG(info.st_mode))) file.reset();
  return file;
}

constexpr std::size_t kPlaneBytes = 256;
constexpr std::int64_t kLblsizeHeaderBytes = 1024;
constexpr std::size_t kLblsizePlaneBytes = 1024;
constexpr int kMaximumRows = 256;

// The label ends at "END" alone (at most 5 characters) or "END" and a blank,
// so that END_OBJECT does not end it.
bool label_end(std::string_view line) {
  // The length test comes first and also keeps line[3] in range: it is read only when the line has
  // six characters or more. "END_OBJECT" has '_' there, so the label goes on.
  return starts_with_ignoring_case(line, "END") && (line.size() <= 5 || line[3] == ' ');
}

// Black with a white last entry: what a file gives before its rows are read.
PaletteColours cleared(const PaletteColours& table, int colours) {
  PaletteColours palette = table;
  // The fill stops at entry 254. With 256 colours entry 255 then becomes white; with any other
  // count the white goes to entry 15 and entry 255 keeps the caller's colour.
  std::fill(palette.begin(), palette.begin() + 255, Rgb{});
  palette[colours == 256 ? 255 : 15] = {255, 255, 255};
  return palette;
}

bool component(long long value) { return value >= 0 && value <= 255; }

Rgb colour_of(long long red, long long green, long long blue) {
  return {static_cast<std::uint8_t>(red), static_cast<std::uint8_t>(green),
          static_cast<std::uint8_t>(blue)};
}

// One row for entry p: three components, or an entry number and three
// components (numbered from 0 or from 1). False for anything else.
bool read_row(std::string_view line, int p, PaletteColours& palette) {
  RowNumbers numbers = scan_row(line, ' ');
  // In a row such as "  12, 255,   0,  64" the blank-separated scan stops at the first comma with
  // one number, so a count of 1 is the sign to scan again with commas.
  if (numbers.count == 1) numbers = scan_row(line, ',');
  const auto& v = numbers.values;
  if (numbers.count == 3) {
    if (!component(v[0]) || !component(v[1]) || !component(v[2])) return false;
    palette[static_cast<std::size_t>(p)] = colour_of(v[0], v[1], v[2]);
    return true;
  }
  if (numbers.count != 4 || v[0] < 0 || v[0] > 256) return false;
  // A table numbered from 1 labels row p as p + 1 and is brought down by one, so 256 on row 255
  // lands on entry 255. Any other number is used as it stands; 256 on an earlier row therefore
  // fails the next test.
  long long entry = v[0] == p + 1 ? p : v[0];
  if (entry > 255 || !component(v[1]) || !component(v[2]) || !component(v[3])) return false;
  palette[static_cast<std::size_t>(entry)] = colour_of(v[1], v[2], v[3]);
  return true;
}

std::string read_text_table(LineSource& source, int colours, PaletteColours& palette) {
  std::string line;
  while (source.next_line(line))
    if (label_end(line)) break;
  // The row count doubles as the expected entry number. Entries without a row stay as cleared, one
  // bad row (a blank line included) rejects the whole table, and lines after row 256 are not read.
  int rows = 0;
  while (rows < kMaximumRows && source.next_line(line)) {
    if (!read_row(line, rows, palette)) return std::string(kInvalidPaletteFormat);
    ++rows;
  }
  // A table written for more colours than the display shows.
  if (colours == 16 && rows > 16) fit_to_sixteen_colours(palette);
  return {};
}

// VAX F-floating values of whole numbers 0 … 255; only the first two bytes
// carry them. The shift is taken modulo 32 as the PC's shift instruction does.
std::uint8_t vax_float_byte(std::span<const std::uint8_t, 4> value) {
  const unsigned low = value[0];
  const unsigned high = value[1];
  if (low == 0 && high == 0 && value[2] == 0 && value[3] == 0) return 0;
  // The top bit of low is the lowest exponent bit; the other seven are the fraction without its
  // leading 1, which 0x80 puts back. 1.0 is stored as the bytes 80 40 (hex): the shift is (8 - 128
  // - 1) & 31 = 7, and 0x80 >> 7 gives 1. 255.0 is 7F 44: shift 0, result 0xFF.
  const unsigned shift = (8u - 2u * high - (low >> 7)) & 31u;
  return static_cast<std::uint8_t>(((low | 0x80u) >> shift) & 0xFFu);
}

std::string read_lblsize(LineSource& source, int colours, PaletteColours& palette) {
  std::array<std::uint8_t, 3 * kLblsizePlaneBytes> planes{};
  // The offset counts from the start of the input, so the line already taken from the source does
  // not shift the planes. Entry 10 then has its red at byte 40 of the array, green at 1064 and
  // blue at 2088.
  if (!source.read_at(kLblsizeHeaderBytes, planes)) return std::string(kInvalidPaletteFormat);
  for (std::size_t i = 0; i < 256; ++i) {
    auto value = [&](std::size_t plane) {
      return vax_float_byte(
          std::span<const std::uint8_t, 4>(planes.data() + plane * kLblsizePlaneBytes + 4 * i, 4));
    };
    palette[i] = {value(0), value(1), value(2)};
  }
  if (colours == 16) fit_to_sixteen_colours(palette);
  return {};
}

std::string read_palette(LineSource& source, int colours, PaletteColours& palette) {
  std::string first;
  // This line is used up here, so the text reader starts its search for the end of the label on
  // the second line.
  source.next_line(first);
  PaletteColours result = cleared(palette, colours);
  std::string message;
  if (starts_with_ignoring_case(first, "CCSD") || starts_with_ignoring_case(first, "KWEN")) {
    message = read_text_table(source, colours, result);
  } else if (starts_with_ignoring_case(first, "LBLS")) {
    message = read_lblsize(source, colours, result);
  }
  if (message.empty()) palette = result;
  return message;
}

}  // namespace

std::string read_palette_bytes(std::string_view bytes, int colours, PaletteColours& palette) {
  LineSource source(bytes);
  return read_palette(source, colours, palette);
}

std::string read_palette_file(const std::string& path, int colours, PaletteColours& palette) {
  OwnedFile file = open_for_reading(path);
  if (!file) return std::string(kPaletteNotFound);
  LineSource source(file.get());
  return read_palette(source, colours, palette);
}

std::string read_embedded_palette(const std::string& path, std::int64_t offset,
                                  PaletteColours& palette) {
  OwnedFile file = open_for_reading(path);
  if (!file) return std::string(kPaletteNotFound);
  LineSource source(file.get());
  std::array<std::uint8_t, 3 * kPlaneBytes> planes{};
  if (!source.read_at(offset, planes)) return std::string(kInvalidPaletteFormat);
  for (std::size_t i = 0; i < 256; ++i)
    palette[i] = {planes[i], planes[kPlaneBytes + i], planes[2 * kPlaneBytes + i]};
  return {};
}

std::string palette_file_text(const PaletteColours& palette, int colours) {
  const int rows = std::clamp(colours, 0, 256);
  std::string text =
      "CCSD3ZF0000100000001KWEN3IF0KTL200000001 = SFDU_LABEL\n"
      "RECORD_TYPE                     = STREAM\n";
  char buffer[64];
  // The label is 13 lines long, from the first line to END, so 256 rows make 269 records. A line
  // added to or taken from the label must be counted here as well.
  std::snprintf(buffer, sizeof buffer, "FILE_RECORDS                    = %3d\n", rows + 13);
  text += buffer;
  text += "OBJECT                          = TABLE\n";
  std::snprintf(buffer, sizeof buffer, " TABLE_ROWS                      = %3d\n", rows);
  text += buffer;
  text +=
      " ROW_COLUMNS                     = 4\n"
      " COLUMN_NAME                     = (COLOR_NUMBER,\n"
      "                                    RED_VALUE,\n"
      "                                    GREEN_VALUE,\n"
      "                                    BLUE_VALUE)\n"
      " COLUMN_TYPE                     = (INTEGER,INTEGER,INTEGER,INTEGER)\n"
      "END_OBJECT\n"
      "END\n";
  // Rows are numbered from 0 and separated by commas, which read_row accepts on its second scan.
  for (int q = 0; q < rows; ++q) {
    const Rgb& c = palette[static_cast<std::size_t>(q)];
    std::snprintf(buffer, sizeof buffer, "%4d,%4d,%4d,%4d\n", q, c.red, c.green, c.blue);
    text += buffer;
  }
  return text;
}

std::string write_palette_file(const std::string& dos_path, const PaletteColours& palette,
                               int colours) {
  const std::string text = palette_file_text(palette, colours);
  // An earlier file of the name survives a write that fails part-way.
  ReplacedFile target(dos_path);
  OwnedFile file(std::fopen(target.temporary_path().c_str(), "wb"));
  bool written = file && std::fwrite(text.data(), 1, text.size(), file.get()) == text.size();
  // Closing writes out what is still buffered, so its result counts as part of the write.
  // release() gives up the pointer first, so that the owner does not close the file a second time.
  // The commit must wait until the close has succeeded.
  if (file && std::fclose(file.release()) != 0) written = false;
  if (!written) return "Unable to write palette file.";
  return target.commit();
}

PaletteColours gif_map_for_display(const PaletteColours& map, int entries, int colours) {
  PaletteColours palette = map;
  if (colours == 16 && entries > 16) {
    // Entry 1 takes map entry 16 and entry 15 takes 240. The colours come from `map`, not from the
    // copy being changed.
    for (std::size_t q = 0; q < 16; ++q) palette[q] = map[16 * q];
  } else if (colours == 256) {
    palette[255] = {255, 255, 255};
  }
  return palette;
}

}  // namespace vx
