#pragma once
// A spectrum stored as a column (one sample on each of many lines) is turned
// into one line of that many samples, so that it plots as one curve. The
// image keeps the new shape until it is closed.

namespace vx {

struct ImageUnits;

// True when the open image was such a column and now is one line. Only a
// column whose samples follow each other in the file with nothing between
// them can be read as a line; any other is left as it is.
bool turn_spectral_column(ImageUnits& units);

}  // namespace vx
