#include "analysis/typed_limits.h"

#include <utility>

#include "command/keywords.h"

namespace vx {

namespace {

std::optional<std::int64_t> typed_limit(std::string_view line, std::string_view key) {
  Keyword<std::int32_t> limit = get_long(line, key, 0);
  if (!limit.has_value()) return std::nullopt;
  return limit.value;
}

}  // namespace

ValueRange TypedLimits::or_else(ValueRange fallback) const {
  ValueRange range{low.value_or(fallback.low), high.value_or(fallback.high)};
  if (range.low > range.high) std::swap(range.low, range.high);
  return range;
}

TypedLimits read_typed_limits(std::string_view line) {
  return {typed_limit(line, "MIN"), typed_limit(line, "MAX")};
}

}  // namespace vx
