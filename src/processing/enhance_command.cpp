/*
 * Runs the enhancement that a keyword on the command line selects, over the operation area or, for
 * the palette sort, on the palette alone. enhance_command looks the keyword up in kEnhancements
 * and then tries the kinds of work in turn: a neighbourhood filter from filter_for, the smear, and
 * last a level table from table_for. That order matters, because table_for takes whatever reaches
 * it and is neither LOG nor POW as a stair. A line with none of the keywords changes nothing.
 */
#include <algorithm>
#include <array>
#include <optional>
#include <string_view>
#include <vector>

#include "command/keywords.h"
#include "command/program.h"
#include "processing/level_table.h"
#include "processing/neighbourhood_filter.h"
#include "processing/operation_area.h"
#include "processing/palette_sort.h"
#include "processing/processing_commands.h"
#include "processing/smear.h"

namespace vx {

namespace {

enum class Enhancement {
  kMean,
  kEdge,
  kMedian,
  kConvolve,
  kSmear,
  kTorvek,
  kUnsharp,
  kLogarithm,
  kPower,
  kStair,
  kSortPalette
};

// In order of precedence: the first keyword on the line decides.
constexpr std::array<std::pair<std::string_view, Enhancement>, 11> kEnhancements{{
    {"MEA", Enhancement::kMean},
    {"EDG", Enhancement::kEdge},
    {"MED", Enhancement::kMedian},
    {"CON", Enhancement::kConvolve},
    {"SME", Enhancement::kSmear},
    {"TOR", Enhancement::kTorvek},
    {"UNS", Enhancement::kUnsharp},
    {"LOG", Enhancement::kLogarithm},
    {"POW", Enhancement::kPower},
    {"STA", Enhancement::kStair},
    {"SOR", Enhancement::kSortPalette},
}};

std::optional<Enhancement> chosen_enhancement(std::string_view line) {
  for (const auto& [key, enhancement] : kEnhancements)
    if (keyword_present(line, key)) return enhancement;
  return std::nullopt;
}

// The fallback is narrowed to 16 bits, so it must fit there; the callers here pass 0, 8 and 40.
int integer_of(std::string_view line, std::string_view key, int fallback) {
  return get_integer(line, key, static_cast<std::int16_t>(fallback)).value;
}

// Any number but 1 and 2, the fallback 0 and negative ones included, gives the 3-wide mean.
Neighbourhood mean_of(int n) {
  if (n == 1) return Neighbourhood::kMean5;
  return n == 2 ? Neighbourhood::kMean7 : Neighbourhood::kMean3;
}

// The number works like two switches: 1 adds the bright form, 2 the nine form, and 3 both.
// Anything else is the plain edge.
Neighbourhood edge_of(int n) {
  switch (n) {
    case 1:
      return Neighbourhood::kEdgeBright;
    case 2:
      return Neighbourhood::kEdgeNine;
    case 3:
      return Neighbourhood::kEdgeNineBright;
    default:
      return Neighbourhood::kEdge;
  }
}

// The filter of a neighbourhood enhancement; none for the others.
std::optional<FilterRun> filter_for(Enhancement e, std::string_view line) {
  FilterRun run;
  switch (e) {
    case Enhancement::kMean:
      run.filter = mean_of(integer_of(line, "MEA", 0));
      return run;
    case Enhancement::kEdge:
      run.filter = edge_of(integer_of(line, "EDG", 0));
      return run;
    case Enhancement::kMedian:
      run.filter = Neighbourhood::kMedian;
      return run;
    case Enhancement::kConvolve:
      run.filter = integer_of(line, "CON", 0) == 1 ? Neighbourhood::kLaplacianWrapped
                                                   : Neighbourhood::kLaplacian;
      return run;
    case Enhancement::kTorvek:
      run.filter = Neighbourhood::kEdge;
      // Only the slant tells this case from a plain EDG; the other cases leave it as FilterRun
      // sets it.
      run.slant = 3;
      return run;
    case Enhancement::kUnsharp:
      run.filter = Neighbourhood::kUnsharp;
      return run;
    default:
      // An empty result sends enhance_command on to the smear and the level tables.
      return std::nullopt;
  }
}

// The level table of a level mapping; none for POW 1, which changes nothing.
std::optional<LevelTable> table_for(Enhancement e, std::string_view line, int colours) {
  switch (e) {
    case Enhancement::kLogarithm:
      return logarithm_table(integer_of(line, "LOG", 40), colours);
    case Enhancement::kPower: {
      const float exponent = get_real(line, "POW", 2.0f).value;
      if (exponent == 1.0f) return std::nullopt;
      return power_table(exponent, colours);
    }
    // This branch serves kStair, but a new enhancement without a case of its own would land here
    // too and read its steps after STA.
    default:
      return stair_table(integer_of(line, "STA", 8), colours);
  }
}

// 8, or with the displayed area 8 x its subsampling: a subsampled picture
// smears less far.
int smear_divisor(const Program& p) {
  if (keyword_present(p.command_line, "SCR")) return 8;
  // Subsampling 4 gives 32. The lower bound keeps the divisor from reaching 0, the upper one keeps
  // the product within an int.
  return 8 * std::clamp(p.view.area.subsample, 1, 1 << 20);
}

}  // namespace

void enhance_command(Program& p) {
  const std::string& line = p.command_line;
  const std::optional<Enhancement> chosen = chosen_enhancement(line);
  if (!chosen) return;
  const int colours = p.device.colours();
  // Handled before the operation area is worked out, since no pixel is read or written.
  if (*chosen == Enhancement::kSortPalette) {
    PaletteColours palette = p.device.palette_in_force();
    sort_palette(palette, colours);
    p.device.load_palette(palette);
    return;
  }
  const ImageWindow area = operation_area(p);
  ScreenAreaLines rows(p, area);
  if (std::optional<FilterRun> run = filter_for(*chosen, line)) {
    // filter_for sets only the filter and its slant; the extent and the colours must be filled in
    // before the run starts.
    run->rows = area.lines;
    run->samples = area.samples;
    run->colours = colours;
    filter_area(rows, *run);
  } else if (*chosen == Enhancement::kSmear) {
    smear_area(rows, area.lines, area.samples, smear_divisor(p));
  } else if (std::optional<LevelTable> table = table_for(*chosen, line, colours)) {
    apply_table_to_area(p, *table);
  }
}

}  // namespace vx
