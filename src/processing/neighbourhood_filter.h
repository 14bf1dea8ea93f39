#pragma once
// The square-window filters of ENHANCE: a ring of K rows moves down the area,
// each output row is computed from the unfiltered rows around it and written
// before the next row is read. The top and bottom K / 2 rows and the left and
// right K / 2 samples keep their levels.

#include <cstdint>
#include <span>

#include "processing/area_lines.h"

namespace vx {

enum class Neighbourhood {
  kMean3,
  kMean5,
  kMean7,
  kEdge,              // 10c - S9; out of range keeps c
  kEdgeBright,        // 10c - S9 as unsigned 16 bits; out of range is the brightest level
  kEdgeNine,          // 9c - S9, out of range keeps c
  kEdgeNineBright,    // 9c - S9, out of range is the brightest level
  kLaplacian,         // 9c - S9 clamped
  kLaplacianWrapped,  // 9c - S9, its low 8 bits
  kMedian,
  kUnsharp,  // 3c - 2 x mean of 5 x 5, clamped
};

[[nodiscard]] int kernel_size(Neighbourhood filter);

struct FilterRun {
  Neighbourhood filter = Neighbourhood::kMean3;
  int rows = 0;
  int samples = 0;
  int colours = 256;
  // Row t enters the window shifted cyclically right by slant x t samples and
  // leaves it shifted back (TORVEK sharpens along that slant).
  int slant = 0;
};

// False when a stop request ended it early.
bool filter_area(AreaLines& area, const FilterRun& run);

// One output row from the K window rows (top to bottom), for tests and the
// benchmark as much as for filter_area.
void filter_row(Neighbourhood filter, std::span<const std::uint8_t* const> window,
                std::span<std::uint8_t> out, int colours);

}  // namespace vx
