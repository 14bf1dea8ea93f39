#pragma once
// A label dialogue for the fuzz targets: every question gets an empty line.

#include <string>
#include <string_view>
#include <vector>

#include "imagefile/label_reader.h"

namespace vx::fuzz {

class EmptyAnswers : public LabelDialogue {
 public:
  void show_lines(const std::vector<std::string>&) override {}
  void show_error(std::string_view) override {}
  std::string ask(std::string_view) override { return {}; }
};

}  // namespace vx::fuzz
