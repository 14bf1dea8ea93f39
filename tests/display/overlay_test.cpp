#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "display/screen_fixture.h"
#include "display/text_drawing.h"
#include "imagefile/image_fixtures.h"

namespace vx {
namespace {

using testing::ScreenFixture;

// 1024 x 768 with 256 levels: the grid's highest level is 255.
struct OverlayScreen : ScreenFixture {
  OverlayScreen(const char* object_key, int image_lines, int image_samples, int start_line = 1)
      : ScreenFixture(testing::kVesa) {
    p.units.descriptor.object_key = object_key;
    p.view.image_lines = image_lines;
    p.view.image_samples = image_samples;
    p.view.shown = {start_line, 1, image_lines, image_samples, 1, 1};
  }
  void corners(float max_lat, float min_lat, float max_lon, float min_lon) {
    ImageDescriptor& d = p.units.descriptor;
    d.maximum_latitude = max_lat;
    d.minimum_latitude = min_lat;
    d.maximum_longitude = max_lon;
    d.minimum_longitude = min_lon;
  }
  // Whether the screen holds the text with its base line there, exactly as
  // it is written on an empty screen (the area a label clears included, up
  // to a sample before the lines drawn after it).
  [[nodiscard]] bool shows_label(int base_line, int sample, const std::string& text,
                                 int last_sample = 1024) const {
    ScreenFixture clean(testing::kVesa);
    clean.p.messages.set_position(base_line, sample);
    clean.p.messages.print_at_position(text);
    const int size = p.device.text_sizes().normal;
    const int end = std::min(sample + measure_string(text, size) - 1, last_sample);
    for (int line = base_line - size - 1; line <= base_line + 3; ++line)
      for (int s = sample; s <= end; ++s)
        if (pixel(line, s) != clean.pixel(line, s)) return false;
    return true;
  }
};

TEST(Overlay, CloudGridFromTheFirstLine) {
  OverlayScreen screen("^CLOUD_IMAGE", 497, 400);
  screen.run("OVERLAY");
  for (int s : {1, 72, 143, 356}) EXPECT_EQ(screen.pixel(300, s), 255) << s;
  for (int s : {2, 71, 73, 427}) EXPECT_EQ(screen.pixel(300, s), 0) << s;
  for (int l : {1, 72, 143, 427}) EXPECT_EQ(screen.pixel(l, 300), 255) << l;
  EXPECT_EQ(screen.pixel(497, 300), 0);   // parallels stop short of the picture's height
  EXPECT_EQ(screen.pixel(497, 72), 255);  // meridians reach it
  EXPECT_EQ(screen.pixel(498, 72), 0);
  EXPECT_EQ(screen.pixel(300, 500), 0);  // lines stop at the picture's width
  EXPECT_TRUE(screen.shows_label(39, 2, " 140"));
  EXPECT_TRUE(screen.shows_label(39, 73, " 135"));
  EXPECT_TRUE(screen.shows_label(39, 144, " 130"));
  EXPECT_TRUE(screen.shows_label(16, 8, "  55"));
  EXPECT_TRUE(screen.shows_label(87, 8, "  50"));
  EXPECT_TRUE(screen.shows_label(158, 8, "  45"));
}

TEST(Overlay, CloudGridFromLineHundredStartsWithTheNextParallel) {
  OverlayScreen screen("^MOSAIC_IMAGE", 500, 400, 100);
  screen.run("OVERLAY DN 7");
  EXPECT_EQ(screen.pixel(44, 300), 7);
  EXPECT_EQ(screen.pixel(115, 300), 7);
  EXPECT_EQ(screen.pixel(43, 300), 0);
  EXPECT_TRUE(screen.shows_label(59, 8, "  45"));
  EXPECT_TRUE(screen.shows_label(82, 2, " 140"));  // meridian labels move down by p = 43
}

TEST(Overlay, ImageWithoutCornersTakesTheTypedOnes) {
  OverlayScreen screen("^IMAGE", 300, 300);
  screen.run("OVERLAY MAXLAT 30 MAXLON 100");
  for (int at : {7, 107, 207}) {
    EXPECT_EQ(screen.pixel(250, at), 0) << at;  // the level of other images is 0 ...
    EXPECT_TRUE(screen.shows_label(at + 15, 8, at == 7 ? "  30" : at == 107 ? "  29" : "  28"));
    EXPECT_TRUE(screen.shows_label(45, at + 1, at == 7 ? " 100" : at == 107 ? "  99" : "  98"));
  }
  screen.fill_pattern();
  screen.run("OVERLAY MAXLAT 30 MAXLON 100 DN 9");
  EXPECT_EQ(screen.pixel(250, 107), 9);  // ... or the DN given
  EXPECT_EQ(screen.pixel(107, 250), 9);
}

TEST(Overlay, WestLongitudesCountPositiveAndTheLargerLeads) {
  OverlayScreen screen("^IMAGE", 300, 300);
  screen.corners(10.0f, 8.0f, -120.0f, -130.0f);
  screen.run("OVERLAY MAXLON 55");  // ignored: the label has corners
  EXPECT_EQ(screen.p.units.descriptor.maximum_longitude, 130.0f);
  EXPECT_EQ(screen.p.units.descriptor.minimum_longitude, 120.0f);
  EXPECT_TRUE(screen.shows_label(45, 8, " 130"));
  EXPECT_TRUE(screen.shows_label(22, 8, "  10"));
}

TEST(Overlay, LegendShowsTheConcentrationScale) {
  OverlayScreen screen("^CLOUD_IMAGE", 100, 100);
  screen.run("OVERLAY LEG");
  EXPECT_EQ(screen.pixel(121, 586), 35);  // the tick above the scale
  EXPECT_EQ(screen.pixel(122, 590), 38);  // its first band
  EXPECT_TRUE(screen.shows_label(128, 540, "-1.0", 584));
  // The band of DN 74 is the 13th, two lines each from line 121.
  EXPECT_TRUE(screen.shows_label(121 + 2 * 12 + 8, 540, "-0.5", 584));
  EXPECT_FALSE(screen.shows_label(121 + 2 * 12 + 8, 540, "-1.0", 584));
  // 73 bands end at line 267; the texts follow below.
  EXPECT_TRUE(screen.shows_label(267 + 20, 520, "Pigment"));
  EXPECT_TRUE(screen.shows_label(267 + 60, 520, "LOG(mg/m-3)"));
}

TEST(Overlay, RefusedAfterAZoomedOrSubsampledDisplay) {
  for (auto [zoom, sub] : {std::pair{2, 1}, std::pair{1, 2}}) {
    OverlayScreen screen("^CLOUD_IMAGE", 300, 300);
    screen.p.view.shown.zoom = zoom;
    screen.p.view.shown.subsample = sub;
    screen.run("OVERLAY LEG");
    EXPECT_EQ(screen.host.messages.back(), "Can't overlay zoomed or subsampled images.");
    EXPECT_EQ(screen.pixel(72, 300), 0);
    EXPECT_EQ(screen.pixel(121, 600), 0);
  }
}

TEST(Overlay, RefusedAfterDisplayZoomTwoAndDrawnAfterAFullDisplay) {
  testing::ScratchDirectory dir;
  std::string header = "LBLSIZE=512  FORMAT='BYTE'  TYPE='IMAGE'  RECSIZE=200  NL=200  NS=200";
  header.resize(512, '\0');
  const std::string path =
      dir.write("FLAT.IMG", testing::text_bytes(header + std::string(200 * 200, '\x50')));
  ScreenFixture screen(testing::kVesa);
  screen.run("FILE " + path);
  screen.run("DISPLAY ZOOM 2");
  screen.run("OVERLAY MAXLAT 10 MAXLON 20 DN 3");
  EXPECT_EQ(screen.host.messages.back(), "Can't overlay zoomed or subsampled images.");
  EXPECT_NE(screen.pixel(107, 150), 3);
  screen.run("DISPLAY");
  screen.run("OVERLAY MAXLAT 10 MAXLON 20 DN 3");
  EXPECT_EQ(screen.pixel(107, 150), 3);
  EXPECT_EQ(screen.pixel(150, 107), 3);
}

}  // namespace
}  // namespace vx
