/*
 * Ties each command word to its handler, help topic and syntax text, and finds the slot for a
 * typed line. command_slot() matches against a list of names built from the same rows at compile
 * time, so the two can't drift apart. Slots count from 1 because 0 means that no command was
 * named; a caller therefore takes element slot - 1 of command_table(). Compile-time checks keep
 * slots and row positions in step.
 */
#include "command/command_table.h"

#include "analysis/analysis_commands.h"
#include "analysis/histogram_command.h"
#include "browse/browse_command.h"
#include "command/batch_commands.h"
#include "command/dos_commands.h"
#include "command/help_command.h"
#include "command/help_topics.h"
#include "command/keywords.h"
#include "command/label_command.h"
#include "command/loop_commands.h"
#include "command/menu_command.h"
#include "command/set_command.h"
#include "display/display_command.h"
#include "display/screen_commands.h"
#include "display/text_command.h"
#include "imagefile/file_command.h"
#include "imagefile/save_command.h"
#include "palette/palette_command.h"
#include "processing/processing_commands.h"

namespace vx {

namespace {

using namespace help_text;

// A new command needs a row here and a higher kCommandCount. With too few rows the array is filled
// up with slot 0 entries, which slots_follow_rows() rejects; too many rows do not compile.
// Inserting a row in the middle shifts the slots after it, so constants elsewhere that repeat a
// slot, such as those for DIR and TYPE beside system_command(), must move too. Rows may share a
// handler: DIR, TYPE, SYSTEM and > all run system_command(), which asks command_slot() again to
// tell them apart.
constexpr std::array<CommandEntry, kCommandCount> kCommands{{
    {1, "FIL", file_command, kFile, "FILE [name|mask] [NOM]"},
    {2, "DIS", display_command, kDisplay,
     "DISPLAY [A-Z] [SL SS NL NS n] [DSL DSS n] [CURSOR] [SUB n] [ZOOM n] [CENTER] "
     "[LEFT RIGHT UP DOWN n] [FLIP] [NOPROMPT] [SOURCE] [AUTOSET pct]"},
    {3, "ERA", erase_command, kErase, "ERASE [A-Z] [REFRESH]"},
    {4, "SET", set_command, kSet,
     "SET [LO|DNL n] [HI|DNH n] [REFRESH ON|OFF] [PROMPT ON|OFF] [DELAY ON|OFF] [NS n] "
     "[SWAP] [UNSWAP] [BROWSE f] [SELECT f] [PALETTE dir] [BUFFERS dir] [DISPLAY type]"},
    {5, "HIS", histogram_command, kHistogram,
     "HISTOGRAM [letter] [SUB n] [NL n] [NS n] [SL n] [SS n] [CEN] [COL] [ORR | ZEL]"},
    {6, "PAL", palette_command, kPalette,
     "PALETTE [SAVe [file]] [LOAd [file|mask]] [EDIt|DID n] [DISplay] [ERAse] "
     "[CYCle m [FASt] [TIMe s]] [PS n]"},
    {7, "STR", stretch_command, kStretch, "STRETCH [LOW|DNLOW n] [HIGH|DNHIGH n]"},
    {8, "CUR", cursor_command, kCursor, "CURSOR [DSL n DSS n]"},
    {9, "PRO", profile_command, kProfile, "PROFILE"},
    {10, "REF", refresh_command, kRefresh, "REFRESH"},
    {11, "HEL", help_command, {}, "HELP [command]"},
    {12, "EXI", done_command, {}, "EXIT [NOC]"},
    {13, "QUI", done_command, {}, "QUIT [NOC]"},
    {14, "DON", done_command, {}, "DONE"},
    {15, "BAT", batch_command, kBatch, "BATCH [file]"},
    {16, "SAV", save_command, kSave,
     "SAVE fname [SL n] [SS n] [NL n] [NS n] [BP bits] | SAVE REFRESH"},
    {17, "CD", cd_command, kSystem, "CD [path]"},
    {18, "DIR", system_command, kSystem, "DIR [mask]"},
    {19, "TYP", system_command, kSystem, "TYPE file"},
    {20, "SYS", system_command, kSystem, "SYSTEM [command]"},
    {21, ">", system_command, kSystem, "> [command]"},
    {22, "MEN", menu_command, kMenu, "MENU [file]"},
    {23, "LAB", label_command, kLabel, "LABEL"},
    {24, "TEX", text_command, kText, "TEXT 'text' [LINE=l] [SAMPLE=s] [NOPROMPT]"},
    {25, "OVE", overlay_command, kOverlay, "OVERLAY [MAXLAT n] [MAXLON n] [LEGEND] [DN n]"},
    {26, "BRO", browse_command, kBrowse,
     "BROWSE [mask] [SIZE n] [SUB n] [AUTOSET] [NOLABEL] [DNLOW n] [DNHIGH n] [PAUSE n] [ALL] "
     "[SELECT] [FILE fname] [BUFFERS]"},
    {27, "PLO", plot_command, kPlot,
     "PLOT [LIN n] [SYMBOL x] [ZOOM] [OVERLAY] [CENTER] [MAX n] [MIN n] [COLOR n]"},
    {28, "SER", serial_command, kSerial, "SERIAL [INIT] [COM n] [BAUD n] [COMMAND 'string']"},
    {29, "PRI", serial_command, kPrint, "PRINT [TEK4693]"},
    {30, "NEG", negative_command, kNegative, "NEGATIVE"},
    {31, "BRI", brighten_command, kBrighten, "BRIGHTEN [n] [SCREEN]"},
    {32, "DAR", darken_command, kBrighten, "DARKEN [n] [SCREEN]"},
    {33, "ENH", enhance_command, kEnhance,
     "ENHANCE TORVEK | CONVOLUTION n | EDGE n | LOG n | MEAN n | MEDIAN | POWER n | STAIR n | "
     "SMEAR | UNSHARP | SORT [SCREEN]"},
    {34, "SLA", slant_command, kSlant, "SLANT [LEFT|RIGHT] [SCREEN]"},
    {35, "LOG", log_command, kLog, "LOG ON | OPEN [file] | OFF | CLOSE"},
    {36, "PER", perspective_command, kPerspective, "PERSPECTIVE [SL n] [MIN n] [MAX n] [SCR]"},
    {37, "COP", copy_command, kCopy, "COPY buffer [FILE] | COPY source TO buffer [FILE]"},
    {38, "MER", merge_command, kMerge,
     "MERGE buffer | MERGE source1 [scale1] WITH source2 [scale2] [TO buffer] [FILE]"},
    {39, "MAS", mask_command, kMask, "MASK [LO n] [HI n] [WITH n] [SCREEN]"},
    {40, "WIN", window_command, kWindow, "WINDOW [CANCEL] [L1 n] [L2 n] [S1 n] [S2 n]"},
    {41, "ROT", rotate_command, kRotate, "ROTATE n [SCREEN] [CLIP] [NOFILL]"},
}};

// Being constexpr, it can run inside the static_assert below, so a misnumbered row stops the build
// instead of dispatching to the wrong handler.
constexpr bool slots_follow_rows() {
  // The index starts at 0 and the slots at 1: row 0 must hold slot 1 and row 40 slot 41.
  for (int i = 0; i < kCommandCount; ++i)
    if (kCommands[static_cast<std::size_t>(i)].slot != i + 1) return false;
  return true;
}
static_assert(slots_follow_rows(), "a row's slot is its place in the table");
// The command loop ends the run on these two slots, so they must stay on EXIT and QUIT. Slot 12 is
// element 11. DONE, in slot 14, shares their handler but is not a slot the loop itself stops at.
static_assert(kCommands[kExitSlot - 1].name == "EXI" && kCommands[kQuitSlot - 1].name == "QUI");

// Copies the names in row order, which lets a position in this list stand for a slot. The views
// point at string literals, so they stay valid for the whole run.
constexpr std::array<std::string_view, kCommandCount> command_names() {
  std::array<std::string_view, kCommandCount> names{};
  for (std::size_t i = 0; i < names.size(); ++i) names[i] = kCommands[i].name;
  return names;
}

}  // namespace

// The reference is to a constant with static lifetime, so callers may keep it or pointers into it.
const std::array<CommandEntry, kCommandCount>& command_table() { return kCommands; }

int command_slot(std::string_view line) {
  // Static and constexpr, so the list is built once by the compiler and not on each typed line.
  static constexpr std::array<std::string_view, kCommandCount> kNames = command_names();
  // The result of match_word() is used as the slot without conversion, so it depends on the names
  // standing in row order. execute_command_line() takes 0 as an unrecognised line.
  return match_word(line, kNames);
}

// Has the signature of a handler, so a table row can point straight to it.
void not_implemented_command(Program& p) {
  p.messages.print_on(MessageLine::kTop, "Not implemented yet.");
}

}  // namespace vx
