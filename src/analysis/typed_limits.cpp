/*
 * Reads MIN and MAX from a command line as optional doubles, choosing the number reader by the
 * kind of samples, and later fills the gaps from a fallback range.
 */
#include "analysis/typed_limits.h"

#include <cmath>
#include <utility>

#include "command/keywords.h"
#include "processing/image_source.h"

namespace vx {

namespace {

template <typename T>
std::optional<double> typed_value(Keyword<T> limit) {
  // An infinity or NaN typed as a real is no limit.
  if (!limit.has_value() || !std::isfinite(static_cast<double>(limit.value))) return std::nullopt;
  return static_cast<double>(limit.value);
}

std::optional<double> typed_limit(std::string_view line, std::string_view key,
                                  const ImageSource& source) {
  if (source.real_samples()) return typed_value(get_real(line, key, 0.0f));
  if (source.values_need_reals()) return typed_value(get_wide_integer(line, key, 0));
  return typed_value(get_long(line, key, 0));
}

}  // namespace

ValueRange TypedLimits::or_else(ValueRange fallback) const {
  ValueRange range{low.value_or(fallback.low), high.value_or(fallback.high)};
  // The swap also acts when one typed limit passes the fallback: MIN 300 with a fallback of 0 to
  // 255 gives 255 to 300.
  if (range.low > range.high) std::swap(range.low, range.high);
  return range;
}

TypedLimits read_typed_limits(std::string_view line, const ImageSource& source) {
  return {typed_limit(line, "MIN", source), typed_limit(line, "MAX", source)};
}

}  // namespace vx
