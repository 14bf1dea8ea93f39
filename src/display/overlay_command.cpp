/*
 * Draws a latitude and longitude grid at a single level over the image shown. The corners come
 * from the image label, are replaced or completed where needed, and go back into the label before
 * the grid is drawn. A zoomed or subsampled image ends the command with a message, before anything
 * is changed.
 */
#include <algorithm>

#include "command/keywords.h"
#include "command/program.h"
#include "display/overlay_grid.h"
#include "display/screen_commands.h"

namespace vx {

namespace {

GridCorners corners_of(const ImageDescriptor& label) {
  return {label.maximum_latitude, label.minimum_latitude, label.maximum_longitude,
          label.minimum_longitude};
}

void keep_corners(ImageDescriptor& label, const GridCorners& corners) {
  label.maximum_latitude = corners.maximum_latitude;
  label.minimum_latitude = corners.minimum_latitude;
  label.maximum_longitude = corners.maximum_longitude;
  label.minimum_longitude = corners.minimum_longitude;
}

}  // namespace

// OVERLAY [MAXLAT n] [MAXLON n] [LEGEND] [DN n]
void overlay_command(Program& p) {
  const std::string& line = p.command_line;
  const ImageWindow& shown = p.view.shown;
  if (shown.zoom != 1 || shown.subsample != 1) {
    p.messages.print_on(MessageLine::kTop, "Can't overlay zoomed or subsampled images.");
    return;
  }
  ImageDescriptor& label = p.units.descriptor;
  const bool cloud = is_cloud_or_mosaic(label.object_key);
  const GridSpacing spacing = grid_spacing(cloud);
  GridCorners corners = corners_of(label);
  if (cloud) set_cloud_corners(corners);
  // Typed corners are read only when all the corners are still zero; otherwise MAXLAT and MAXLON
  // have no effect.
  if (corners.all_zero()) {
    corners.maximum_latitude = get_real(line, "MAXLAT", 0.0f).value;
    corners.maximum_longitude = get_real(line, "MAXLON", 0.0f).value;
  }
  normalise_longitudes(corners);
  // The label is a reference into p.units, so these corners outlast the command and a later
  // OVERLAY starts from them.
  keep_corners(label, corners);
  if (keyword_present(line, "LEG")) draw_legend(p.device, p.messages);
  const int fallback = spacing.highest_level ? p.device.highest_level() : 0;
  // DN is held to the levels the device has: 300 becomes 255 where that is the highest.
  const int level =
      std::clamp<int>(get_integer(line, "DN", static_cast<std::int16_t>(fallback)).value, 0,
                      p.device.highest_level());
  draw_grid(p.device, p.messages, corners, spacing,
            {p.view.image_lines, p.view.image_samples, shown.first_line},
            static_cast<std::uint8_t>(level));
}

}  // namespace vx
