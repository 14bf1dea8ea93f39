// The 22 display types: geometry, colours and the palette each mode starts with.

#include <array>
#include <cctype>

#include "display/device.h"

namespace vx {

namespace {

using enum DefaultPalette;

// Each row stands at the index equal to its second value, because display_type() indexes the table
// by code and display_type_code() returns that index. A row inserted in the middle would shift the
// later codes, and a new row also needs a place in kSearchOrder or its keyword is never found.
constexpr std::array<DisplayType, kDisplayTypeCount> kTypes{{
    {"cga", 0, 640, 200, 2, 2, kBlackWhite},
    {"ega", 1, 640, 350, 16, 4, kSpectrum16},
    {"pga", 2, 640, 480, 256, 16, kGrey256},
    {"vga", 3, 640, 480, 16, 64, kGrey16},
    {"vga320", 4, 320, 200, 256, 64, kGrey256},
    {"bios", 5, 640, 480, 16, 64, kGrey16},
    {"orchid", 6, 640, 480, 256, 64, kGrey256},
    {"orchid800", 7, 800, 600, 256, 64, kGrey256},
    {"evga640", 8, 640, 400, 256, 64, kGrey256},
    {"evga512", 9, 512, 480, 256, 64, kGrey256},
    {"evga800", 10, 800, 600, 16, 4, kSpectrum16},
    {"ega480", 11, 640, 480, 16, 4, kSpectrum16},
    {"ati640", 12, 640, 480, 256, 16, kGrey256},
    {"ati800", 13, 800, 600, 256, 16, kGrey256},
    {"ati1024", 14, 1024, 768, 16, 4, kGrey256},
    // The 640 x 480 mode of a board with enough video memory.
    {"paradise", 15, 640, 480, 256, 64, kGrey256},
    {"orchid1024", 16, 1024, 768, 256, 64, kGrey256},
    {"trident", 17, 640, 480, 256, 16, kGrey256},
    {"vesa", 18, 1024, 768, 256, 64, kGrey256},
    {"vesa800", 19, 800, 600, 256, 64, kGrey256},
    {"vesa640", 20, 640, 480, 256, 64, kGrey256},
    {"test", 21, 1024, 768, 256, 64, kGrey256},
}};

// Longer names that begin with a shorter one are tried first.
constexpr std::array<int, kDisplayTypeCount> kSearchOrder{
    0, 11, 1, 2, 4, 3, 16, 7, 6, 8, 9, 10, 12, 13, 14, 15, 17, 18, 19, 20, 21, 5};

// Lengths must agree, so a mere prefix never matches. The casts to unsigned char are needed
// because std::tolower is undefined for most negative char values.
bool same_ignoring_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    auto lower_a = std::tolower(static_cast<unsigned char>(a[i]));
    auto lower_b = std::tolower(static_cast<unsigned char>(b[i]));
    if (lower_a != lower_b) return false;
  }
  return true;
}

}  // namespace

const DisplayType& display_type(int code) {
  // Any bad code falls back to the cga row, so a -1 from display_type_code() has to be tested
  // before it is passed here.
  if (code < 0 || code >= kDisplayTypeCount) code = 0;
  return kTypes[static_cast<std::size_t>(code)];
}

int display_type_code(std::string_view keyword) {
  // Whole keywords are compared and no two rows share one, so "VGA320" gives 4 and "vga3" gives
  // -1.
  for (int code : kSearchOrder)
    if (same_ignoring_case(keyword, kTypes[static_cast<std::size_t>(code)].keyword)) return code;
  return -1;
}

// Tested from the tallest screen down, the first match winning: 480 lines give {12, 9, 6}, while
// 200 lines fall through to the last set.
TextSizes text_sizes_for(int screen_lines) {
  if (screen_lines >= 768) return {20, 15, 12};
  if (screen_lines >= 600) return {15, 12, 10};
  if (screen_lines >= 480) return {12, 9, 6};
  if (screen_lines >= 400) return {12, 8, 6};
  if (screen_lines >= 350) return {10, 8, 6};
  return {8, 6, 5};
}

}  // namespace vx
