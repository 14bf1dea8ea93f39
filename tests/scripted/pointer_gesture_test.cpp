// Wheel steps and drags over the window, as the prompt takes them.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "command/command_loop.h"
#include "scripted/image_session.h"

namespace vx {
namespace {

using testing::ImageSession;

// The log is written to the current directory: the session's scratch one.
class InDirectory {
 public:
  explicit InDirectory(const std::string& path) : previous_(std::filesystem::current_path()) {
    std::filesystem::current_path(path);
  }
  InDirectory(const InDirectory&) = delete;
  InDirectory& operator=(const InDirectory&) = delete;
  ~InDirectory() {
    std::error_code ignored;
    std::filesystem::current_path(previous_, ignored);
  }

 private:
  std::filesystem::path previous_;
};

std::string file_text(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

int stripes(int line, int sample) { return (line + sample) % 200; }

PointerGesture wheel(int steps, ScreenPixel at) {
  return {PointerGesture::Kind::kWheel, steps, at, at};
}

TEST(PointerGesture, AtThePromptItIsTypedAsTheDisplayLineAndLogged) {
  ImageSession s(testing::kVesa);  // 1024 x 768
  const InDirectory directory(s.scratch.path());
  s.open(1000, 2000, 8, stripes);
  s.run("LOG ON");
  s.run("DISPLAY FIT");  // SUB 2, centred
  s.host.make_gesture(wheel(1, {300, 500}));
  (void)run_one_cycle(s.p);
  EXPECT_EQ(s.p.command_line, "DISPLAY SL 33 SS 477");
  EXPECT_EQ(s.p.view.shown.subsample, 1);
  EXPECT_EQ(s.pixel(1, 1), stripes(33, 477));
  s.host.make_gesture({PointerGesture::Kind::kDrag, 0, {300, 500}, {310, 450}});
  (void)run_one_cycle(s.p);
  EXPECT_EQ(s.pixel(1, 1), stripes(23, 527));
  EXPECT_EQ(s.p.state.command_history.back(), "DISPLAY SL 23 SS 527");
  s.run("LOG OFF");
  EXPECT_EQ(file_text(s.scratch.file("VANTIX.LOG")),
            "DISPLAY SL 33 SS 477\nDISPLAY SL 23 SS 527\n");
  // Wanted while each prompt waited, and never after.
  EXPECT_EQ(s.host.gestures_wanted, (std::vector<bool>{true, false, true, false}));
}

TEST(PointerGesture, HalfTypedLineOrNothingToMoveKeepsThePromptAsItWas) {
  ImageSession s(testing::kVesa);
  s.open(100, 100, 8, stripes);
  s.run("DISPLAY");
  // At the top left corner it cannot be dragged further; the typed D stays the user's.
  s.host.make_gesture({PointerGesture::Kind::kDrag, 0, {60, 60}, {50, 50}});
  s.host.type("D");
  s.host.make_gesture(wheel(1, {50, 50}));
  s.host.type_line("ISPLAY ZOOM 3");
  (void)run_one_cycle(s.p);
  EXPECT_EQ(s.p.command_line, "DISPLAY ZOOM 3");
  EXPECT_EQ(s.p.view.shown.zoom, 3);
  s.p.units.image_open = false;  // no image: a gesture types nothing
  s.host.make_gesture(wheel(1, {50, 50}));
  s.host.type_line("DONE");
  (void)run_one_cycle(s.p);
  EXPECT_EQ(s.p.command_line, "DONE");
}

TEST(PointerGesture, TheFrontEndIsToldTheOpenImageAfterEveryCommand) {
  ImageSession s;
  s.open(10, 10, 8, stripes);
  s.run("DONE");
  EXPECT_EQ(s.host.open_file_name, s.p.units.current_file);
  s.p.units.image_open = false;
  s.run("DONE");
  EXPECT_EQ(s.host.open_file_name, "");
}

}  // namespace
}  // namespace vx
