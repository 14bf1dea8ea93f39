/*
 * Runs the file selection menu on the graphics display by giving select_file a FileMenuScreen
 * built on the program's device and message line. choose_file picks the stored mask for the mode
 * and passes it along, while choose_image_file first turns a typed path into a current directory
 * and an image mask.
 */
#include "command/file_menu_screen.h"

#include "imagefile/file_menu.h"

namespace vx {

namespace {

constexpr std::size_t kAnswerCharsMax = 79;

class GraphicsFileMenuScreen : public FileMenuScreen {
 public:
  explicit GraphicsFileMenuScreen(Program& p) : p_(p) {}

  // A partly visible row is not counted: 480 lines at a row height of 16 give 30 rows, 350 give
  // 21.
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
  void wait_key() override { p_.messages.wait_for_page_key(); }
  bool spacer_line() override { return p_.device.type() != 0; }

 private:
  [[nodiscard]] int row_height() const { return p_.device.text_sizes().normal + 5; }
  Program& p_;
};

}  // namespace

std::optional<std::string> choose_file(Program& p, FileMenuMode mode) {
  GraphicsFileMenuScreen screen(p);
  std::string& mask = mode == FileMenuMode::kImage ? p.menus.image_mask : p.menus.palette_mask;
  return select_file(screen, p.allocator, mask);
}

std::optional<std::string> choose_image_file(Program& p, const std::string& mask_or_empty) {
  if (mask_or_empty.empty()) return choose_file(p, FileMenuMode::kImage);
  if (!change_to_path(mask_or_empty)) {
    p.messages.print_on(MessageLine::kTop, "Bad Pathname");
    return std::nullopt;
  }
  std::string old_mask = p.menus.image_mask;
  // "A:\PICS\*.IMG" leaves "*.IMG"; a path that ends in a separator leaves an empty mask.
  std::size_t cut = mask_or_empty.find_last_of("\\/:");
  p.menus.image_mask = cut == std::string::npos ? mask_or_empty : mask_or_empty.substr(cut + 1);
  std::optional<std::string> chosen = choose_file(p, FileMenuMode::kImage);
  // Only the mask is put back; the directory set by change_to_path stays current.
  if (!chosen) p.menus.image_mask = old_mask;
  return chosen;
}

}  // namespace vx
