#pragma once
// One line of a help text, or a page pause in its place.

#include <string_view>

namespace vx {

// Screen heights at which a topic stops for "Press any key to continue>>".
enum class PauseWhen {
  kNever,
  kAtMost200,
  kOver200AtMost400,
  kAtMost200OrOver400,
  kUnder300,
  kUnder400
};

struct HelpLine {
  std::string_view text;
  PauseWhen pause = PauseWhen::kNever;  // a pause stands in place of a text line
};

}  // namespace vx
