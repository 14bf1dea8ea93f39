// A command log replayed by BATCH in a fresh run opens the files the typed
// lines named: every name below has a twin in upper case that holds something
// else, so a log that lost the case would open the twins.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "imagefile/label_writer.h"
#include "palette/palette_file.h"
#include "support/command_session.h"

namespace vx {
namespace {

using testing::CommandSession;
using testing::ScratchWorkingDirectory;

std::string image_file(std::int32_t lines, std::int32_t samples) {
  std::vector<std::uint8_t> file = build_label(lines, samples, 8, samples);
  file.resize(file.size() + static_cast<std::size_t>(lines * samples), 9);
  return {file.begin(), file.end()};
}

// The files every run starts with, the twins among them.
const std::vector<std::string>& fixture_names() {
  static const std::vector<std::string> names{"Moon.img",    "MOON.IMG",  "jupiter.pal",
                                              "JUPITER.PAL", "inner.cmd", "INNER.CMD",
                                              "Start.cmd",   "START.CMD", "choices.mnu"};
  return names;
}

void write_fixtures(const ScratchWorkingDirectory& dir) {
  dir.write("Moon.img", image_file(2, 4));
  dir.write("MOON.IMG", image_file(3, 5));
  for (const auto& [name, red] : {std::pair{"jupiter.pal", 200}, std::pair{"JUPITER.PAL", 100}}) {
    PaletteColours palette{};
    palette[1] = {static_cast<std::uint8_t>(red), 0, 0};
    dir.write(name, palette_file_text(palette, 256));
  }
  dir.write("inner.cmd", "set dnlow 7\n");
  dir.write("INNER.CMD", "set dnhigh 99\n");
  dir.write("Start.cmd", "; the moon, stretched\nfile Moon.img ; the small one\nset dnlow 3\n;\n");
  dir.write("START.CMD", "set dnhigh 98\n");
  dir.write("choices.mnu", "Moon.img\n");
}

// What a run leaves: the image open, its size, the DN limits, the colour the
// palettes differ in and the files in the directory.
std::string outcome(const CommandSession& session, const ScratchWorkingDirectory& dir) {
  const Program& p = session.program;
  std::string text = p.units.image_open ? p.units.current_file : std::string("no image");
  text += " " + std::to_string(p.units.unit[0].lines) + "x" +
          std::to_string(p.units.unit[0].samples) + " dn " + std::to_string(p.view.dn_low) +
          " to " + std::to_string(p.view.dn_high);
  const Rgb& colour = p.device.palette_in_force()[1];
  text += " colour 1: " + std::to_string(colour.red) + "," + std::to_string(colour.green) + "," +
          std::to_string(colour.blue);
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  for (const auto& name : names) text += " " + name;
  return text;
}

// Files a run made besides the fixtures and the replayed log.
void remove_made_files(const ScratchWorkingDirectory& dir) {
  const auto& kept = fixture_names();
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
    std::string name = entry.path().filename().string();
    if (name != "REPLAY.CMD" && std::find(kept.begin(), kept.end(), name) == kept.end())
      std::filesystem::remove(entry.path());
  }
}

TEST(LogReplay, ReplayedLogOpensTheSameFiles) {
  struct Case {
    std::vector<std::string> typed;  // between LOG ON and LOG OFF
    const char* logged;              // the same part of the log
  } cases[] = {
      {{"file Moon.img", "DISPLAY", "save Saved.img"}, "file Moon.img\nDISPLAY\nsave Saved.img\n"},
      {{"FILE Moon.img", "Save Saved.img SL 2", "FILE Saved.img"},
       "FILE Moon.img\nSave Saved.img SL 2\nFILE Saved.img\n"},
      {{"PALETTE LOAD jupiter.pal"}, "PALETTE LOAD jupiter.pal\n"},
      {{"batch inner.cmd"}, "batch inner.cmd\nset dnlow 7\nDONE\n"},
      // The choice is logged as MENU prepared it and again as it ran.
      {{"MENU choices.mnu", "1"}, "FILE Moon.img\nFILE Moon.img\n"},
      // Remarks are cut and remark lines left out; the case stays.
      {{"BATCH Start.cmd"}, "BATCH Start.cmd\nfile Moon.img \nset dnlow 3\nDONE\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed.front());
    ScratchWorkingDirectory dir;
    write_fixtures(dir);
    std::vector<std::string> lines{"LOG ON"};
    lines.insert(lines.end(), c.typed.begin(), c.typed.end());
    lines.push_back("LOG OFF");
    CommandSession first(testing::kVga320);
    first.run(lines);
    const std::string log = dir.read("VANTIX.LOG");
    EXPECT_EQ(log, std::string("LOG ON\n") + c.logged);
    dir.write("REPLAY.CMD", log);
    const std::string typed = outcome(first, dir);

    remove_made_files(dir);
    CommandSession second(testing::kVga320);
    second.run({"BATCH REPLAY.CMD", "LOG OFF"});
    EXPECT_EQ(outcome(second, dir), typed);
  }
}

}  // namespace
}  // namespace vx
