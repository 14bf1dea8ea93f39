/*
 * Recasts a spectrum of many one-sample lines as one line of many samples by rewriting the
 * descriptors alone, once the tests on the label and the sample layout have both passed.
 */
#include "analysis/spectral_column.h"

#include <utility>

#include "imagefile/image_units.h"
#include "imagefile/sample_conversion.h"

namespace vx {

namespace {

bool is_spectral_column(const ImageDescriptor& label, const UnitDescriptor& image) {
  return label.label_kind_flag == 1 && label.spectral_table_flag == 1 && image.samples == 1 &&
         image.lines > 1;
}

bool samples_are_contiguous(const UnitDescriptor& image) {
  return !image.gif && !image.coded && image.prefix_bytes == 0 && image.sample_bits >= 8 &&
         image.line_length == sample_bytes(image.sample_bits, 1);
}

}  // namespace

bool turn_spectral_column(ImageUnits& units) {
  UnitDescriptor& image = units.unit[0];
  if (!is_spectral_column(units.descriptor, image) || !samples_are_contiguous(image)) return false;
  // The memory copy's lines change shape with the image's.
  complete_memory_copy(units);
  std::swap(image.lines, image.samples);
  // Depends on the swap above: samples now holds the old line count, so the length covers the
  // entire spectrum.
  image.line_length = sample_bytes(image.sample_bits, image.samples);
  std::swap(units.descriptor.lines, units.descriptor.samples);
  units.descriptor.line_length = image.line_length;
  return true;
}

}  // namespace vx
