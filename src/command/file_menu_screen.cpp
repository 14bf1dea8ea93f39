#include "command/file_menu_screen.h"

#include "imagefile/file_menu.h"

namespace vx {

namespace {

constexpr std::size_t kAnswerCharsMax = 79;

class GraphicsFileMenuScreen : public FileMenuScreen {
 public:
  explicit GraphicsFileMenuScreen(Program& p) : p_(p) {}

  int text_rows() override { return p_.device.lines() / row_height(); }
  void clear() override {
    p_.device.erase(0);
    p_.messages.forget_widths();
    p_.messages.set_position(row_height(), 1);
  }
  void write_line(std::string_view text) override { p_.messages.print(text); }
  std::string ask(std::string_view prompt) override {
    p_.messages.print_at_position(prompt);
    std::string answer = p_.messages.read_line(kAnswerCharsMax);
    p_.messages.set_position(p_.messages.line() + row_height(), 1);
    return answer;
  }
  void show_error(std::string_view text) override { p_.messages.print_on(MessageLine::kTop, text); }
  void wait_key() override { (void)p_.messages.wait_for_key(); }
  bool spacer_line() override { return p_.device.type() != 0; }

 private:
  [[nodiscard]] int row_height() const { return p_.device.text_sizes().normal + 5; }
  Program& p_;
};

}  // namespace

std::optional<std::string> choose_file(Program& p, FileMenuMode mode) {
  GraphicsFileMenuScreen screen(p);
  std::string& mask = mode == FileMenuMode::kImage ? p.state.image_mask : p.state.palette_mask;
  return select_file(screen, p.allocator, mask);
}

}  // namespace vx
