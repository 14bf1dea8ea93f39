#pragma once
// The label reader's questions and notices on a plain console.

#include <iosfwd>

#include "imagefile/label_reader.h"

namespace vx {

class ConsoleDialogue : public LabelDialogue {
 public:
  ConsoleDialogue(std::istream& in, std::ostream& out) : in_(in), out_(out) {}
  void show_lines(const std::vector<std::string>& lines) override;
  void show_error(std::string_view text) override;
  // The end of the input answers with an empty line.
  [[nodiscard]] std::string ask(std::string_view prompt) override;

 private:
  std::istream& in_;
  std::ostream& out_;
};

}  // namespace vx
