#include "analysis/plot_reading.h"

#include "command/program.h"

namespace vx {

bool read_failed(Program& p, const std::string& message) {
  if (message.empty()) return false;
  p.messages.print_on(MessageLine::kTop, message);
  return true;
}

}  // namespace vx
