#pragma once
// What PLOT and PERSPECTIVE share when they read lines of the image: the
// module their memory is taken under, the text shown when it cannot be had,
// the type the values are read as, a line of them in a block, and a failed
// read shown.

#include <cstddef>
#include <span>
#include <string>

#include "support/allocator.h"

namespace vx {

class ImageSource;
struct Program;

inline constexpr char kPlotModule[] = "PLOT";
inline constexpr char kPlotNoMemory[] = "Not enough memory to run program";

// The block's bytes as count values of T; the block holds at least that many.
template <typename T>
[[nodiscard]] std::span<T> values_in(Block& block, std::size_t count) {
  return {static_cast<T*>(static_cast<void*>(block.data())), count};
}

// Whether the image's values are read as doubles: where 32-bit numbers do not
// hold them whole (reals, unsigned 32-bit samples), and where samples marked
// blank must stay out of the scale and the curve, as the NaN they read as.
[[nodiscard]] bool plots_read_reals(const Program& p, const ImageSource& source);

// The message of a run the file cannot hold or of a failed read, shown on the
// top line; true when there was one.
bool read_failed(Program& p, const std::string& message);

}  // namespace vx
