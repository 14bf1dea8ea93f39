/*
 * Settles the value type of a plot and turns read messages into a yes or no.
 */
#include "analysis/plot_reading.h"

#include "command/program.h"
#include "processing/image_source.h"

namespace vx {

bool plots_read_reals(const Program& p, const ImageSource& source) {
  return source.values_need_reals() || p.units.unit[0].blank_value.has_value();
}

bool read_failed(Program& p, const std::string& message) {
  // An empty message stands for success.
  if (message.empty()) return false;
  p.messages.print_on(MessageLine::kTop, message);
  return true;
}

}  // namespace vx
