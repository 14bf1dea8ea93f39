#pragma once
// The label reader's questions and notices on the graphics screen (or the
// text console while graphics mode is off).

#include "command/program.h"
#include "imagefile/label_reader.h"

namespace vx {

class ScreenLabelDialogue : public LabelDialogue {
 public:
  explicit ScreenLabelDialogue(Program& p) : p_(p) {}
  void show_lines(const std::vector<std::string>& lines) override;
  void show_error(std::string_view text) override;
  void show_notice(std::string_view text) override;
  [[nodiscard]] std::string ask(std::string_view prompt) override;
  void finish() override;

 private:
  void clear_screen();
  Program& p_;
};

}  // namespace vx
